/*
 * Exercises file access on real files in a temporary directory that is also the working directory,
 * so relative game-style paths resolve inside it. Reading first tries a name with "_PC" before the
 * extension and then the plain name; writing uses only the name given. Paths may use backslashes,
 * a drive prefix and any letter case. Written results are read back with standard streams, apart
 * from the code under test. The last tests cover opening from several threads and replacing the
 * factory that makes the streams.
 */
#include "base/BcFile.h"
#include "base/BcDiskFile.h"
#include "base/BcString.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Binary mode keeps the bytes as they are. A file that cannot be opened also gives an empty
// string, so a caller expecting "" needs another sign that the file exists.
std::string readDisk(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole content of `path` opened through BcFile, or "<none>" when it does not open.
std::string readThroughFile(const char* path)
{
    BcFile file;
    if (!file.open(path, BcFile::modeRead))
        return "<none>";
    const int64_t length = file.length();
    std::string text(static_cast<std::size_t>(length), '\0');
    if (length > 0)
        file.stream()->read(text.data(), static_cast<uint32_t>(length));
    return text;
}

class BcFileOnDisk : public testing::Test
{
protected:
    BcFileOnDisk() : m_inside(m_dir.path()) {}

    // Must stay declared before m_inside, which is built from its path; members are destroyed in
    // reverse, so m_inside goes first.
    TempDirectory m_dir;
    ScopedWorkingDirectory m_inside;
};

TEST_F(BcFileOnDisk, ReadingPrefersThePlatformVariant)
{
    // Only "music" has both forms, which shows the preference; "voice" has just the plain one and
    // shows the fallback.
    m_dir.write("Data/music.txt", "plain");
    m_dir.write("Data/music_PC.txt", "pc");
    m_dir.write("Data/voice.txt", "plain voice");
    m_dir.write("Scripts/a_PC.cfg", "pc cfg");
    m_dir.write("Data/readme_PC", "pc readme");
    m_dir.write("sounds/mixed/Crowd_pc.WAV", "pc crowd");
    const struct
    {
        // "X:Scripts\\a.cfg" loses its drive and finds Scripts/a_PC.cfg. A name without an
        // extension takes "_PC" at its end, and "crowd.wav" matches "Crowd_pc.WAV" in spite of the
        // case.
        const char* path;
        const char* content;
    } cases[] = {
        {"Data\\music.txt", "pc"},
        {"Data\\voice.txt", "plain voice"},
        {"X:Scripts\\a.cfg", "pc cfg"},
        {"Data\\readme", "pc readme"},
        {"SOUNDS\\MIXED\\crowd.wav", "pc crowd"},
        {"Data\\missing.txt", "<none>"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(readThroughFile(c.path), c.content) << c.path;
        // Existence follows the same lookup as reading: a file present only as a variant counts as
        // existing under its plain name.
        EXPECT_EQ(fileExists(c.path), std::string(c.content) != "<none>") << c.path;
    }
}

TEST_F(BcFileOnDisk, WritingNeverUsesTheVariantAndKeepsTheGivenCase)
{
    m_dir.write("Data/music.txt", "plain");
    m_dir.write("Data/music_PC.txt", "pc");
    {
        // The name differs in case from the file on disk, and that file must be overwritten, not
        // joined by a second one.
        BcFile file("data\\MUSIC.txt", BcFile::modeWrite);
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.write("new", 3), 3u);
        EXPECT_TRUE(file.close());
    }
    EXPECT_EQ(readDisk(m_dir.path() + "/Data/music.txt"), "new");
    EXPECT_EQ(readDisk(m_dir.path() + "/Data/music_PC.txt"), "pc");

    // A new file has nothing to match, so it keeps the case given, while its directory "data" is
    // still found as "Data".
    BcFile created("data\\NewName.Bin", BcFile::modeWrite);
    EXPECT_TRUE(created.isOpen());
    created.close();
    EXPECT_EQ(readDisk(m_dir.path() + "/Data/NewName.Bin"), "");
}

TEST_F(BcFileOnDisk, ModesOpenAsTheirLibraryModes)
{
    const std::string path = m_dir.write("f.bin", "abc");
    BcFile file;
    // 7 is not a known mode: the open is refused and the object stays closed.
    EXPECT_FALSE(file.open("f.bin", 7));
    EXPECT_FALSE(file.isOpen());

    ASSERT_TRUE(file.open("f.bin", BcFile::modeAppend));
    file.write("de", 2);
    file.close();
    EXPECT_EQ(readDisk(path), "abcde");

    // Update keeps the content and starts at the beginning, so one byte replaces the "a".
    ASSERT_TRUE(file.open("f.bin", BcFile::modeUpdate));
    file.write("X", 1);
    file.close();
    EXPECT_EQ(readDisk(path), "Xbcde");

    // This mode empties an existing file, hence length 0.
    ASSERT_TRUE(file.open("f.bin", BcFile::modeWriteRead));
    EXPECT_EQ(file.length(), 0);
    file.write("hello", 5);
    EXPECT_EQ(file.length(), 5);
    // The position is behind the five bytes just written; going back to 1 makes the read return
    // "ell".
    file.stream()->seek(1);
    char back[4] = {};
    EXPECT_EQ(file.stream()->read(back, 3), 3u);
    EXPECT_STREQ(back, "ell");
    EXPECT_TRUE(file.close());
    // Closing a file that is already closed also succeeds.
    EXPECT_TRUE(file.close());

    // Update needs an existing file and does not create one.
    EXPECT_FALSE(file.open("missing.bin", BcFile::modeUpdate));
}

TEST_F(BcFileOnDisk, DirectoriesAreNotFiles)
{
    m_dir.write("Folder/inside.txt", "x");
    EXPECT_FALSE(fileExists("Folder"));
    EXPECT_FALSE(fileExists("folder"));
    EXPECT_TRUE(fileExists("folder\\INSIDE.txt"));
}

// The result is the index of the last character, not the length: 4 for "alpha", and -1 when no
// word is left. The buffer is then set to an empty string, so no old word remains in it.
TEST_F(BcFileOnDisk, ReadWordSplitsOnWhiteSpace)
{
    m_dir.write("words.txt", "  alpha beta");
    BcFile file("words.txt", BcFile::modeRead);
    char word[16];
    EXPECT_EQ(file.readWord(word, sizeof word), 4);
    EXPECT_STREQ(word, "alpha");
    EXPECT_EQ(file.readWord(word, sizeof word), 3);
    EXPECT_STREQ(word, "beta");
    EXPECT_EQ(file.readWord(word, sizeof word), -1);
    EXPECT_STREQ(word, "");
}

TEST_F(BcFileOnDisk, ReadWordCutsAWordLongerThanTheBuffer)
{
    m_dir.write("long.txt", "abcdefghij next");
    BcFile file("long.txt", BcFile::modeRead);
    // Room for four characters and the terminator. The rest of the long word, "efghij", is
    // dropped, so the next call begins at "next" and not in the middle of a word.
    char word[5];
    EXPECT_EQ(file.readWord(word, sizeof word), 3);
    EXPECT_STREQ(word, "abcd");
    EXPECT_EQ(file.readWord(word, sizeof word), 3);
    EXPECT_STREQ(word, "next");
}

TEST_F(BcFileOnDisk, ReadUntilStopsAtTheTerminatorTheLimitOrTheEnd)
{
    m_dir.write("lines.txt", "first\nsecond line\n\nabcdefgh");
    BcFile file("lines.txt", BcFile::modeRead);
    // One byte more than the limit of 8 passed below, for the terminator.
    char line[9];
    const struct
    {
        // Again one less than the length. "second line" is cut at 8 characters (7) and the
        // following call returns its rest, "ine" (2). A blank line and the end of the file both
        // give -1, so a caller that must tell them apart has to ask the stream.
        int result;
        const char* text;
    } reads[] = {
        {4, "first"}, {7, "second l"}, {2, "ine"}, {-1, ""}, {7, "abcdefgh"}, {-1, ""},
    };
    for (const auto& r : reads)
    {
        EXPECT_EQ(file.readUntil(line, 8, '\n'), r.result);
        EXPECT_STREQ(line, r.text);
    }
    EXPECT_TRUE(file.stream()->isEof());
}

TEST_F(BcFileOnDisk, ReadAllReturnsTheWholeFileOrNull)
{
    // The zero byte in the middle shows that the content is handled by length and not as a C
    // string, which is why the comparison below also states its length.
    m_dir.write("all.bin", std::string("a\0b", 3));
    m_dir.write("empty.bin", "");
    BcFile file("all.bin", BcFile::modeRead);
    uint8_t* data = file.readAll();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), std::string("a\0b", 3));
    // Without a buffer of the caller's, readAll allocates one with new[] and the caller must free
    // it.
    delete[] data;

    uint8_t own[3] = {};
    // Given a buffer, it fills and returns that one, so there is nothing to free; the buffer must
    // hold the whole file.
    EXPECT_EQ(file.readAll(own), own);
    EXPECT_EQ(own[2], 'b');

    BcFile empty("empty.bin", BcFile::modeRead);
    // Null covers an empty file as well as one that is not open, so it does not by itself mean a
    // failed read.
    EXPECT_EQ(empty.readAll(), nullptr);
    BcFile closed;
    EXPECT_EQ(closed.readAll(), nullptr);
}

TEST_F(BcFileOnDisk, PrintfWritesReportsOfAnyLength)
{
    const std::string longText(3000, 'x');
    {
        // The inner block destroys the file before the content is read back from disk.
        BcFile file("report.txt", BcFile::modeWrite);
        EXPECT_TRUE(file.printf("%d:%s\n", 42, "ok"));
        EXPECT_TRUE(file.printf("%s", longText.c_str()));
    }
    EXPECT_EQ(readDisk(m_dir.path() + "/report.txt"), "42:ok\n" + longText);
    BcFile closed;
    EXPECT_FALSE(closed.printf("%s", "x"));
}

TEST_F(BcFileOnDisk, ModificationTimeOfAFileAndOfNothing)
{
    m_dir.write("Stamp.txt", "x");
    BcDiskFile disk;
    EXPECT_GT(disk.modificationTime("stamp.TXT"), 1000000000u);
    // Zero stands for a file that is not there.
    EXPECT_EQ(disk.modificationTime("missing.txt"), 0u);
}

TEST_F(BcFileOnDisk, ThreadsOpeningVariantsDoNotDisturbEachOther)
{
    // The "_PC" name is built in per-thread strings: a shared copy would let one thread
    // open another thread's file.
    for (int i = 0; i < 4; ++i)
    {
        // Only the variants are on disk, so each thread's open depends on the name built for it.
        const std::string n = std::to_string(i);
        m_dir.write("Music/track" + n + "_PC.wav", "track" + n);
    }
    // Atomic because the threads share it; the check itself waits until they are done.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t, &wrong]
            {
                // The thread number is captured by value, since the loop changes it while the
                // threads run; the counter is captured by reference and outlives them because of
                // the joins below.
                const std::string n = std::to_string(t);
                const std::string path = "music\\Track" + n + ".wav";
                for (int i = 0; i < 100; ++i)
                {
                    if (readThroughFile(path.c_str()) != "track" + n)
                        ++wrong;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A factory that counts the streams it makes, for checking that every open uses it.
std::atomic<int> g_made{0};
// A plain function that captures nothing, so the count has to live outside it.
BcFileStream* countingFactory()
{
    ++g_made;
    return new BcDiskFile();
}

TEST_F(BcFileOnDisk, EveryOpenGoesThroughTheFileFactory)
{
    m_dir.write("a.txt", "a");
    setFileFactory(countingFactory);
    g_made = 0;
    EXPECT_TRUE(fileExists("a.txt"));
    BcFile file("A.TXT", BcFile::modeRead);
    // A missing file counts too: the stream is made before it is known whether the file exists.
    // With the two opens above that makes 3.
    EXPECT_FALSE(fileExists("b.txt"));
    // Null brings back the standard factory, so the count must stay at 3 and later tests are not
    // affected.
    setFileFactory(nullptr);
    EXPECT_EQ(g_made.load(), 3);
    EXPECT_TRUE(fileExists("a.txt"));
    EXPECT_EQ(g_made.load(), 3);
}

} // namespace
