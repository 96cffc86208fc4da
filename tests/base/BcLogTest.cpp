#include "base/BcLog.h"
#include "base/BcLogText.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    // The text as the format: abc, abc and a line feed, empty.
    const struct
    {
        void (*log)();
        const char* printed;
    } cases[] = {
        {[] { logMessage("abc"); }, "outputDebugString: abc\n\n"},
        {[] { logMessage("abc\n"); }, "outputDebugString: abc\n\n"},
        {[] { logMessage("%s", ""); }, "outputDebugString: \n"},
        {[] { logMessage(BcLogText().format("abc")); }, "outputDebugString: abc\n\n"},
        {[] { logMessage(BcLogText().format("abc\n")); }, "outputDebugString: abc\n\n"},
        {[] { logMessage(BcLogText()); }, "outputDebugString: \n"},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        c.log();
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

// The file gets the text as formatted: what ends an entry's line is the format's line feed.
TEST(BcLog, TheErrorLogGetsTheTextAsFormatted)
{
    TempDirectory dir;
    ScopedWorkingDirectory inside(dir.path());
    const std::string full(8190, 'x'); // fills the log buffer
    testing::internal::CaptureStdout();
    logError("Level %s: string reference %u lies outside the file", "Club", 7u);
    logError("; ends with its own\n");
    logError("%s", "");
    logError("%s", full.c_str());
    logError("%s", "y");
    logError(BcLogText().format("\nGeometry file %s is damaged\n", "Club.geometry"));
    // Each is printed as outputDebugString prints.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "outputDebugString: Level Club: string reference 7 lies outside the file\n"
              "outputDebugString: ; ends with its own\n\n"
              "outputDebugString: \n"
              "outputDebugString: " +
                  full +
                  "\noutputDebugString: y\n"
                  "outputDebugString: \nGeometry file Club.geometry is damaged\n\n");
    const std::string expected = "[Lantern Error Log]\n\n" + std::string(64, '-') + "\n\n" +
                                 "Level Club: string reference 7 lies outside the file"
                                 "; ends with its own\n" +
                                 full + "y\nGeometry file Club.geometry is damaged\n";
    EXPECT_EQ(readFile(dir.path() + "/error.log"), expected);
}

TEST(BcLog, ControlCharactersFromDataAreEscapedSoNoNameSplitsAnEntry)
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
        {"ends\n", "missing texture: ends\\n (Club)\n"},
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
    // logMessage likewise; the format's closing "\r\n" is its own line end.
    testing::internal::CaptureStdout();
    logMessage("Texture %s failed.\r\n", "x\ny");
    // A name alone as the whole message: its line feed is no line end, so one is added.
    logMessage("%s", "name\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "outputDebugString: Texture x\\ny failed.\r\n\n"
              "outputDebugString: name\\n\n\n");
}

// A format may give an entry several lines (a report of where a check failed); the text it
// inserts still cannot add one.
TEST(BcLog, AFormatKeepsItsOwnLineBreaks)
{
    TempDirectory dir;
    ScopedWorkingDirectory inside(dir.path());
    testing::internal::CaptureStdout();
    logError("BcSystem: Did you forget to request %s?...\nFile:%s\nLine:%d\n... %s\n\nHalt "
             "Program?\n",
             "this sound\nresource", "SndSFXManager.cpp", 82, "pResourceObject != 0");
    logMessage("first\nsecond %c%c", 'x', '\n');
    const std::string entry = "BcSystem: Did you forget to request this sound\\nresource?...\n"
                              "File:SndSFXManager.cpp\nLine:82\n... pResourceObject != 0\n\n"
                              "Halt Program?\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "outputDebugString: " + entry + "\n" +
                  "outputDebugString: first\nsecond x\\n\n\n");
    EXPECT_EQ(readFile(dir.path() + "/error.log"),
              "[Lantern Error Log]\n\n" + std::string(64, '-') + "\n\n" + entry);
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
    // logMessage's inserted text was cut (between two escapes), its own "!" kept and its line
    // feed still added.
    EXPECT_EQ(printed.substr(printed.size() - 8), "\\n...!\n\n");
    const std::string log = readFile(dir.path() + "/error.log");
    // The banner's four line feeds: the escaped ones are no line breaks.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);
    EXPECT_EQ(log.substr(log.size() - 5), "\\n...");
    EXPECT_LE(log.size(), 8190u + 21u + 66u);
}

// An entry whose inserted text fills the buffer with its escapes (a texture named by 2,100
// control characters, each written as \xHH) is cut, but keeps its line feed: the next entry
// (a broken blend line of the next shader) starts a line of its own, in error.log and on
// standard output, whether the entry was formatted or composed.
TEST(BcLog, AnEntryCutAtTheBufferKeepsItsLineFeed)
{
    const std::string name(2100, '\x01');
    const struct
    {
        const char* how;
        void (*write)(const std::string&);
    } cases[] = {
        {"formatted",
         [](const std::string& texture)
         { logError("RcShaderManager: texture \"%s\" not found\n", texture.c_str()); }},
        {"composed",
         [](const std::string& texture)
         {
             logError(BcLogText()
                          .format("RcShaderManager: texture \"%s\"", texture.c_str())
                          .appendFormat(" not found\n"));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        TempDirectory dir;
        ScopedWorkingDirectory inside(dir.path());
        testing::internal::CaptureStdout();
        c.write(name);
        logError("RcShaderManager: \"%s\" line %d: bad blend\n", "b.shader", 3);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string next = "RcShaderManager: \"b.shader\" line 3: bad blend\n";
        EXPECT_NE(printed.find("\n\noutputDebugString: " + next), std::string::npos) << printed;

        std::istringstream log(readFile(dir.path() + "/error.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[4].rfind("RcShaderManager: texture \"\\x01\\x01", 0), 0u);
        EXPECT_EQ(lines[4].substr(lines[4].size() - 18), "\\x01...\" not found");
        EXPECT_LE(lines[4].size(), 8190u);
        EXPECT_EQ(lines[5] + "\n", next);
    }
}

// A shader error whose line read from the file is huge (escaped, it grows fourfold) keeps the
// message's own words: the file, the line's number and the problem; the line read is cut,
// marked "...". Formatted in one go (the tokeniser's report) or composed (the shader
// manager's), in error.log and on standard output alike.
TEST(BcLog, ALongEntryCutsItsQuotedTextAndKeepsTheMessage)
{
    const std::string line = "map " + std::string(3000, '\x02') + " ";
    const struct
    {
        const char* how;
        void (*write)(const std::string&);
        std::string end; // the entry's last words
    } cases[] = {
        {"formatted",
         [](const std::string& read)
         {
             logError("BcTokeniser: \"%s\" line %u: \"%s\" is not a layer word\n",
                      "shaders/a.shader", 7u, read.c_str());
         },
         "\\x02...\" is not a layer word\n"},
        {"composed",
         [](const std::string& read)
         {
             BcLogText reason;
             reason.format("%s\n\n%s\nLine %d\n%s", "shaders/a.shader", read.c_str(), 7,
                           "not a layer word");
             logError(BcLogText()
                          .format("%s: Shader Error; ", "shaders/a.shader")
                          .append(reason)
                          .appendFormat("\n"));
         },
         "\\x02...\nLine 7\nnot a layer word\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        TempDirectory dir;
        ScopedWorkingDirectory inside(dir.path());
        testing::internal::CaptureStdout();
        c.write(line);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string log = readFile(dir.path() + "/error.log");
        const std::string banner = "[Lantern Error Log]\n\n" + std::string(64, '-') + "\n\n";
        ASSERT_EQ(log.rfind(banner, 0), 0u);
        const std::string entry = log.substr(banner.size());
        EXPECT_EQ(entry.substr(entry.size() - c.end.size()), c.end) << entry.substr(0, 80);
        EXPECT_LE(entry.size(), 8190u);
        EXPECT_GT(entry.size(), 8000u);
        EXPECT_EQ(printed, "outputDebugString: " + entry + "\n");
    }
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
