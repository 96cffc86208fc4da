/*
 * Checks BcLogText, which formats like printf but escapes control characters in inserted text. The
 * first tests compare plain conversions with snprintf and then cover escaping and %n. The rest
 * deal with size: formatInto simply cuts at the buffer's end, copyInto shortens inserted texts to
 * save the format's own words, and a BcLogText itself grows. Both buffer functions return the
 * uncut length, as snprintf does, so a result at or above the buffer size means that text was
 * lost.
 */
#include "base/BcLogText.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

std::string logText(const BcLogText& text)
{
    // Built from the length and not up to the first null, so a stray null inside the text would
    // show up in a comparison.
    return std::string(text.c_str(), text.length());
}

// Text without control characters comes out as snprintf writes it.
#define EXPECT_FORMATS_AS_SNPRINTF(...)                                                            \
    do                                                                                             \
    {                                                                                              \
        char expected[512];                                                                        \
        std::snprintf(expected, sizeof expected, __VA_ARGS__);                                     \
        EXPECT_EQ(logText(BcLogText().format(__VA_ARGS__)), expected) << #__VA_ARGS__;             \
    } while (0)

TEST(BcLogText, ConversionsFormatAsPrintfDoes)
{
    int value = 42;
    EXPECT_FORMATS_AS_SNPRINTF("%d|%5d|%-5d|%05d|%+d|% d|%i", 42, -42, 42, -42, 42, 42, -7);
    EXPECT_FORMATS_AS_SNPRINTF("%u %o %x %X %#x %#o %8.3x", 4000000000u, 8u, 255u, 255u, 255u, 8u,
                               10u);
    EXPECT_FORMATS_AS_SNPRINTF("%hd %hhu %hx", static_cast<short>(-3),
                               static_cast<unsigned char>(200), static_cast<unsigned short>(65535));
    // The shift by 40 needs an unsigned long of 64 bits.
    EXPECT_FORMATS_AS_SNPRINTF("%ld %lu %lld %llu", -1L, 1UL << 40, -(1LL << 50), ~0ULL);
    EXPECT_FORMATS_AS_SNPRINTF("%zu %zd %jd %ju %td", static_cast<std::size_t>(77),
                               static_cast<std::ptrdiff_t>(-5), static_cast<intmax_t>(-9),
                               static_cast<uintmax_t>(9), static_cast<std::ptrdiff_t>(-3));
    EXPECT_FORMATS_AS_SNPRINTF("%f %.3f %10.2f|%-10.2f| %e %E %g %G %a", 3.14159, 2.5, -1.25, 1.5,
                               12345.678, 0.0001, 1e-10, 1e20, 1.0);
    EXPECT_FORMATS_AS_SNPRINTF("%Lf %.1Lf", 1.5L, 2.25L);
    EXPECT_FORMATS_AS_SNPRINTF("%c%c|%3c|%-3c|", 'a', 'Z', 'b', 'c');
    // A precision of .0 and a bare dot both mean zero characters, so "none" does not appear.
    EXPECT_FORMATS_AS_SNPRINTF("%s|%10s|%-10s|%.2s|%10.2s|%.0s|%.s", "text", "right", "left", "cut",
                               "both", "none", "none");
    // Widths and precisions come from the arguments here. A negative width means left-aligned, so
    // -6 pads 3 on the right to six characters; a negative precision counts as not given, so "all"
    // is printed whole.
    EXPECT_FORMATS_AS_SNPRINTF("%*d|%-*d|%*d|%.*f|%.*s|%.*s|%*.*s", 6, 1, 6, 2, -6, 3, 2, 1.234, 3,
                               "abcdef", -1, "all", 8, 2, "ab cd");
    // The apostrophe asks for the locale's digit grouping, so the expected text comes from
    // snprintf under the same locale.
    EXPECT_FORMATS_AS_SNPRINTF("100%% sure, %d%%, %'d", 99, 1234567);
    EXPECT_FORMATS_AS_SNPRINTF("%p", static_cast<void*>(&value));
    // Letters beyond ASCII (names of the game's languages) are no control characters.
    EXPECT_FORMATS_AS_SNPRINTF("%s", "Caf\xC3\xA9 M\xFCller");
}

TEST(BcLogText, InsertedTextHasItsControlCharactersEscaped)
{
    const char* volatile none = nullptr; // not known to the compiler's format checks
    // Width and precision count characters before escaping: a line feed in "%4s" gets three spaces
    // although its escape takes two places, and "%.1s" of two line feeds keeps one whole escape.
    // The first literal is split because a hex escape swallows following hex digits, and e and f
    // are such digits.
    const struct
    {
        BcLogText text;
        const char* written;
    } cases[] = {
        {BcLogText().format("%s", "a\nb\rc\td\x01"
                                  "e\x1f"
                                  "f\x7f"),
         "a\\nb\\rc\\td\\x01e\\x1Ff\\x7F"},
        {BcLogText().format("%c%c%c", 'x', '\n', '\0'), "x\\n\\x00"},
        {BcLogText().format("[%4s][%-4s]", "\n", "\t"), "[   \\n][\\t   ]"},
        {BcLogText().format("[%.1s]", "\n\n"), "[\\n]"},
        {BcLogText().format("%s", none), "(null)"},
        // The format's own control characters stand.
        {BcLogText().format("one\n\ttwo %s\r\n", "x\ny"), "one\n\ttwo x\\ny\r\n"},
        // Numbers hold none.
        {BcLogText().format("%d\n%u", -1, 2u), "-1\n2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logText(c.text), c.written) << c.written;
}

TEST(BcLogText, NWritesNothing)
{
    int written = 7;
    // The pointer for %n must still be taken from the arguments, or %s would read it in place of
    // "c"; the integer behind it keeps its 7.
    EXPECT_EQ(logText(BcLogText().format("ab%n|%s", &written, "c")), "ab|c");
    EXPECT_EQ(written, 7);
}

// Calls formatInto with the arguments.
std::size_t formatInto(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
std::size_t formatInto(char* buffer, std::size_t size, const char* format, ...)
{
    // The member takes a va_list, so this wrapper is needed to pass it plain arguments.
    va_list args;
    va_start(args, format);
    const std::size_t length = BcLogText::formatInto(buffer, size, format, args);
    va_end(args);
    return length;
}

TEST(BcLogText, FormatIntoCutsAndTellsTheWholeLength)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(formatInto(buffer, sizeof buffer, "abc%sj", "defghi"), 10u);
    // Of the ten characters abcdefghij, seven fit beside the terminating null.
    EXPECT_STREQ(buffer, "abcdefg");
    // An escape cut at the end is cut as any text is.
    EXPECT_EQ(formatInto(buffer, 4, "%s", "\n\n"), 4u);
    // Three characters fit, which is one whole escape and the backslash of the second. copyInto,
    // by contrast, does not split escapes.
    EXPECT_STREQ(buffer, "\\n\\");
    // No room at all: nothing is written.
    buffer[0] = '#';
    EXPECT_EQ(formatInto(buffer, 0, "%d", 12345), 5u);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(formatInto(buffer, 1, "%d", 12345), 5u);
    // A size of 1 has room for the terminating null alone.
    EXPECT_STREQ(buffer, "");
}

// A text too long for a buffer keeps its formats' own words and cuts the texts their
// conversions inserted, the longest first, marked with "..."; never inside an escape the
// writer made nor inside a UTF-8 character. When the own words alone do not fit, the end is
// cut. The whole length is returned either way.
TEST(BcLogText, CopyIntoCutsTheInsertedTextsAndKeepsTheOwnWords)
{
    // The size includes the terminating null. "abc%sxyz" with size 12 leaves 11 characters; the
    // format's words take 6, so the inserted text gets 5: "01" and the dots. With two long texts
    // and size 17, 16 less the two bars is 14, so each gets 7: four characters and the dots. Where
    // an escape would be split, the spare place stays unused: size 9 leaves three characters
    // before the dots, but only one two-character escape goes in. A number counts as the format's
    // own words and is not shortened ahead of inserted text.
    const struct
    {
        const char* name;
        BcLogText text;
        std::size_t size;
        const char* expected;
    } cases[] = {
        {"fits", BcLogText().format("abc%sxyz", "0123"), 11, "abc0123xyz"},
        {"one inserted text cut", BcLogText().format("abc%sxyz", "0123456789"), 12, "abc01...xyz"},
        {"the longer one cut first", BcLogText().format("%s|%s|", "ab", "0123456789"), 12,
         "ab|0123...|"},
        {"both cut to one length", BcLogText().format("%s|%s|", "abcdefghij", "0123456789"), 17,
         "abcd...|0123...|"},
        {"an escape kept whole", BcLogText().format("x%sy", "\n\n\n\n\n\n"), 10, "x\\n\\n...y"},
        {"an escape not split", BcLogText().format("x%sy", "\n\n\n\n\n\n"), 9, "x\\n...y"},
        {"a hex escape not split", BcLogText().format("%s.", "\x01\x01"), 8, "...."},
        {"a hex escape kept whole", BcLogText().format("%s.", "\x01\x01"), 9, "\\x01...."},
        {"a character kept whole", BcLogText().format("%s!", "\xC3\xA9\xC3\xA9\xC3\xA9"), 7,
         "\xC3\xA9...!"},
        {"a character not split", BcLogText().format("%s!", "\xC3\xA9\xC3\xA9\xC3\xA9"), 6, "...!"},
        {"composed texts keep their own words",
         BcLogText()
             .format("%s: Shader Error; ", "shaders/a.shader")
             .append(BcLogText().format("%s\n%s\nLine %d\n%s", "shaders/a.shader",
                                        "map 0123456789abcdefghij", 7, "not a layer word"))
             .appendFormat("\n"),
         94,
         "shaders/a.shader: Shader Error; shaders/a.shader\nmap 0123456789ab...\nLine 7\nnot a "
         "layer word\n"},
        {"numbers are the format's own", BcLogText().format("%d:%s", 123456, "abcdef"), 11,
         "123456:..."},
        {"the own words alone too long: the end cut", BcLogText().format("%s long own words", "ab"),
         10, "ab long o"},
        {"nothing inserted: the end cut", BcLogText().format("long own words"), 5, "long"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Four guard characters beyond the stated size show any write past the end.
        std::string buffer(c.size + 4, '#');
        EXPECT_EQ(c.text.copyInto(buffer.data(), c.size), c.text.length());
        // The string keeps its filler after the null, so only the part before it is compared. If
        // no null was written, find returns npos and the next check fails.
        EXPECT_EQ(buffer.substr(0, buffer.find('\0')), c.expected);
        EXPECT_LT(buffer.find('\0'), c.size);
        EXPECT_EQ(buffer.substr(c.size), "####");
    }
    // No room at all: nothing is written.
    char none = '#';
    EXPECT_EQ(BcLogText().format("%s", "abc").copyInto(&none, 0), 3u);
    EXPECT_EQ(none, '#');
}

TEST(BcLogText, TextsGrowToFitAndComposeWithTheirLines)
{
    const std::string name(5000, 'n');
    const std::string breaks(3000, '\n');
    EXPECT_EQ(BcLogText().format("%s", name.c_str()).length(), 5000u);
    // Each line feed becomes two characters, so 3000 of them need 6000.
    EXPECT_EQ(BcLogText().format("%s", breaks.c_str()).length(), 6000u);
    // A very wide field is held to a bound, not taken as asked.
    EXPECT_EQ(BcLogText().format("%*d", 1 << 30, 1).length(), 16384u);

    BcLogText error;
    error.format("%s\n\n%s\nLine %d\n%s", "shaders/a\n.shader", "map x ", 3, "bad\rword");
    BcLogText report;
    // Appending a composed text must not escape it again: the name's line feed is written as one
    // escape, and the line breaks from the first format stay real ones.
    report.format("%s: Shader Error; ", "shaders/a\n.shader").append(error).appendFormat("\n");
    EXPECT_EQ(logText(report), "shaders/a\\n.shader: Shader Error; shaders/a\\n.shader\n\n"
                               "map x \nLine 3\nbad\\rword\n");
    // format replaces, appendFormat appends.
    report.format("%d", 1).appendFormat("%d", 2).appendFormat("%s", "");
    // The earlier report is gone, and appending an empty text adds nothing.
    EXPECT_EQ(logText(report), "12");
    EXPECT_FALSE(report.isEmpty());
    EXPECT_TRUE(BcLogText().isEmpty());
}

} // namespace
