#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>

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

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new WorkingFolderPerTest);
    return RUN_ALL_TESTS();
}
