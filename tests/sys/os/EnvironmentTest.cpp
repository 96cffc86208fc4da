/*
 * Checks how environmentFolder turns a variable into a folder: unset or empty gives an empty
 * string, an absolute path is left alone, and a relative one is joined to the working folder and
 * tidied. If the working folder cannot be read, the result is empty and one notice says so. Both
 * tests change the environment and the working folder of the whole process, and scoped objects put
 * them back.
 */
#include "sys/os/Environment.h"

#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

TEST(EnvironmentFolder, ARelativeFolderIsTakenFromTheWorkingFolder)
{
    TempDirectory folder;
    // Writing the file is what makes the folder "inner" that the next line enters.
    folder.write("inner/keep", "");
    ScopedWorkingDirectory inside(folder.path() + "/inner");
    // The temporary folder may itself be reached through a link: compare with what the
    // process sees as its working folder.
    const std::string working = std::filesystem::current_path().string();
    const std::string parent = std::filesystem::current_path().parent_path().string();
    struct Case
    {
        const char* value;
        std::string expected;
    };
    // Only relative values are tidied: "/srv/saves/" keeps its last slash, "./saves/" loses it. In
    // "saves/../other//games" the ".." cancels "saves" and the double slash becomes one.
    const Case cases[] = {
        {nullptr, ""},
        {"", ""},
        {"/srv/saves", "/srv/saves"}, // absolute: as it stands
        {"/srv/saves/", "/srv/saves/"},
        {"saves", working + "/saves"},
        {"./saves/", working + "/saves"},
        {"saves/../other//games", working + "/other/games"},
        {"..", parent},
        {".", working},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment env;
        env.set("ZEZOV_TEST_FOLDER", c.value);
        EXPECT_EQ(sys::environmentFolder("ZEZOV_TEST_FOLDER"), c.expected)
            << (c.value ? c.value : "(unset)");
    }
}

TEST(EnvironmentFolder, ARelativeFolderWithoutAWorkingFolderIsRefusedWithOneLine)
{
    TempDirectory folder;
    folder.write("gone/keep", "");
    ScopedEnvironment env;
    env.set("ZEZOV_TEST_FOLDER", "saves");
    NoticeRecorder notices;
    std::string chosen = "unset";
    {
        ScopedWorkingDirectory inside(folder.path() + "/gone");
        // Linux lets a process delete the folder it stands in; asking for the working folder then
        // fails.
        std::filesystem::remove_all(folder.path() + "/gone"); // the working folder is deleted
        chosen = sys::environmentFolder("ZEZOV_TEST_FOLDER");
    }
    // Back in a folder that exists, the same value works again and adds no second notice.
    EXPECT_EQ(sys::environmentFolder("ZEZOV_TEST_FOLDER").empty(), false);
    notices.stop();
    EXPECT_EQ(chosen, "");
    ASSERT_EQ(notices.lines().size(), 1u);
    // rfind with position 0 tests only the start of the line, so the reason inside the brackets
    // may vary.
    EXPECT_EQ(notices.lines()[0].rfind("ZEZOV_TEST_FOLDER=saves is a relative path, but the working "
                                 "folder cannot be read (",
                                 0),
              0u)
        << notices.lines()[0];
}

} // namespace
