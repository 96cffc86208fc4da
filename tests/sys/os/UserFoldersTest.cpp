/*
 * Checks which folder is taken for the user's documents, and how the entry in user-dirs.dirs is
 * parsed. The choice depends on environment variables and files below the home folder, so the
 * tests set those variables in a scope and build the files in temporary folders. The parser is
 * also tested alone, on plain text with a given home.
 */
#include "sys/os/UserFolders.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

TEST(UserFolders, DocumentsFolderIsChosenInOrder)
{
    TempDirectory home;
    home.write(".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // A second configuration folder with another answer shows whether XDG_CONFIG_HOME replaces the
    // .config folder below the home.
    TempDirectory otherConfig;
    otherConfig.write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");

    struct Case
    {
        const char* overrideDir;
        const char* xdgDocuments;
        const char* configHome;
        std::string home;
        std::string expected;
    };
    // The game's own variable takes a relative folder from the working folder; the desktop's
    // takes absolute paths only.
    const std::string working = std::filesystem::current_path().string();
    // The game's variable comes first, then the desktop's, then user-dirs.dirs, then Documents
    // below the home. A relative desktop value is passed over, so "also/relative" ends at the
    // file's Dokumente entry.
    const Case cases[] = {
        {"/override", "/xdg", nullptr, home.path(), "/override"},
        {nullptr, "/xdg", nullptr, home.path(), "/xdg"},
        {"relative", "also/relative", nullptr, home.path(), working + "/relative"},
        {"./saves/", "/xdg", nullptr, home.path(), working + "/saves"},
        {nullptr, "also/relative", nullptr, home.path(), home.path() + "/Dokumente"},
        {nullptr, nullptr, otherConfig.path().c_str(), home.path(), "/srv/docs"},
        {nullptr, nullptr, nullptr, "/nonexistent-home", "/nonexistent-home/Documents"},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment env;
        env.set("HOME", c.home.c_str());
        env.set("ZEZOV_DOCUMENTS_DIR", c.overrideDir);
        env.set("XDG_DOCUMENTS_DIR", c.xdgDocuments);
        env.set("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(sys::documentsDirectory(), c.expected);
        EXPECT_EQ(sys::myGamesDirectory(), c.expected + "/My Games");
    }
}

TEST(UserFolders, UserDirsEntriesAreReadSafely)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    // The last of several entries wins, so "/a" followed by "/b" gives "/b". Leading spaces and a
    // missing final newline are accepted; an entry that cannot be used gives an empty string.
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/home/ann/Docs"},
        {"  XDG_DOCUMENTS_DIR=\"/data/docs\"", "/data/docs"},
        {"XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n", "/b"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", ""},       // set to home: not wanted
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""}, // not the $HOME variable
        {"XDG_DOCUMENTS_DIR=\"docs\"\n", ""},        // relative
        {"XDG_DOCUMENTS_DIR=\"\n", ""},              // broken quoting
        {"#XDG_DOCUMENTS_DIR=\"/commented\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::documentsFromUserDirs(c.text, "/home/ann"), c.expected) << c.text;
    // Without a home, $HOME cannot be expanded, and the result is empty rather than "/Docs".
    EXPECT_EQ(sys::documentsFromUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", ""), "");
}

TEST(UserFolders, UserNameIsKnown)
{
    ScopedEnvironment env;
    env.set("USER", nullptr);
    env.set("LOGNAME", nullptr);
    EXPECT_FALSE(sys::userName().empty()); // from the password database
}

} // namespace
