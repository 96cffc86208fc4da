/*
 * Checks a text class by its visible results: which buffer a string sits on, how much room it
 * reserves and what its operations give at their limits. Buffer checks compare c_str() addresses,
 * and the expected capacities are the length plus ten, except for empty strings on the shared
 * buffer, which report 0. Several tests run a table of cases through one loop and print the input
 * on failure, so covering another input takes one more row.
 */
#include "base/BcString.h"
#include "base/BcMemoryStream.h"

#include <gtest/gtest.h>

#include <clocale>

#include <set>
#include <string>
#include <vector>

namespace
{

// Converts to std::string so that a whole result list can be compared with a literal list in one
// expectation.
std::vector<std::string> texts(const std::vector<BcString>& strings)
{
    std::vector<std::string> out;
    for (const BcString& s : strings)
        out.emplace_back(s.c_str());
    return out;
}

TEST(BcString, EmptyFormsShareOneBuffer)
{
    BcString fresh;
    BcString cleared("abc");
    cleared.clear();
    BcString fromEmpty("");
    BcString fromNull(nullptr);
    for (const BcString* s : {&fresh, &cleared, &fromEmpty, &fromNull})
    {
        EXPECT_EQ(s->length(), 0u);
        EXPECT_EQ(s->capacity(), 0u);
        EXPECT_EQ(s->c_str(), fresh.c_str());
        EXPECT_TRUE(s->isOnSharedBuffer());
    }
}

TEST(BcString, CapacityFollowsTheTenSpareRule)
{
    BcString s("abc");
    // 3 characters plus 10 spare.
    EXPECT_EQ(s.capacity(), 13u);
    const char* before = s.c_str();
    // Ten more characters fill the 13 exactly, so the buffer must not move; the next one forces a
    // new buffer of 14 + 10 = 24.
    s.appendCString("defghijklm");
    EXPECT_EQ(s.c_str(), before);
    EXPECT_EQ(s.length(), 13u);
    s.appendChar('n');
    EXPECT_NE(s.c_str(), before);
    EXPECT_EQ(s.capacity(), 24u);
    EXPECT_STREQ(s.c_str(), "abcdefghijklmn");

    const BcString both = BcString().concat(BcString());
    // Joining two empty strings still makes a buffer of its own, with room for 0 + 10, unlike the
    // empty forms tested above.
    EXPECT_FALSE(both.isOnSharedBuffer());
    EXPECT_EQ(both.capacity(), 10u);
    EXPECT_EQ(both.length(), 0u);
}

TEST(BcString, SelfAssignmentAndSelfAppendKeepTheText)
{
    BcString s("keep");
    // The source lies inside the string's own buffer, so releasing or overwriting that buffer
    // before the copy would lose the text.
    s.assign(s.c_str());
    s = s;
    EXPECT_STREQ(s.c_str(), "keep");
    s.append(s);
    EXPECT_STREQ(s.c_str(), "keepkeep");
}

TEST(BcString, Substring)
{
    const BcString s("abcdef");
    // Both positions are inclusive, which is why (0, 0) gives "a". An end past the text is cut to
    // the last character, and a start past the text or after the end gives an empty string.
    EXPECT_STREQ(s.substring(2, 100).c_str(), "cdef");
    EXPECT_STREQ(s.substring(3, 2).c_str(), "");
    EXPECT_STREQ(s.substring(6, 9).c_str(), "");
    EXPECT_STREQ(s.substring(0, 0).c_str(), "a");
    EXPECT_STREQ(BcString().substring(0, 3).c_str(), "");
}

TEST(BcString, SplittersSkipEmptyPieces)
{
    std::vector<BcString> words;
    BcString("  a  bb\tc ").splitWords(words);
    EXPECT_EQ(texts(words), (std::vector<std::string>{"a", "bb", "c"}));
    // The vector is deliberately not cleared: splitting appends, so the three words from before
    // stay in front of "x" and "y".
    BcString(",x,,y,").split(words, ',');
    EXPECT_EQ(texts(words), (std::vector<std::string>{"a", "bb", "c", "x", "y"}));
}

TEST(BcString, SplitPathParts)
{
    struct Case
    {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // The extension keeps its dot, and a dot inside a directory does not start one, as "a/b.c/d"
    // shows. The separator that ends the directory comes out as a backslash, while earlier ones
    // keep their form.
    const Case cases[] = {
        {"X:data/textures\\wood.tga", "X:", "data/textures\\", "wood", ".tga"},
        {"a/b.c/d", "", "a/b.c\\", "d", ""},
        {"dir/name", "", "dir\\", "name", ""},
        {"plain", "", "", "plain", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        BcString drive, directory, name, extension;
        BcString(c.path).splitPath(drive, directory, name, extension);
        EXPECT_STREQ(drive.c_str(), c.drive) << c.path;
        EXPECT_STREQ(directory.c_str(), c.directory) << c.path;
        EXPECT_STREQ(name.c_str(), c.name) << c.path;
        EXPECT_STREQ(extension.c_str(), c.extension) << c.path;
    }
    // The string is a temporary that is gone after this statement, so the parts must be kept
    // outside it for the lastPath functions to return.
    BcString("Scripts\\a.cfg").splitToLastPath();
    EXPECT_STREQ(lastPathDirectory().c_str(), "Scripts\\");
    EXPECT_STREQ(lastPathName().c_str(), "a");
    EXPECT_STREQ(lastPathExtension().c_str(), ".cfg");
}

TEST(BcString, NumberClassification)
{
    struct Case
    {
        const char* text;
        bool isNumber;
        bool isSignedInteger;
        bool isInteger;
    };
    // A number is an optional minus, digits and at most one point; a point alone is enough, but a
    // minus alone is not. Exponents are refused. Empty text counts as an integer though not as a
    // number, so callers that need a digit must test for emptiness themselves.
    const Case cases[] = {
        {"12.5", true, false, false}, {"-3", true, true, false},    {".5", true, false, false},
        {".", true, false, false},    {"-.", true, false, false},   {"1.2.3", false, false, false},
        {"-", false, false, false},   {"1e5", false, false, false}, {"", false, false, true},
        {"-12", true, true, false},   {"42", true, true, true},
    };
    for (const Case& c : cases)
    {
        const BcString s(c.text);
        EXPECT_EQ(s.isNumber(), c.isNumber) << c.text;
        EXPECT_EQ(s.isSignedInteger(), c.isSignedInteger) << c.text;
        EXPECT_EQ(s.isInteger(), c.isInteger) << c.text;
    }
}

TEST(BcString, NumbersReadWithAPointWhateverTheLocale)
{
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text that the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // A locale with a decimal comma, where one is installed.
    const bool switched =
        setlocale(LC_NUMERIC, "de_DE.UTF-8") || setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    // Under a decimal comma, a conversion that follows the locale would stop at the point and give
    // 12.
    EXPECT_DOUBLE_EQ(BcString("12.5").toFloat(), 12.5);
    EXPECT_DOUBLE_EQ(BcString("-0.25").toFloat(), -0.25);
    EXPECT_EQ(BcString("7").toInt(), 7);
    // The locale belongs to the whole process, so leaving it switched would affect the tests that
    // run afterwards.
    setlocale(LC_NUMERIC, saved.c_str());
    if (!switched)
        GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in the C locale only";
}

TEST(BcString, ComparisonsAndCase)
{
    EXPECT_TRUE(BcString("Shader").equalsNoCase(BcString("sHADER")));
    // A text that is only the beginning of the other must not count as equal.
    EXPECT_FALSE(BcString("Shade").equalsNoCase(BcString("Shader")));
    EXPECT_EQ(BcString("abc").compareNoCase("ABC"), 0);
    EXPECT_NE(BcString("abc").compareNoCase("abd"), 0);
    EXPECT_TRUE(BcString("abc") == "abc");
    EXPECT_TRUE(BcString("abc") != "ab");
    EXPECT_STREQ(BcString("MiXeD").lowerCased().c_str(), "mixed");

    BcString latin("caf\xe9 espa\xf1ol");
    upperCaseLatin1(latin);
    // 0xE9 loses 0x20 and becomes 0xC9, while 0xF1 is not among the converted bytes and stays.
    EXPECT_STREQ(latin.c_str(), "CAF\xc9 ESPA\xf1OL");
    // Bytes above 0x7F must not upset lower-casing.
    EXPECT_STREQ(BcString("\xc9X").lowerCased().c_str(), "\xc9x");
}

TEST(BcString, UpperCasingCoversEveryByte)
{
    // 'a' ... 'z' and these sixteen Latin-1 small letters lose 0x20; every other byte stays.
    const std::set<int> latin1 = {0xE0, 0xE1, 0xE2, 0xE4, 0xE7, 0xE8, 0xE9, 0xEA,
                                  0xEC, 0xED, 0xEE, 0xEF, 0xF3, 0xF6, 0xFA, 0xFC};
    std::string all;
    // Starts at 1 because a zero byte would end the C string; byte b therefore sits at index b -
    // 1.
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    BcString text(all.c_str());
    const BcString copy = text.upperCased();
    upperCaseLatin1(text);
    // Stops the test here on a wrong length, since the loop below indexes all 255 positions.
    ASSERT_EQ(text.length(), 255u);
    for (int byte = 1; byte < 256; ++byte)
    {
        const bool upper = (byte >= 'a' && byte <= 'z') || latin1.count(byte) != 0;
        const int expected = upper ? byte - 0x20 : byte;
        // The cast keeps bytes above 0x7F from comparing as negative numbers where char is signed.
        EXPECT_EQ(static_cast<unsigned char>(text.at(byte - 1)), expected) << byte;
        EXPECT_EQ(static_cast<unsigned char>(copy.at(byte - 1)), expected) << byte;
    }
}

TEST(BcString, TrimEnd)
{
    BcString spaces("   ");
    spaces.trimEnd();
    EXPECT_TRUE(spaces.isOnSharedBuffer());
    BcString word("word \t\r\n");
    word.trimEnd();
    EXPECT_STREQ(word.c_str(), "word");
    // The eight characters started with room for 18; trimming leaves 4 + 10, so the capacity
    // follows the shortened text.
    EXPECT_EQ(word.capacity(), 14u);
}

TEST(BcString, FormatGrowsToFit)
{
    BcString s;
    s.format("%s/%d", "dir", 7);
    EXPECT_STREQ(s.c_str(), "dir/7");
    // Makes a result of 3000 + 4 characters, far longer than the previous one.
    const std::string longPath(3000, 'p');
    s.format("%s.tga", longPath.c_str());
    EXPECT_EQ(s.length(), 3004u);
}

TEST(BcString, HashString)
{
    EXPECT_EQ(hashString(BcString("")), 0u);
    EXPECT_EQ(hashString(BcString("a")), 0x61u);
    // Each character is shifted and then XORed in: 0x61 ^ 0xC40 = 0xC21.
    EXPECT_EQ(hashString(BcString("ab")), 0x61u ^ (0x62u << 5));
    // Shifts run 0, 5, 10, 15, 20, then wrap to 1.
    EXPECT_EQ(hashString(BcString("aaaaaa")),
              0x61u ^ (0x61u << 5) ^ (0x61u << 10) ^ (0x61u << 15) ^ (0x61u << 20) ^ (0x61u << 1));
    // A high byte is widened as a signed value.
    EXPECT_EQ(hashString(BcString("\xff")), 0xFFFFFFFFu);
}

TEST(BcString, StreamRoundTripAndBytes)
{
    BcMemoryStream out;
    BcString("abc").write(out);
    BcString().write(out);
    // The length comes first as four bytes, lowest first, then the characters without a
    // terminating zero. An empty string is just four zero bytes.
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0};
    EXPECT_EQ(out.bytes(), expected);

    BcMemoryStream in(out.bytes().data(), out.bytes().size());
    // The second string starts with text to show that reading replaces it, even with nothing.
    BcString first, second("old");
    first.read(in);
    second.read(in);
    EXPECT_STREQ(first.c_str(), "abc");
    EXPECT_EQ(second.length(), 0u);
    // An empty string that was read has its own buffer, so emptiness must be judged by length and
    // not by the shared buffer.
    EXPECT_FALSE(second.isOnSharedBuffer());
    EXPECT_FALSE(in.failed());
}

TEST(BcString, ReadRejectsLengthsBeyondTheData)
{
    // In the first row the length is 0xFFFFFFF5, and adding 11 gives 0 in 32 bits, so the length
    // has to be checked before any size is computed from it. Each row must both mark the stream as
    // failed and leave the string empty instead of keeping "old".
    const struct
    {
        std::vector<uint8_t> bytes;
    } cases[] = {
        {{0xF5, 0xFF, 0xFF, 0xFF}}, // would wrap n + 11
        {{10, 0, 0, 0, 'a', 'b'}},  // longer than what is left
        {{1, 0}},                   // truncated length
    };
    for (const auto& c : cases)
    {
        BcMemoryStream in(c.bytes.data(), c.bytes.size());
        BcString s("old");
        s.read(in);
        EXPECT_TRUE(in.failed());
        EXPECT_EQ(s.length(), 0u);
    }
}

} // namespace
