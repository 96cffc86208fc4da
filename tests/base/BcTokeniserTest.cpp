#include "base/BcTokeniser.h"

#include "tests/support/Occurrences.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Each logical line as its tokens joined by single blanks.
std::vector<std::string> readLines(BcTokeniser& reader)
{
    std::vector<std::string> lines;
    for (int guard = 0; !reader.atEnd() && guard < 10000; ++guard)
    {
        std::string line;
        for (uint32_t i = 0; i < reader.tokenCount(); ++i)
        {
            if (i > 0)
                line += ' ';
            line += reader.token(i).c_str();
        }
        lines.push_back(line);
        reader.nextLine();
    }
    return lines;
}

using Lines = std::vector<std::string>;

class BcTokeniserTest : public testing::Test
{
protected:
    BcTokeniserTest() : m_inside(m_dir.path()) { resetGlobalAliasTable(); }
    ~BcTokeniserTest() override { resetGlobalAliasTable(); }

    // The lines of `text` written as "script.txt".
    Lines linesOf(const std::string& text, bool keepCase = false)
    {
        m_dir.write("script.txt", text);
        BcTokeniser reader("script.txt", keepCase);
        return readLines(reader);
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_inside;
};

TEST_F(BcTokeniserTest, CommentsAndBlankLinesAreNeverDelivered)
{
    const struct
    {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a b //comment more\nx//y z\n  / / skipped\n// skipped\nlast", {"a b", "x//y z", "last"}},
        {"/* open */\nhidden\n*/ closing text\nshown", {"shown"}},
        {"/*\n  /*\nhidden\n*/\nhidden too\n */\nshown", {"shown"}},
        {"*/ stray\nshown", {"shown"}},
        {"/* never closed\nhidden\nhidden", {}},
        {"a\r\n\r\n  \t\nb\n\n", {"a", "b"}},
        {"a /* b */ c", {"a /* b */ c"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text;
}

TEST_F(BcTokeniserTest, TokensAreLowerCasedUnlessTheCaseIsKept)
{
    EXPECT_EQ(linesOf("Width 640\nFullScreen ON"), (Lines{"width 640", "fullscreen on"}));
    EXPECT_EQ(linesOf("Width 640", true), (Lines{"Width 640"}));
}

TEST_F(BcTokeniserTest, ABackslashContinuesTheLineAsASeparateLogicalLine)
{
    m_dir.write("script.txt", "a \\\nb\nc\nd \\");
    BcTokeniser reader("script.txt");
    EXPECT_EQ(reader.token(0), BcString("a"));
    EXPECT_EQ(reader.tokenCount(), 1u);
    EXPECT_EQ(reader.lineNumber(), 2u);
    reader.nextLine();
    EXPECT_EQ(reader.token(0), BcString("b"));
    EXPECT_EQ(reader.lineNumber(), 2u);
    reader.nextLine();
    EXPECT_EQ(reader.token(0), BcString("c"));
    EXPECT_EQ(reader.lineNumber(), 3u);
    reader.nextLine();
    EXPECT_EQ(reader.token(0), BcString("d"));
    reader.nextLine();
    EXPECT_TRUE(reader.atEnd());
    reader.nextLine();
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(BcTokeniserTest, AliasesReplaceTokensUntilNothingChanges)
{
    const struct
    {
        const char* text;
        Lines lines;
    } cases[] = {
        {"#alias x y z\nx w", {"y z w"}},
        {"#alias x\na x b", {"a b"}},
        {"#alias x one\n#alias x two\nx", {"one"}},
        {"#alias a b\n#alias b c\na a", {"c c"}},
        {"#ALIAS Big small\nBIG", {"small"}},
        {"#alias\nkept", {"kept"}},
        {"#alias x ##\na x b", {"ab"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text;
}

// `count` lines of `line`, each ended by a line feed.
std::string repeatedLines(const std::string& line, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line + "\n";
    return text;
}

// A line whose aliases never settle is left out, and the log says so once a read however
// many such lines follow; the lines after them are delivered.
TEST_F(BcTokeniserTest, CyclicAliasesAreLeftOutWithOneLine)
{
    const std::string texts[] = {"#alias x x y\nx\nnext", "#alias a b\n#alias b a\nc a c\nnext",
                                 "#alias a a a\n" + repeatedLines("a", 1000) + "next"};
    int index = 0;
    for (const std::string& text : texts)
    {
        // Each in a file of its own: a file's fault is reported once a run.
        const std::string name = "cyclic" + std::to_string(index++) + ".txt";
        m_dir.write(name, text);
        testing::internal::CaptureStdout();
        BcTokeniser reader(name.c_str());
        const Lines lines = readLines(reader);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(lines, Lines{"next"}) << text.substr(0, 40);
        EXPECT_EQ(occurrences(printed, "do not settle"), 1u) << printed;
    }
}

// The words aliases make are counted over the whole read: once it has made its share, a line
// that needs more is left out (said once), while lines without aliases are still delivered.
// A line that aliases would make longer than the longest a line may grow is left out too.
TEST_F(BcTokeniserTest, AReadsAliasesMakeAtMostTheirShareOfWords)
{
    const uint32_t perLine = 8;
    const uint32_t fitting = BcTokeniser::maxAliasWordsPerRead / perLine;
    m_dir.write("words.txt", "#alias w x x x x x x x x\n" + repeatedLines("w", fitting + 1000) +
                                 "plain line\nw\n");
    testing::internal::CaptureStdout();
    BcTokeniser reader("words.txt");
    const Lines lines = readLines(reader);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(lines.size(), fitting + 1);
    EXPECT_EQ(lines.front(), "x x x x x x x x");
    EXPECT_EQ(lines[fitting - 1], "x x x x x x x x");
    EXPECT_EQ(lines.back(), "plain line");
    EXPECT_EQ(reader.aliasWordsMade(), BcTokeniser::maxAliasWordsPerRead);
    EXPECT_EQ(occurrences(printed, "words a read may"), 1u) << printed;
    EXPECT_TRUE(reader.hasError());

    // One alias of 100 words, named 100 times on a line: 10,000 words, past the longest line.
    std::string hundred = "#alias h";
    for (int i = 0; i < 100; ++i)
        hundred += " v";
    std::string named;
    for (int i = 0; i < 100; ++i)
        named += " h";
    testing::internal::CaptureStdout();
    const Lines longLines = linesOf(hundred + "\n" + named + "\nh\n" + named + "\nend");
    const std::string longPrinted = testing::internal::GetCapturedStdout();
    ASSERT_EQ(longLines.size(), 2u);
    EXPECT_EQ(occurrences(longLines[0], "v"), 100u);
    EXPECT_EQ(longLines[1], "end");
    EXPECT_EQ(occurrences(longPrinted, "longer than 8192 words"), 1u) << longPrinted;
}

// A file that includes itself twice would open two files to each level of depth. A read opens
// at most its share of files, each refused include giving an empty line; the log says once
// that includes nested too deep and once that the read opened its share, however often the
// file is read.
TEST_F(BcTokeniserTest, AReadOpensAtMostItsShareOfFiles)
{
    m_dir.write("tree.ini", "Width 640\n#include tree.ini\n#include tree.ini\n");
    testing::internal::CaptureStdout();
    for (int reading = 0; reading < 2; ++reading)
    {
        BcTokeniser reader("tree.ini");
        const Lines lines = readLines(reader);
        EXPECT_EQ(reader.filesOpened(), BcTokeniser::maxFilesPerRead);
        const auto opened =
            static_cast<size_t>(std::count(lines.begin(), lines.end(), "width 640"));
        EXPECT_EQ(opened, BcTokeniser::maxFilesPerRead);
        // Every file read holds two includes: those that opened a file and the refused ones.
        EXPECT_EQ(lines.size() - opened, 2 * opened - (opened - 1));
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(printed, "includes nest too deep"), 1u) << printed;
    EXPECT_EQ(occurrences(printed, "the 64 files a read may"), 1u) << printed;
}

TEST_F(BcTokeniserTest, DoubleHashJoinsTokens)
{
    const struct
    {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a ## b", {"ab"}},  {"a ## b ## c", {"abc"}}, {"a##b c", {"a##b c"}},
        {"## b c", {"b c"}}, {"a ##", {"a"}},          {"a ## ## b", {"ab"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.text), c.lines) << c.text;
}

TEST_F(BcTokeniserTest, NewlineTokensSplitALineBeforeTheNextIsRead)
{
    m_dir.write("script.txt", "a {newline} b {NEWLINE} {newline} c\nd\n");
    BcTokeniser reader("script.txt");
    std::vector<uint32_t> numbers;
    Lines lines;
    while (!reader.atEnd())
    {
        lines.push_back(reader.token(0).c_str());
        numbers.push_back(reader.lineNumber());
        reader.nextLine();
    }
    EXPECT_EQ(lines, (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 1, 1, 2}));

    EXPECT_EQ(linesOf("{newline} {newline}\nnext"), Lines{});
    EXPECT_EQ(linesOf("a {newline} {newline}\nb"), (Lines{"a", "b"}));
}

TEST_F(BcTokeniserTest, DirectoryAliasesAndTheCurrentDirectoryReplacePrefixes)
{
    addDirectoryAlias("#texturesdir", "Resources/Textures");
    addDirectoryAlias("#empty", "");
    m_dir.write("Scripts/Shaders/Wood.shader",
                "map #TexturesDir/wood.tga\n#texturesdirx #texturesdir\nuse #currentdir/a.tga\n"
                "#empty\\file #texturesdi");
    BcTokeniser reader("Scripts/Shaders/Wood.shader");
    EXPECT_EQ(reader.currentDirectory(), BcString("scripts/shaders"));
    EXPECT_EQ(readLines(reader),
              (Lines{"map Resources/Textures/wood.tga", "Resources/Texturesx Resources/Textures",
                     "use scripts/shaders/a.tga", "file #texturesdi"}));
    removeDirectoryAlias("#TEXTURESDIR");
    EXPECT_EQ(linesOf("#texturesdir"), (Lines{"Resources/Textures"}));
    removeDirectoryAlias("#texturesdir");
    removeDirectoryAlias("#empty");
    // A file of the working folder has an empty current directory: either separator after
    // "#currentdir" goes with it, so the path stays relative.
    EXPECT_EQ(linesOf("#texturesdir\n#currentdir\\name\n#currentdir/name"),
              (Lines{"#texturesdir", "name", "name"}));
    m_dir.write("inc.txt", "beside");
    EXPECT_EQ(linesOf("#include #currentdir/inc.txt"), (Lines{"beside"}));

    const BcString imposed("given/dir");
    m_dir.write("x.txt", "#currentdir/y");
    BcTokeniser given("x.txt", false, &imposed);
    EXPECT_EQ(given.token(0), BcString("given/dir/y"));
}

TEST_F(BcTokeniserTest, IncludesDeliverTheIncludedLinesInPlace)
{
    m_dir.write("Scripts/Inc.TXT", "in1\n\nin2 0.5\n#alias local gone");
    m_dir.write("main.txt", "#alias outer seen\nbefore\n#include scripts\\inc.txt\n"
                            "#include #currentdir\\scripts\\inc.txt\nouter local after\n"
                            "#include a b\n#include missing.txt\nend");
    BcTokeniser reader("main.txt");
    Lines lines;
    while (!reader.atEnd())
    {
        std::string line;
        for (uint32_t i = 0; i < reader.tokenCount(); ++i)
        {
            if (i > 0)
                line += ' ';
            line += reader.token(i).c_str();
        }
        lines.push_back(line);
        if (line == "in2 0.5" && !reader.hasError())
        {
            EXPECT_EQ(reader.lineNumber(), 3u);
            reader.setError("bad value");
        }
        reader.nextLine();
    }
    EXPECT_EQ(lines, (Lines{"before", "in1", "in2 0.5", "in1", "in2 0.5", "seen local after",
                            "#include a b", "", "end"}));
    EXPECT_EQ(reader.firstError().text(), BcString("main.txt\n\nin2 0.5 \nLine 3\nbad value"));
}

// The error text keeps its own lines for the log; what it quotes from the file (or from the
// message and the contexts) cannot add one.
TEST_F(BcTokeniserTest, AnErrorTextEscapesWhatItQuotes)
{
    m_dir.write("bad.txt", "map \x1b[31mred\x01\nnext");
    BcTokeniser reader("bad.txt");
    reader.setError("unknown word\nhere");
    const BcString expected("bad.txt\n\nmap \\x1B[31mred\\x01 \nLine 1\nunknown word\\nhere");
    EXPECT_EQ(reader.firstError().text(), expected);
    pushErrorContext("fire\r\n.ps");
    EXPECT_EQ(lastErrorText().text(),
              expected.concatCString(" (Most recent context info: fire\\r\\n.ps)"));
    popErrorContext();
}

TEST_F(BcTokeniserTest, IncludeImposeCurrentDirPassesTheIncludersDirectory)
{
    m_dir.write("Levels/Bar/inner.txt", "#currentdir/a.tga");
    m_dir.write("Levels/Bar/outer.txt", "#include_impose_current_dir #currentdir/inner.txt\n"
                                        "#include #currentdir/inner.txt");
    m_dir.write("Other/top.txt", "#include_impose_current_dir levels/bar/inner.txt");
    EXPECT_EQ(linesOf("#include levels/bar/outer.txt"),
              (Lines{"levels/bar/a.tga", "levels/bar/a.tga"}));
    EXPECT_EQ(linesOf("#include other/top.txt"), (Lines{"other/a.tga"}));
}

TEST_F(BcTokeniserTest, FilesThatIncludeThemselvesStopWithAnError)
{
    m_dir.write("self.txt", "#include self.txt\nx");
    m_dir.write("a.txt", "#include b.txt\nfrom a");
    m_dir.write("b.txt", "#include A.TXT\nfrom b");
    const struct
    {
        const char* name;
        const char* last;
    } cases[] = {{"self.txt", "x"}, {"a.txt", "from a"}};
    for (const auto& c : cases)
    {
        const char* name = c.name;
        testing::internal::CaptureStdout();
        BcTokeniser reader(name);
        const Lines lines = readLines(reader);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_EQ(lines.size(), BcTokeniser::maxIncludeDepth + 1) << name;
        EXPECT_EQ(lines.front(), "");
        EXPECT_EQ(lines.back(), c.last);
        EXPECT_NE(printed.find("includes nest too deep"), std::string::npos) << printed;
    }
}

TEST_F(BcTokeniserTest, GlobalAliasesComeFromTheAliasFile)
{
    m_dir.write("configure/aliases.cfg",
                "#alias red 1 0 0\n#alias crimson red\nan ordinary line\n#include more.cfg");
    m_dir.write("more.cfg", "#alias hidden nothing");
    EXPECT_EQ(linesOf("colour crimson\nhidden"), (Lines{"colour 1 0 0", "hidden"}));
    EXPECT_EQ(linesOf("#alias red blue\nred"), (Lines{"blue"}));
    // Read once: a change to the file is not seen in the same run.
    m_dir.write("configure/aliases.cfg", "#alias red green");
    EXPECT_EQ(linesOf("red"), (Lines{"1 0 0"}));
    EXPECT_EQ(globalAliasTable().size(), 2u);
}

TEST_F(BcTokeniserTest, TokenPastTheEndIsEmpty)
{
    m_dir.write("script.txt", "one two");
    BcTokeniser reader("script.txt");
    BcString out("stale");
    reader.token(2, out);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(reader.token(1000).isEmpty());
    BcString text;
    reader.lineText(text);
    EXPECT_EQ(text, BcString("one two "));
}

TEST_F(BcTokeniserTest, MissingFilesAndOverlongLines)
{
    BcTokeniser missing("no/such.txt");
    EXPECT_TRUE(missing.atEnd());
    EXPECT_EQ(missing.tokenCount(), 0u);

    const std::string longLine(BcTokeniser::maxLineLength + 100, 'a');
    testing::internal::CaptureStdout();
    const Lines lines = linesOf(longLine + " tail\nnext");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines, (Lines{std::string(BcTokeniser::maxLineLength, 'a'),
                            std::string(100, 'a') + " tail", "next"}));
    EXPECT_NE(printed.find("longer than 4096 characters"), std::string::npos) << printed;
}

// A file read again, as "Game.ini" is by each of its readers, reports its overlong lines once:
// every reading still gets all its lines. Another file, or a later line of the same file, is
// reported on its own.
TEST_F(BcTokeniserTest, AnOverlongLineIsReportedOnceHoweverOftenItsFileIsRead)
{
    const std::string longLine(BcTokeniser::maxLineLength + 100, 'a');
    const auto reports = [](const std::string& printed, const std::string& what)
    {
        size_t count = 0;
        for (size_t at = printed.find(what); at != std::string::npos;
             at = printed.find(what, at + 1))
            ++count;
        return count;
    };
    m_dir.write("settings.ini", "Width 640\n" + longLine + "\nHeight 480\n");
    m_dir.write("other.ini", longLine + "\n");
    testing::internal::CaptureStdout();
    for (int reading = 0; reading < 3; ++reading)
    {
        BcTokeniser reader("settings.ini");
        EXPECT_EQ(readLines(reader).size(), 4u) << reading;
    }
    {
        BcTokeniser reader("other.ini");
        EXPECT_EQ(readLines(reader).size(), 2u);
    }
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(reports(printed, "\"settings.ini\" line 2 is longer than 4096 characters"), 1u)
        << printed;
    EXPECT_EQ(reports(printed, "\"other.ini\" line 1 is longer than 4096 characters"), 1u)
        << printed;

    // The same file grown by an overlong line further on.
    m_dir.write("settings.ini", "Width 640\n" + longLine + "\nHeight 480\n" + longLine + "\n");
    testing::internal::CaptureStdout();
    for (int reading = 0; reading < 2; ++reading)
    {
        BcTokeniser reader("settings.ini");
        readLines(reader);
    }
    printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(reports(printed, "line 2 is longer"), 0u) << printed;
    EXPECT_EQ(reports(printed, "\"settings.ini\" line "), 1u) << printed;
    EXPECT_EQ(reports(printed, "is longer than 4096 characters"), 1u) << printed;
}

// A line longer than the buffer is reported once, with its own number, however many pieces
// it is read in and however often its file is read (as "Game.ini" is, by three readers); the
// lines after it keep their numbers. A line that exactly fills the buffer is not overlong.
TEST_F(BcTokeniserTest, AnOverlongLineIsReportedOnceWithItsOwnNumber)
{
    const uint32_t full = BcTokeniser::maxLineLength;
    std::string shortLines;
    for (int i = 0; i < 115; ++i)
        shortLines += "key " + std::to_string(i) + "\n";
    const struct
    {
        const char* name;
        std::string text;
        const char* report; // "" when nothing is reported
        uint32_t lastLine;  // the number of the line holding "last"
    } cases[] = {
        {"first line of 10,000", std::string(10000, 'a') + "\nlast\n", "line 1 ", 2},
        {"line 116 of 5,000", shortLines + std::string(5000, 'b') + "\nlast\n", "line 116 ", 117},
        {"one past the buffer", "x\n" + std::string(full + 1, 'c') + "\nlast\n", "line 2 ", 3},
        {"three buffers whole", std::string(3 * full, 'd') + "\nlast", "line 1 ", 2},
        {"exactly the buffer", std::string(full, 'e') + "\nlast\n", "", 2},
        {"exactly the buffer, at the end", "last " + std::string(full - 5, 'f'), "", 1},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = "case" + std::to_string(index++) + ".ini";
        m_dir.write(name, c.text);
        testing::internal::CaptureStdout();
        for (int reading = 0; reading < 3; ++reading)
        {
            BcTokeniser reader(name.c_str());
            uint32_t lastLine = 0;
            for (; !reader.atEnd(); reader.nextLine())
                if (reader.token(0) == BcString("last"))
                    lastLine = reader.lineNumber();
            EXPECT_EQ(lastLine, c.lastLine) << reading;
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        size_t reports = 0;
        for (size_t at = printed.find("longer than"); at != std::string::npos;
             at = printed.find("longer than", at + 1))
            ++reports;
        const std::string expected = std::string("\"") + name + "\" " + c.report + "is longer";
        EXPECT_EQ(reports, *c.report ? 1u : 0u) << printed;
        if (*c.report)
        {
            EXPECT_NE(printed.find(expected), std::string::npos) << printed;
        }
    }
}

TEST(BcTokeniserErrors, ContextTrailAndLastErrorText)
{
    EXPECT_EQ(errorContextTrail(), BcString("none available"));
    pushErrorContext("Particles/fire.ps");
    pushErrorContext("emitter");
    EXPECT_EQ(errorContextTrail(), BcString("Particles/fire.ps->emitter"));
    const BcString text = lastErrorText().text();
    EXPECT_NE(
        std::string(text.c_str()).find(" (Most recent context info: Particles/fire.ps->emitter)"),
        std::string::npos);
    popErrorContext();
    popErrorContext();
    popErrorContext();
    EXPECT_EQ(errorContextTrail(), BcString("none available"));
}

TEST(BcTokeniserErrors, UniqueNamesCountUp)
{
    char* first = makeUniqueName();
    char* second = makeUniqueName();
    EXPECT_EQ(std::strlen(first), 8u);
    EXPECT_EQ(std::stoul(second, nullptr, 16), std::stoul(first, nullptr, 16) + 1);
    delete[] first;
    delete[] second;
}

} // namespace
