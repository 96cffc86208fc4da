/*
 * Tests BcArchive, which reads and writes files through the BcStream interface: the bytes on disk,
 * round trips, file lookup and failures. The fixture's tests work inside a temporary directory, so
 * they open files by relative names and inspect the result with readDisk. Where a failure is
 * expected, standard output is captured around the calls, because the report is printed there. A
 * failed archive transfers nothing more until it is opened again.
 */
#include "base/BcArchive.h"
#include "base/BcDiskFile.h"
#include "base/BcStream.h"

#include "tests/support/TempDirectory.h"
#include "tools/BinaryWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

// Binary mode keeps line-end translation from changing the bytes. A file that cannot be opened
// gives an empty string.
std::string readDisk(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BcArchiveOnDisk : public testing::Test
{
protected:
    BcArchiveOnDisk() : m_inside(m_dir.path()) {}

    // Must stay declared before m_inside, whose constructor needs the path. Destruction runs in
    // reverse, so m_inside goes first.
    TempDirectory m_dir;
    ScopedWorkingDirectory m_inside;
};

TEST_F(BcArchiveOnDisk, WritesRawLittleEndianValues)
{
    BcArchive out;
    ASSERT_TRUE(out.open("values.bin", true));
    writeToStream(out, int32_t{1});
    writeToStream(out, 1.0f);
    writeStringToStream(out, "abc");
    writeStringToStream(out, BcString());
    EXPECT_TRUE(out.close());
    // The number 1 is stored low byte first, and 1.0f is 0x3f800000, hence 00 00 80 3f. A string
    // is a four-byte length and its characters without a terminator, so an empty one is four zero
    // bytes. The explicit sizes are needed because a literal with zero bytes would otherwise be
    // cut at the first. "abc" is a separate literal because its letters are hex digits and would
    // be absorbed by the \x00 escape.
    const std::string expected = tools::BinaryWriter()
                                     .raw(std::string("\x01\x00\x00\x00\x00\x00\x80\x3f", 8))
                                     .raw(std::string("\x03\x00\x00\x00"
                                                      "abc",
                                                      7))
                                     .raw(std::string(4, '\0'))
                                     .bytes();
    EXPECT_EQ(readDisk(m_dir.path() + "/values.bin"), expected);
}

TEST_F(BcArchiveOnDisk, ReadsBackWhatTheSameRoutineWrote)
{
    // One routine serves both directions: serialise moves the bytes whichever way the stream goes,
    // while BcString needs the explicit choice.
    auto transfer = [](BcStream& s, int32_t& i, uint32_t& u, float& f, BcString& text)
    {
        s.serialise(&i, 4).serialise(&u, 4).serialise(&f, 4);
        if (s.isWriting())
            text.write(s);
        else
            text.read(s);
    };
    int32_t i = -7;
    uint32_t u = 0xdeadbeef;
    float f = 2.5f;
    BcString text("Crowd");
    BcArchive out;
    ASSERT_TRUE(out.open("Record.bin", true));
    transfer(out, i, u, f, text);
    ASSERT_TRUE(out.close());

    int32_t i2 = 0;
    uint32_t u2 = 0;
    float f2 = 0;
    BcString text2;
    BcArchive in;
    // The file was created as Record.bin, so this also checks that reading ignores case.
    ASSERT_TRUE(in.open("RECORD.BIN", false));
    // Three four-byte values, a four-byte length and the five letters of "Crowd": 12 + 4 + 5 = 21.
    EXPECT_EQ(in.bytesLeft(), 21);
    transfer(in, i2, u2, f2, text2);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_TRUE(in.close());
    EXPECT_EQ(i2, i);
    EXPECT_EQ(u2, u);
    EXPECT_EQ(f2, f);
    EXPECT_STREQ(text2.c_str(), "Crowd");
}

TEST_F(BcArchiveOnDisk, ReadingPrefersThePlatformVariant)
{
    m_dir.write("Geo/level.bin", tools::BinaryWriter().u32(1).bytes());
    m_dir.write("Geo/level_PC.bin", tools::BinaryWriter().u32(2).bytes());
    BcArchive in;
    // Both files exist and hold different numbers, so the value read tells which was opened. The
    // backslash and the changed case must not hinder the lookup.
    ASSERT_TRUE(in.open("geo\\LEVEL.bin", false));
    uint32_t value = 0;
    readFromStream(in, &value);
    EXPECT_EQ(value, 2u);
}

TEST(BcArchive, UnopenedArchivesAndPlainStreamsTransferNothing)
{
    BcArchive never;
    int32_t value = 5;
    // An unopened archive still returns itself, so chained calls go on working, and the idle
    // transfer does not count as a failure.
    EXPECT_EQ(&never.serialise(&value, 4), &never);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(never.failed());
    EXPECT_EQ(never.bytesLeft(), -1);
    EXPECT_EQ(never.tell(), -1);

    BcStream plain;
    EXPECT_EQ(plain.tell(), -1);
    EXPECT_FALSE(never.open("no/such/file.bin", false));
    EXPECT_TRUE(never.isReading());
}

TEST_F(BcArchiveOnDisk, TruncatedDataFailsAndIsLoggedOnce)
{
    m_dir.write("short.bin", std::string("\x01\x02", 2));
    BcArchive in;
    ASSERT_TRUE(in.open("short.bin", false));
    int32_t value = 99;
    int32_t after = 77;
    testing::internal::CaptureStdout();
    readFromStream(in, &value);
    readFromStream(in, &after);
    EXPECT_FALSE(in.close());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(in.failed());
    // The first read already failed, so the second must leave its target alone.
    EXPECT_EQ(after, 77);
    EXPECT_NE(printed.find("reading \"short.bin\" failed at offset 2: the file ends early"),
              std::string::npos)
        << printed;
    // The second search starts one past the first match; finding nothing shows that the skipped
    // read added no report of its own.
    EXPECT_EQ(printed.find("BcArchive", printed.find("BcArchive") + 1), std::string::npos);
    EXPECT_NE(readDisk(m_dir.path() + "/error.log").find("short.bin"), std::string::npos);
}

TEST_F(BcArchiveOnDisk, CountsLargerThanTheFileAreRejected)
{
    // The counts are the largest signed value, one that would be -1 if taken as signed, and the
    // smallest possible overrun, 4 with 3 bytes left.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"huge.bin", tools::BinaryWriter().u32(0x7fffffff).raw("abc").bytes()},
        {"max.bin", tools::BinaryWriter().u32(0xffffffff).bytes()},
        {"one-over.bin", tools::BinaryWriter().u32(4).raw("abc").bytes()},
    };
    for (const auto& c : cases)
    {
        m_dir.write(c.name, c.bytes);
        BcArchive in;
        ASSERT_TRUE(in.open(c.name, false));
        // Starts non-empty so that the check below proves the failed read cleared it.
        BcString text("before");
        testing::internal::CaptureStdout();
        text.read(in);
        EXPECT_FALSE(in.close());
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(in.failed()) << c.name;
        EXPECT_TRUE(text.isEmpty()) << c.name;
        EXPECT_NE(printed.find(c.name), std::string::npos) << printed;
    }
}

TEST_F(BcArchiveOnDisk, SeekOutsideAReadFileFails)
{
    m_dir.write("four.bin", "abcd");
    BcArchive in;
    ASSERT_TRUE(in.open("four.bin", false));
    // The end itself is a valid position: 4 in a four-byte file leaves 0 bytes, and only 5 fails.
    in.seek(4);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.bytesLeft(), 0);
    testing::internal::CaptureStdout();
    in.seek(5);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(in.failed());
}

TEST_F(BcArchiveOnDisk, ReopeningStartsWithACleanState)
{
    m_dir.write("empty.bin", "");
    m_dir.write("four.bin", "abcd");
    BcArchive in;
    ASSERT_TRUE(in.open("empty.bin", false));
    uint32_t value = 0;
    testing::internal::CaptureStdout();
    readFromStream(in, &value);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(in.failed());
    // There is no close in between, so open itself has to drop the earlier failure.
    ASSERT_TRUE(in.open("four.bin", false));
    EXPECT_FALSE(in.failed());
    readFromStream(in, &value);
    EXPECT_EQ(value, 0x64636261u);
    EXPECT_FALSE(in.failed());
}

// A disk that takes only a few bytes, as a full disk would.
class SmallDiskFile : public BcDiskFile
{
public:
    // Passes on only what still fits and returns the short count, which is how the archive can
    // notice. With room for 6, writes of 4 bytes take 4, then 2, then 0.
    uint32_t write(const void* data, uint32_t count) override
    {
        const uint32_t room = m_room < count ? m_room : count;
        m_room -= room;
        return BcDiskFile::write(data, room);
    }

private:
    uint32_t m_room = 6;
};

BcFileStream* makeSmallDiskFile()
{
    return new SmallDiskFile();
}

TEST_F(BcArchiveOnDisk, AShortWriteIsReportedAsAFailure)
{
    setFileFactory(makeSmallDiskFile);
    BcArchive out;
    const bool opened = out.open("save.bin", true);
    // Reset before the assertion, which leaves the test when it fails and would otherwise keep the
    // small disk in place for later tests.
    setFileFactory(nullptr);
    ASSERT_TRUE(opened);
    writeToStream(out, uint32_t{1});
    EXPECT_FALSE(out.failed());
    testing::internal::CaptureStdout();
    writeToStream(out, uint32_t{2});
    writeToStream(out, uint32_t{3});
    const bool closed = out.close();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.failed());
    EXPECT_FALSE(closed);
    EXPECT_NE(printed.find("writing \"save.bin\" failed"), std::string::npos) << printed;
    // Nothing is written after the failure.
    EXPECT_EQ(readDisk(m_dir.path() + "/save.bin").size(), 6u);
}

} // namespace
