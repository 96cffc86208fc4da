#include "base/BcLog.h"
#include "base/BcLogNotice.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BcLog, LogMessageAddsOneLineFeed)
{
    const struct
    {
        const char* text;
        const char* printed;
    } cases[] = {
        {"abc", "outputDebugString: abc\n\n"},
        {"abc\n", "outputDebugString: abc\n\n"},
        {"", "outputDebugString: \n"},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        logMessage("%s", c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

TEST(BcLog, SuppressMutesOnlyLogMessage)
{
    TempDirectory dir;
    ScopedWorkingDirectory inside(dir.path());
    setLogSuppressed(1);
    testing::internal::CaptureStdout();
    logMessage("hidden");
    outputDebugString("shown");
    logError("error %d\n", 3);
    const std::string printed = testing::internal::GetCapturedStdout();
    setLogSuppressed(0);
    EXPECT_EQ(printed, "outputDebugString: shown\noutputDebugString: error 3\n\n");
}

TEST(BcLog, ErrorLogGetsItsBannerOnce)
{
    TempDirectory dir;
    ScopedWorkingDirectory inside(dir.path());
    testing::internal::CaptureStdout();
    logError("Error: Could not load console font %s\n", "console.font");
    logError("second\n");
    testing::internal::GetCapturedStdout();
    const std::string expected = "[Lantern Error Log]\n\n" + std::string(64, '-') + "\n\n" +
                                 "Error: Could not load console font console.font\nsecond\n";
    EXPECT_EQ(readFile(dir.path() + "/error.log"), expected);
}

TEST(BcLog, EachErrorLogEntryEndsItsLine)
{
    TempDirectory dir;
    ScopedWorkingDirectory inside(dir.path());
    const std::string full(8191, 'x'); // fills the log buffer to its last byte
    testing::internal::CaptureStdout();
    logError("Level %s: string reference %u lies outside the file", "Club", 7u);
    logError("ends with its own\n");
    logError("%s", "");
    logError("%s", full.c_str());
    logError("Geometry file %s is damaged", "Club.geometry");
    // The printed lines are unchanged.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "outputDebugString: Level Club: string reference 7 lies outside the file\n"
              "outputDebugString: ends with its own\n\n"
              "outputDebugString: \n"
              "outputDebugString: " +
                  full + "\noutputDebugString: Geometry file Club.geometry is damaged\n");
    const std::string expected = "[Lantern Error Log]\n\n" + std::string(64, '-') + "\n\n" +
                                 "Level Club: string reference 7 lies outside the file\n"
                                 "ends with its own\n"
                                 "\n" +
                                 full + "\nGeometry file Club.geometry is damaged\n";
    EXPECT_EQ(readFile(dir.path() + "/error.log"), expected);
}

TEST(BcLog, ControlCharactersFromDataAreEscapedSoEachEntryIsOneLine)
{
    const struct
    {
        const char* name;
        const char* logged;
    } cases[] = {
        {"wood\nfloor\n.tga", "missing texture: wood\\nfloor\\n.tga (Club)\n"},
        {"a\r\nb", "missing texture: a\\r\\nb (Club)\n"},
        {"tab\there", "missing texture: tab\\there (Club)\n"},
        {"bell\x07" "del\x7f", "missing texture: bell\\x07del\\x7F (Club)\n"},
        {"plain.tga", "missing texture: plain.tga (Club)\n"},
    };
    for (const auto& c : cases)
    {
        TempDirectory dir;
        ScopedWorkingDirectory inside(dir.path());
        testing::internal::CaptureStdout();
        logError("missing %s: %s (%s)\n", "texture", c.name, "Club");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("outputDebugString: ") + c.logged + "\n");
        const std::string banner = "[Lantern Error Log]\n\n" + std::string(64, '-') + "\n\n";
        EXPECT_EQ(readFile(dir.path() + "/error.log"), banner + c.logged) << c.name;
    }
    // logMessage likewise; a closing "\r\n" stays a line end.
    testing::internal::CaptureStdout();
    logMessage("Texture %s failed.\r\n", "x\ny");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "outputDebugString: Texture x\\ny failed.\r\n\n");
}

TEST(BcLog, EscapingNeverOverrunsTheBuffer)
{
    TempDirectory dir;
    ScopedWorkingDirectory inside(dir.path());
    const std::string breaks(6000, '\n'); // each grows to two characters
    testing::internal::CaptureStdout();
    logError("%s", breaks.c_str());
    logMessage("%s!", breaks.c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_LT(printed.size(), 2 * 8300u);
    const std::string log = readFile(dir.path() + "/error.log");
    // The banner's four line feeds and the entry's own closing one: nothing else.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5);
    EXPECT_EQ(log.substr(log.size() - 3), "\\n\n");
}

TEST(BcLog, LongLinesAreCutNotOverrun)
{
    const std::string huge(20000, 'x');
    testing::internal::CaptureStdout();
    logMessage("%s", huge.c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_LT(printed.size(), 8300u);
    EXPECT_EQ(printed.substr(printed.size() - 2), "\n\n");
}

} // namespace

namespace
{

TEST(BcLog, AnErrorLogThatCannotBeOpenedStillPrints)
{
    TempDirectory dir;
    ScopedWorkingDirectory inside(dir.path());
    dir.write("error.log/blocker", ""); // a folder where the file should be
    testing::internal::CaptureStdout();
    logError("Error: %s\n", "lost");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "outputDebugString: Error: lost\n\n");
}

} // namespace

namespace
{

// The player's reader for the length of a test, the engine's again afterwards.
class BcLogForPlayer : public testing::Test
{
protected:
    void SetUp() override { setLogReader(LogReader::player); }
    void TearDown() override { setLogReader(LogReader::engine); }

    TempDirectory dir;
};

TEST_F(BcLogForPlayer, OnlyErrorsAndNoticesPrintAsPlainLines)
{
    ScopedWorkingDirectory inside(dir.path());
    const struct
    {
        void (*write)();
        const char* printed;
    } cases[] = {
        {[] { logMessage("Flush %s Begin", "ZAO"); }, ""},
        {[] { outputDebugString("Leaving root state (OsTopState)\n"); }, ""},
        {[] { outputToConsole("[SHADERS]"); }, ""},
        {[] { logNotice("Result: player %d wins", 1); }, "Result: player 1 wins\n"},
        {[] { logNotice("ends with its own\n"); }, "ends with its own\n"},
        {[] { logNotice("%s", ""); }, ""},
        // A notice is one entry: its inner line breaks are escaped like any logged text's.
        {[] { logNotice("two\n\n  \r\nlines \r\n"); }, "two\\n\\n  \\r\\nlines\n"},
        {[] { logError("missing texture: %s (%s)\n", "Wood", "Board"); },
         "missing texture: Wood (Board)\n"},
        {[] { logError("%s", "\n"); }, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.printed);
        testing::internal::CaptureStdout();
        c.write();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
    // error.log holds the same entries whoever reads the output.
    const std::string expected = "[Lantern Error Log]\n\n" + std::string(64, '-') + "\n\n" +
                                 "missing texture: Wood (Board)\n\n";
    EXPECT_EQ(readFile(dir.path() + "/error.log"), expected);
}

TEST_F(BcLogForPlayer, TheEngineReaderSeesNoticesAsLogLines)
{
    setLogReader(LogReader::engine);
    EXPECT_EQ(logReader(), LogReader::engine);
    testing::internal::CaptureStdout();
    logNotice("Result: player %d wins", 2);
    setLogSuppressed(1);
    logNotice("not muted");
    setLogSuppressed(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "outputDebugString: Result: player 2 wins\n\n"
              "outputDebugString: not muted\n\n");
}

} // namespace
