/*
 * Formats printf-style calls into log text, recording where each %s and %c insertion stands so
 * that an overlong text can be shortened inside those insertions. formatWithSpans walks the
 * format, parseConversion takes each conversion apart, and putConversion fetches the argument and
 * writes it through a LogTextWriter. The writer keeps counting past the end of its buffer, which
 * lets appendFormatted try a small buffer first and repeat with one of the right size. Spans are
 * offsets into m_text in text order, so the two must change together. copyInto depends on them,
 * with insertedLimit deciding how much of each insertion stays.
 */
#include "base/BcLogText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <type_traits>
#include <vector>

namespace
{

// Widths and precisions beyond this are taken as this: a log line is cut at 8 KB anyway.
constexpr int kLogFieldLimit = 16384;

// Writes into a caller's buffer, counting what did not fit; notes where each conversion's
// inserted text stands when given a list for it.
class LogTextWriter
{
public:
    // The buffer and the span list are borrowed and must outlive the writer.
    LogTextWriter(char* buffer, std::size_t size, std::vector<BcLogText::Span>* inserted = nullptr)
        : m_buffer(buffer), m_size(size), m_inserted(inserted)
    {
    }

    void put(char c)
    {
        // Adding 1 to the length, rather than subtracting it from the size, keeps a size of 0 from
        // wrapping. The last byte stays free for finish.
        if (m_length + 1 < m_size)
            m_buffer[m_length] = c;
        // Counted even when nothing was stored, so that finish can report how much room the whole
        // text needs.
        ++m_length;
    }

    void put(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
            put(text[i]);
    }

    // Inserted text: control characters written as escapes.
    void putEscaped(const char* text, std::size_t length)
    {
        // Spans measure the escaped form: a name holding one line feed takes two characters. An
        // empty insertion gets no span.
        const std::size_t start = m_length;
        putEscapes(text, length);
        if (m_inserted && m_length > start)
            m_inserted->push_back({start, m_length - start});
    }

    // Terminates the text and returns its whole length.
    std::size_t finish()
    {
        // With a size of 8, a text of 3 characters is terminated at index 3 and one of 20 at index
        // 7.
        if (m_size > 0)
            m_buffer[m_length < m_size ? m_length : m_size - 1] = 0;
        return m_length;
    }

private:
    void putEscapes(const char* text, std::size_t length)
    {
        static const char kHex[] = "0123456789ABCDEF";
        for (std::size_t i = 0; i < length; ++i)
        {
            // Unsigned, so that UTF-8 bytes from 0x80 up pass the test below unchanged instead of
            // counting as negative.
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != 0x7F)
            {
                put(static_cast<char>(c));
                continue;
            }
            put('\\');
            if (c == '\n')
                put('n');
            else if (c == '\r')
                put('r');
            else if (c == '\t')
                put('t');
            else
            {
                put('x');
                // Both digits are written even for small values (0x1B gives \x1B, 1 gives \x01),
                // because cutPoint takes this escape to be four characters long.
                put(kHex[c >> 4]);
                put(kHex[c & 15]);
            }
        }
    }

    char* m_buffer;
    std::size_t m_size;
    std::vector<BcLogText::Span>* m_inserted;
    std::size_t m_length = 0;
};

// One conversion of a format taken apart: "%-08.3lld" gives flags "-0", width 8,
// precision 3, length "ll" and the conversion 'd'.
struct LogConversion
{
    char flags[8] = {};
    int width = -1;
    int precision = -1;
    char length[3] = {};
    char conversion = 0;
};

int limitedField(int value)
{
    return value > kLogFieldLimit ? kLogFieldLimit : value;
}

// Reads a decimal field or '*' (an int argument); -1 when there is none.
int readField(const char*& p, va_list& args)
{
    if (*p == '*')
    {
        ++p;
        return va_arg(args, int);
    }
    if (*p < '0' || *p > '9')
        return -1;
    int value = 0;
    while (*p >= '0' && *p <= '9')
    {
        // Limited at each digit, so the value is at most 16384 before the next multiplication and
        // a long run of digits cannot overflow.
        value = limitedField(value * 10 + (*p - '0'));
        ++p;
    }
    return value;
}

// Parses the conversion after a '%' (consuming '*' arguments); false when the format ends
// or names no conversion.
bool parseConversion(const char*& p, va_list& args, LogConversion& out)
{
    std::size_t flagCount = 0;
    // strchr also finds the zero that ends its list, so the end of the format has to be tested
    // first.
    while (*p && std::strchr("-+ #0'", *p))
    {
        // Repeated flags are dropped. The six distinct ones fit the array with its terminator.
        if (flagCount + 1 < sizeof out.flags && !std::strchr(out.flags, *p))
            out.flags[flagCount++] = *p;
        ++p;
    }
    const bool starWidth = *p == '*';
    out.width = readField(p, args);
    if (starWidth && out.width < 0)
    {
        // A negative '*' width is a '-' flag and the positive width.
        if (!std::strchr(out.flags, '-') && flagCount + 1 < sizeof out.flags)
            out.flags[flagCount++] = '-';
        // A width argument of -5 becomes 5. The smallest int has no positive counterpart, so it
        // takes the limit directly.
        out.width = out.width == -2147483647 - 1 ? kLogFieldLimit : -out.width;
    }
    out.width = out.width < 0 ? -1 : limitedField(out.width);
    if (*p == '.')
    {
        ++p;
        out.precision = readField(p, args);
        // "." alone is precision 0; a negative '*' precision is none.
        if (out.precision == -1 && p[-1] == '.')
            out.precision = 0;
        out.precision = out.precision < 0 ? -1 : limitedField(out.precision);
    }
    std::size_t lengthCount = 0;
    while (*p && std::strchr("hlLqjzt", *p) && lengthCount + 1 < sizeof out.length)
        out.length[lengthCount++] = *p++;
    // On failure p rests on the character that did not fit, and the caller writes what was passed
    // over and resumes there. Arguments already read for '*' stay consumed.
    if (!*p || !std::strchr("diouxXcsfFeEgGaApn%", *p))
        return false;
    out.conversion = *p++;
    return true;
}

// The conversion as a format of its own, with the width and precision written out.
void conversionFormat(const LogConversion& c, char (&spec)[48])
{
    char width[16] = {};
    char precision[16] = {};
    if (c.width >= 0)
        std::snprintf(width, sizeof width, "%d", c.width);
    if (c.precision >= 0)
        std::snprintf(precision, sizeof precision, ".%d", c.precision);
    // "%-*d" with a width of 8 becomes "%-8d", so putValue can pass the value alone. The longest
    // result is 21 characters: the percent sign, six flags, five width digits, six for the
    // precision, two length letters and the conversion.
    std::snprintf(spec, sizeof spec, "%%%s%s%s%s%c", c.flags, width, precision, c.length,
                  c.conversion);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

// Formats one value with its own conversion format; inserted text is escaped.
template <typename Value>
void putValue(LogTextWriter& out, const char* spec, Value value, bool inserted)
{
    char small[256];
    // The count leaves out the terminator, so a result of exactly 256 already needs the larger
    // buffer. "%300d" returns 300 and is formatted again into 301 bytes.
    const int needed = std::snprintf(small, sizeof small, spec, value);
    if (needed < 0)
        return;
    const char* text = small;
    std::vector<char> large;
    if (static_cast<std::size_t>(needed) >= sizeof small)
    {
        large.resize(static_cast<std::size_t>(needed) + 1);
        std::snprintf(large.data(), large.size(), spec, value);
        text = large.data();
    }
    // Escaping follows the width and precision: "%4s" of a single line feed gives three spaces and
    // \n, five characters in all. The padding belongs to the span too.
    if (inserted)
        out.putEscaped(text, static_cast<std::size_t>(needed));
    else
        out.put(text, static_cast<std::size_t>(needed));
}

#pragma GCC diagnostic pop

bool lengthIs(const LogConversion& c, const char* length)
{
    return std::strcmp(c.length, length) == 0;
}

// Each branch has to read the type the argument was passed as, or this value and those after it
// would be misread. Numbers are not marked as inserted, so insertedLimit counts them with the
// format's own words.
void putSigned(LogTextWriter& out, const char* spec, const LogConversion& c, va_list& args)
{
    if (lengthIs(c, "l"))
        putValue(out, spec, va_arg(args, long), false);
    else if (lengthIs(c, "ll") || lengthIs(c, "q"))
        putValue(out, spec, va_arg(args, long long), false);
    else if (lengthIs(c, "z"))
        putValue(out, spec, va_arg(args, std::make_signed_t<std::size_t>), false);
    else if (lengthIs(c, "j"))
        putValue(out, spec, va_arg(args, intmax_t), false);
    else if (lengthIs(c, "t"))
        putValue(out, spec, va_arg(args, ptrdiff_t), false);
    else
        putValue(out, spec, va_arg(args, int), false); // none, "h" and "hh" arrive as int
}

void putUnsigned(LogTextWriter& out, const char* spec, const LogConversion& c, va_list& args)
{
    if (lengthIs(c, "l"))
        putValue(out, spec, va_arg(args, unsigned long), false);
    else if (lengthIs(c, "ll") || lengthIs(c, "q"))
        putValue(out, spec, va_arg(args, unsigned long long), false);
    else if (lengthIs(c, "z"))
        putValue(out, spec, va_arg(args, std::size_t), false);
    else if (lengthIs(c, "j"))
        putValue(out, spec, va_arg(args, uintmax_t), false);
    else if (lengthIs(c, "t"))
        putValue(out, spec, va_arg(args, std::make_unsigned_t<ptrdiff_t>), false);
    else
        putValue(out, spec, va_arg(args, unsigned int), false);
}

void putConversion(LogTextWriter& out, const LogConversion& c, va_list& args)
{
    char spec[48];
    conversionFormat(c, spec);
    switch (c.conversion)
    {
    case '%':
        out.put('%');
        return;
    case 'd':
    case 'i':
        putSigned(out, spec, c, args);
        return;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        putUnsigned(out, spec, c, args);
        return;
    // A zero passed to %c is counted by snprintf and then written as \x00, so it cannot end the
    // text early.
    case 'c':
        if (lengthIs(c, "l"))
            putValue(out, spec, va_arg(args, wint_t), true);
        else
            putValue(out, spec, va_arg(args, int), true);
        return;
    case 's':
        if (lengthIs(c, "l"))
        {
            const wchar_t* text = va_arg(args, const wchar_t*);
            putValue(out, spec, text ? text : L"(null)", true);
        }
        else
        {
            const char* text = va_arg(args, const char*);
            // Replaced here because snprintf leaves %s undefined for a null pointer.
            putValue(out, spec, text ? text : "(null)", true);
        }
        return;
    case 'p':
        putValue(out, spec, va_arg(args, void*), false);
        return;
    // The pointer is still taken from the list, so that the next conversion reads its own
    // argument.
    case 'n':
        va_arg(args, void*); // nothing is written through it
        return;
    // parseConversion lets no other letters through to here. A float argument arrives as double.
    default: // the floating-point conversions
        if (lengthIs(c, "L"))
            putValue(out, spec, va_arg(args, long double), false);
        else
            putValue(out, spec, va_arg(args, double), false);
        return;
    }
}

std::size_t formatWithSpans(char* buffer, std::size_t size, const char* format, va_list args,
                            std::vector<BcLogText::Span>* inserted)
{
    LogTextWriter out(buffer, size, inserted);
    va_list rest;
    // The walk uses up a copy, so a caller can format the same list again, as appendFormatted does
    // when its first buffer is too small.
    va_copy(rest, args);
    const char* p = format ? format : "";
    while (*p)
    {
        if (*p != '%')
        {
            out.put(*p++);
            continue;
        }
        const char* start = p++;
        LogConversion conversion;
        if (!parseConversion(p, rest, conversion))
        {
            // Not a conversion: written as it stands.
            out.put(start, static_cast<std::size_t>(p - start));
            continue;
        }
        putConversion(out, conversion, rest);
    }
    va_end(rest);
    return out.finish();
}

// Where a text inserted by a conversion may be cut after at most `keep` characters: not
// inside an escape the writer made ("\n", "\xHH") nor inside a UTF-8 character.
std::size_t cutPoint(const char* text, std::size_t keep)
{
    // Looks back up to three characters for the start of an escape. With ab\x0A and keep 4, the
    // backslash stands two back and its escape would end at 6, so keep drops to 2. The character
    // at index keep is read, so the text must be longer than keep.
    for (std::size_t back = 1; back <= 3 && back <= keep; ++back)
        if (text[keep - back] == '\\')
        {
            const std::size_t escape = text[keep - back + 1] == 'x' ? 4 : 2;
            if (keep - back + escape > keep)
                keep -= back;
            break;
        }
    // Bytes of the form 10xxxxxx continue a character. Stepping back until the first dropped byte
    // is not one of them leaves out a split character entirely.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return keep;
}

constexpr char kCutMark[] = "...";
constexpr std::size_t kCutMarkLength = sizeof kCutMark - 1;

// What an inserted text of `length` characters takes when held to `limit`.
std::size_t keptLength(std::size_t length, std::size_t limit)
{
    // Cutting must save something to be worth a mark: a limit of 10 leaves 13 characters whole and
    // turns 14 or more into 13.
    return length <= limit + kCutMarkLength ? length : limit + kCutMarkLength;
}

} // namespace

std::size_t BcLogText::formatInto(char* buffer, std::size_t size, const char* format, va_list args)
{
    return formatWithSpans(buffer, size, format, args, nullptr);
}

void BcLogText::appendFormatted(const char* format, va_list args)
{
    const std::size_t offset = m_text.length();
    const std::size_t firstNew = m_inserted.size();
    char small[512];
    std::size_t length = formatWithSpans(small, sizeof small, format, args, &m_inserted);
    if (length < sizeof small)
        m_text.appendCString(small);
    else
    {
        // The first pass recorded spans for the whole text, even past its buffer. Without this the
        // second pass would list them twice.
        m_inserted.resize(firstNew);
        std::vector<char> large(length + 1);
        length = formatWithSpans(large.data(), large.size(), format, args, &m_inserted);
        m_text.appendCString(large.data());
    }
    // The writer counted from the start of the new piece: after 20 existing characters, a span at
    // 5 moves to 25.
    for (std::size_t i = firstNew; i < m_inserted.size(); ++i)
        m_inserted[i].start += offset;
}

bool BcLogText::insertedLimit(std::size_t room, std::size_t& limit) const
{
    std::size_t inserted = 0;
    std::size_t longest = 0;
    for (const Span& span : m_inserted)
    {
        inserted += span.length;
        longest = span.length > longest ? span.length : longest;
    }
    const std::size_t own = m_text.length() - inserted;
    auto whole = [&](std::size_t candidate)
    {
        std::size_t total = own;
        for (const Span& span : m_inserted)
            total += keptLength(span.length, candidate);
        return total;
    };
    // A limit of 0 gives the shortest possible whole, so if that is too long no limit helps.
    if (m_inserted.empty() || whole(0) > room)
        return false;
    // The largest limit that fits: the whole grows with the limit.
    std::size_t low = 0;
    std::size_t high = longest;
    // Example: own words of 10, insertions of 5 and 40 and a room of 40 give a limit of 22, since
    // 10 + 5 + (22 + 3) = 40.
    while (low < high)
    {
        // Rounded up so that the search ends: with low 4 and high 5, rounding down would pick 4
        // again and again.
        const std::size_t middle = low + (high - low + 1) / 2;
        if (whole(middle) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    limit = low;
    return true;
}

std::size_t BcLogText::copyInto(char* buffer, std::size_t size) const
{
    const std::size_t length = m_text.length();
    if (size == 0)
        return length;
    const char* text = m_text.c_str();
    std::size_t limit = 0;
    // A text that fits and one whose fixed words alone are too long share the plain copy, where
    // snprintf cuts the latter at the end.
    if (length < size || !insertedLimit(size - 1, limit))
    {
        std::snprintf(buffer, size, "%s", text);
        return length;
    }
    std::size_t from = 0;
    std::size_t to = 0;
    auto copy = [&](const char* piece, std::size_t count)
    {
        std::memcpy(buffer + to, piece, count);
        to += count;
    };
    // Spans must be in order and must not overlap, or the distance from the previous one would
    // wrap to a huge count.
    for (const Span& span : m_inserted)
    {
        copy(text + from, span.start - from);
        if (keptLength(span.length, limit) == span.length)
            copy(text + span.start, span.length);
        else
        {
            // cutPoint may keep fewer characters than the limit, so the result can be shorter than
            // the room but not longer.
            copy(text + span.start, cutPoint(text + span.start, limit));
            copy(kCutMark, kCutMarkLength);
        }
        from = span.start + span.length;
    }
    copy(text + from, length - from);
    buffer[to] = 0;
    return length;
}

BcLogText& BcLogText::format(const char* format, ...)
{
    m_text.clear();
    m_inserted.clear();
    va_list args;
    va_start(args, format);
    appendFormatted(format, args);
    va_end(args);
    return *this;
}

BcLogText& BcLogText::appendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    appendFormatted(format, args);
    va_end(args);
    return *this;
}

BcLogText& BcLogText::appendFormatList(const char* format, va_list args)
{
    appendFormatted(format, args);
    return *this;
}

BcLogText& BcLogText::append(const BcLogText& other)
{
    // Taken before the text grows, since the other text's spans move by the length that precedes
    // them here.
    const std::size_t offset = m_text.length();
    const std::vector<Span> spans = other.m_inserted; // `other` may be this text
    for (const Span& span : spans)
        m_inserted.push_back({span.start + offset, span.length});
    m_text.append(other.m_text);
    return *this;
}
