/*
 * Runs the folder and file functions on real temporary folders: making, removing, listing,
 * searching and replacing, with wildcard matching checked by itself at the end. Each test that
 * touches the disk makes its own TempDirectory, so none leans on files left by another. Failure is
 * expected as false or an empty list, and a failed call has to leave what was there before as it
 * was.
 */
#include "sys/os/Directory.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

// Marks folders with a trailing slash, so that one comparison checks names, order and kind
// together.
std::vector<std::string> names(const std::vector<sys::DirectoryEntry>& entries)
{
    std::vector<std::string> result;
    for (const sys::DirectoryEntry& entry : entries)
        result.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    return result;
}

TEST(Directory, CreateMakesMissingParentsAndAcceptsExistingFolders)
{
    TempDirectory dir;
    // Neither of the two levels exists yet, so one call has to make both.
    const std::string games = dir.path() + "/Documents/My Games";
    EXPECT_TRUE(sys::createDirectory(games));
    EXPECT_TRUE(sys::directoryExists(games));
    EXPECT_TRUE(sys::createDirectory(games));
    EXPECT_TRUE(sys::createDirectory(games + "/")); // a trailing slash is harmless

    // A plain file blocks the call both as the folder itself and as a parent of it.
    const std::string file = dir.write("plain.txt", "x");
    EXPECT_FALSE(sys::createDirectory(file));
    EXPECT_FALSE(sys::createDirectory(file + "/below"));
    EXPECT_FALSE(sys::createDirectory(""));
}

// The working directory, deeper than the first guess at its length, as the full path that
// names the same folder.
TEST(Directory, CurrentDirectoryIsTheWorkingFolderInFull)
{
    TempDirectory dir;
    std::string deep = dir.path();
    // Each piece adds 31 or 32 characters, 374 over the twelve rounds, which passes 256 while
    // every single name stays short enough for the file system.
    for (int i = 0; i < 12; ++i)
        deep += "/a-folder-name-of-some-length-" + std::to_string(i);
    ASSERT_TRUE(sys::createDirectory(deep));
    ScopedWorkingDirectory inside(deep);
    const std::string current = sys::currentDirectory();
    ASSERT_GT(current.size(), 256u);
    EXPECT_EQ(current.front(), '/');
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    // Writing by the full path and reading by the bare name proves that both lead to the same
    // folder; comparing the strings could fail if the temporary folder is reached through a link.
    std::ofstream(current + "/marker.txt") << "here";
    std::ifstream marker("marker.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(marker), {}), "here");
}

TEST(Directory, RemoveTakesOnlyEmptyFolders)
{
    TempDirectory dir;
    ASSERT_TRUE(sys::createDirectory(dir.path() + "/full/empty"));
    dir.write("full/file.save", "data");
    EXPECT_FALSE(sys::removeDirectory(dir.path() + "/full"));
    EXPECT_TRUE(sys::removeDirectory(dir.path() + "/full/empty"));
    EXPECT_FALSE(sys::directoryExists(dir.path() + "/full/empty"));
    EXPECT_FALSE(sys::removeDirectory(dir.path() + "/missing"));
    EXPECT_TRUE(sys::directoryExists(dir.path() + "/full"));
}

TEST(Directory, ListingMatchesWithoutRegardToCaseInNameOrder)
{
    TempDirectory dir;
    // The entries are made in another order than the one expected below, so the order has to come
    // from the listing.
    dir.write("Career.SAVE", "");
    dir.write("options.save", "");
    dir.write("notes.txt", "");
    ASSERT_TRUE(sys::createDirectory(dir.path() + "/Backup.save"));

    // The pattern applies to folders as well as files, and names come back in the case they have
    // on disk.
    EXPECT_EQ(names(sys::listDirectory(dir.path(), "*.save")),
              (std::vector<std::string>{"Backup.save/", "Career.SAVE", "options.save"}));
    EXPECT_EQ(
        names(sys::listDirectory(dir.path())),
        (std::vector<std::string>{"Backup.save/", "Career.SAVE", "notes.txt", "options.save"}));
    EXPECT_EQ(names(sys::listDirectory(dir.path(), "NOTES.???")),
              (std::vector<std::string>{"notes.txt"}));
    // A missing folder gives the same empty list as one without matches.
    EXPECT_TRUE(sys::listDirectory(dir.path() + "/missing").empty());
}

TEST(Directory, FindSearchesBelowTheFolder)
{
    TempDirectory dir;
    dir.write("a/deep/er/Target.TGA", "");
    dir.write("b/target.tga", "");
    // The link leads back to the top folder. A search that followed it would go round in circles,
    // most plainly in the search for absent.tga, which has to look everywhere.
    ASSERT_EQ(symlink(dir.path().c_str(), (dir.path() + "/a/loop").c_str()), 0);

    std::string found;
    // The search goes to the bottom of "a" before it looks into "b", although b/target.tga lies
    // nearer the top.
    ASSERT_TRUE(sys::findFile(dir.path(), "target.tga", found));
    EXPECT_EQ(found, dir.path() + "/a/deep/er/Target.TGA"); // "a" comes before "b"

    dir.write("target.tga", "");
    ASSERT_TRUE(sys::findFile(dir.path(), "TARGET.*", found));
    EXPECT_EQ(found, dir.path() + "/target.tga"); // the folder's own files come first

    // The result string is written only on success, so a caller may keep a default in it.
    found = "unchanged";
    EXPECT_FALSE(sys::findFile(dir.path(), "absent.tga", found));
    EXPECT_EQ(found, "unchanged");
    EXPECT_FALSE(sys::findFile(dir.path() + "/missing", "*", found));
}

// Reads the bytes as they are; a file that cannot be opened gives an empty string, which differs
// from the texts expected here.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Directory, ReplaceSwapsInTheNewFileOrLeavesTheOldOne)
{
    TempDirectory dir;
    const std::string save = dir.write("career.save", "old save");
    const std::string fresh = dir.write("career.save.tmp", "new save");
    // The new file comes first, the one to replace second. The new file is moved, not copied, so
    // no .tmp is left over.
    ASSERT_TRUE(sys::replaceFile(fresh, save));
    EXPECT_EQ(contents(save), "new save");
    EXPECT_TRUE(sys::listDirectory(dir.path(), "*.tmp").empty());

    // A failed replacement (no such new file) keeps the old save as it was.
    EXPECT_FALSE(sys::replaceFile(dir.path() + "/missing.tmp", save));
    EXPECT_EQ(contents(save), "new save");
    ASSERT_TRUE(sys::createDirectory(dir.path() + "/folder"));
    const std::string other = dir.write("other.tmp", "x");
    EXPECT_FALSE(sys::replaceFile(other, dir.path() + "/folder")); // a folder is not replaced
    EXPECT_TRUE(sys::directoryExists(dir.path() + "/folder"));

    // True here also shows that the refused replacement left its source file in place; the second
    // call fails because the file is gone.
    EXPECT_TRUE(sys::removeFile(other));
    EXPECT_FALSE(sys::removeFile(other));
}

TEST(Directory, WildcardsMatchAsOnTheAuthoringSystem)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern has to cover the whole name, so "a*b" refuses "axxbc". In "xaxab" the first "a" is
    // followed by "x", so "*ab*" matches only if the star gives up that try and moves on to the
    // second "a". A star may also stand for nothing, as in "a*b" with "ab".
    const Case cases[] = {
        {"*", "", true},          {"*", "anything", true},    {"", "", true},
        {"", "a", false},         {"a*b", "ab", true},        {"a*b", "axxb", true},
        {"a*b", "axxbc", false},  {"*.save", "x.SAVE", true}, {"*.save", "x.save.bak", false},
        {"?.tga", "a.tga", true}, {"?.tga", "ab.tga", false}, {"*a*a*a", "aaaa", true},
        {"*ab*", "xaxab", true},  {"CAREER", "career", true}, {"car?er*", "CAREER.save", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::wildcardMatch(c.pattern, c.name), c.matches)
            << c.pattern << " vs " << c.name;
}

} // namespace
