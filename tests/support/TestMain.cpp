#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace
{

// Runs every test in a fresh temporary working folder, so that whatever a test writes to
// the working directory (the error log above all) never lands in the folder the program was
// started from, nor in the next test's way.
class WorkingFolderPerTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        m_folder = std::make_unique<TempDirectory>();
        m_inside = std::make_unique<ScopedWorkingDirectory>(m_folder->path());
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        m_inside.reset();
        m_folder.reset();
    }

private:
    std::unique_ptr<TempDirectory> m_folder;
    std::unique_ptr<ScopedWorkingDirectory> m_inside;
};

// When the test run asks for it (ZEZOV_TEST_TALLY names a folder, ZEZOV_TEST_ENTRY the CTest
// test this process is), leaves "<entry> <passed> <failed> <skipped>" in a file of that
// folder, so that the run can count cases rather than processes. A process that dies before
// this point leaves none, and the run counts its test as one failure.
void writeTally()
{
    const char* folder = std::getenv("ZEZOV_TEST_TALLY");
    const char* entry = std::getenv("ZEZOV_TEST_ENTRY");
    if (folder == nullptr || entry == nullptr || *entry == '\0')
        return;
    std::string file = entry;
    std::replace(file.begin(), file.end(), '/', '_');
    std::ofstream out(std::string(folder) + "/" + file + ".tally");
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    out << entry << ' ' << run.successful_test_count() << ' ' << run.failed_test_count() << ' '
        << run.skipped_test_count() << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new WorkingFolderPerTest);
    const int result = RUN_ALL_TESTS();
    writeTally();
    return result;
}
