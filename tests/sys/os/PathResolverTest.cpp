/*
 * Checks how a path written with backslashes, a drive prefix or the wrong letter case is turned
 * into the path of a file on disk. Normalising is a static text step and needs no files. The other
 * tests resolve relative names against a small tree in a temporary folder, which the fixture makes
 * the working folder. One resolver lasts for a whole test, so what it caches in one lookup can
 * affect the next.
 */
#include "sys/os/PathResolver.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

TEST(PathResolver, NormaliseTurnsDataNamesIntoPaths)
{
    // A letter before the colon is dropped as a drive, while the digit in "1:not-a-drive" is kept.
    // Doubled slashes shrink to one and a trailing slash goes, except in "/" itself.
    const struct
    {
        const char* given;
        const char* expected;
    } cases[] = {
        {"Data\\music.txt", "Data/music.txt"},
        {"X:Scripts\\a.cfg", "Scripts/a.cfg"},
        {"c:\\Games\\\\Zezov\\", "/Games/Zezov"},
        {"Shaders//console\\console.tga", "Shaders/console/console.tga"},
        {"1:not-a-drive", "1:not-a-drive"},
        {"", ""},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::PathResolver::normalise(c.given), c.expected) << c.given;
}

class PathResolverOnDisk : public testing::Test
{
protected:
    PathResolverOnDisk() : m_inside(m_dir.path())
    {
        m_dir.write("Resources/Textures/Wood.TGA", "wood");
        m_dir.write("Scripts/Game.ini", "ini");
    }

    // m_dir must stay declared before m_inside, whose constructor takes its path. Destruction runs
    // in reverse, so the working folder scope ends before the folder itself does.
    sys::PathResolver m_resolver;
    TempDirectory m_dir;
    ScopedWorkingDirectory m_inside;
};

TEST_F(PathResolverOnDisk, ReadsMatchEveryComponentIgnoringCase)
{
    // Once a component has no match, the rest keeps its given spelling:
    // "resources/missing/wood.tga" corrects only the first part. The parts "." and ".." pass
    // through unfolded.
    const struct
    {
        const char* given;
        const char* expected;
    } cases[] = {
        {"Resources/Textures/Wood.TGA", "Resources/Textures/Wood.TGA"},
        {"resources\\textures\\wood.tga", "Resources/Textures/Wood.TGA"},
        {"D:RESOURCES\\Textures/WOOD.tga", "Resources/Textures/Wood.TGA"},
        {"./scripts/../SCRIPTS/game.INI", "./Scripts/../Scripts/Game.ini"},
        {"resources/missing/wood.tga", "Resources/missing/wood.tga"},
        {"nothing\\here.txt", "nothing/here.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_resolver.resolveForRead(c.given), c.expected) << c.given;
}

TEST_F(PathResolverOnDisk, AbsolutePathsResolveBelowTheRoot)
{
    const std::string given = m_dir.path() + "/RESOURCES/textures/wood.tga";
    EXPECT_EQ(m_resolver.resolveForRead(given.c_str()),
              m_dir.path() + "/Resources/Textures/Wood.TGA");
}

TEST_F(PathResolverOnDisk, WritesKeepTheirCaseButReuseWhatExists)
{
    // New files keep the given spelling inside the existing folders; an existing file in
    // another case is replaced rather than doubled.
    EXPECT_EQ(m_resolver.resolveForWrite("resources\\TEXTURES\\NewFile.Tga"),
              "Resources/Textures/NewFile.Tga");
    EXPECT_EQ(m_resolver.resolveForWrite("resources/textures/WOOD.tga"),
              "Resources/Textures/Wood.TGA");
    EXPECT_EQ(m_resolver.resolveForWrite("Saves\\Slot1.save"), "Saves/Slot1.save");
}

TEST_F(PathResolverOnDisk, FilesAddedAfterALookupAreFound)
{
    // The miss already corrects the folder. The same lookup after the write must find the new
    // file, so a remembered miss may not hide it.
    EXPECT_EQ(m_resolver.resolveForRead("scripts/later.cfg"), "Scripts/later.cfg");
    m_dir.write("Scripts/LATER.cfg", "x");
    EXPECT_EQ(m_resolver.resolveForRead("scripts/later.cfg"), "Scripts/LATER.cfg");
}

TEST_F(PathResolverOnDisk, NamesThatDifferOnlyInCaseResolveTheSameWayEveryTime)
{
    // Needs a file system that tells case apart. An exact spelling wins; "B.TXT" equals neither
    // name and must give "B.txt" both from the cache and after it is cleared.
    m_dir.write("Twins/b.txt", "1");
    m_dir.write("Twins/B.txt", "2");
    EXPECT_EQ(m_resolver.resolveForRead("twins/b.txt"), "Twins/b.txt");
    EXPECT_EQ(m_resolver.resolveForRead("twins/B.TXT"), "Twins/B.txt");
    m_resolver.clearCache();
    EXPECT_EQ(m_resolver.resolveForRead("twins/B.TXT"), "Twins/B.txt");
}

TEST_F(PathResolverOnDisk, ResolvesFromManyThreadsAtOnce)
{
    // The threads only count mismatches, and the total is checked after the joins. Each clears the
    // shared cache at i = 0, 50, 100 and 150, so clearing runs against lookups.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 200; ++i)
                {
                    if (m_resolver.resolveForRead("RESOURCES/TEXTURES/WOOD.TGA") !=
                        "Resources/Textures/Wood.TGA")
                        ++wrong;
                    if (i % 50 == 0)
                        m_resolver.clearCache();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
