/*
 * Implements a byte string that owns its buffer, or points at one shared empty text when it has
 * none. Operations that need a new buffer fill it first and then pass it to adopt(), which frees
 * the old one; the source may therefore lie inside the string being changed. Text is held with its
 * length and a closing zero, so some methods work by length and others stop at the first zero
 * byte. The rest builds on this: number tests, splitting, path parts, stream transfer and a hash.
 */
#include "base/BcString.h"

#include "base/BcStream.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <utility>

namespace
{

// The one shared empty text. Never written: every writer allocates first.
char g_sharedEmpty[1] = {0};

// Buffer rule: n characters get n + 11 bytes and capacity n + 10.
constexpr uint32_t kSpare = 10;

// Only the closing zero is written; the caller must fill the `length` bytes before it. A length of
// 5 gives 16 bytes and capacity 15, as capacity does not count the zero.
char* newBuffer(uint32_t length)
{
    char* data = new char[static_cast<std::size_t>(length) + kSpare + 1];
    data[length] = 0;
    return data;
}

bool isSpace(char c)
{
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // above 0x7F may have.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lowerByte(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

struct LastSplitPath
{
    BcString drive;
    BcString directory;
    BcString name;
    BcString extension;
};

// Per thread, so that files opened on sound threads do not race the main thread.
LastSplitPath& lastSplitPath()
{
    thread_local LastSplitPath parts;
    return parts;
}

} // namespace

// Compares byte by byte in lower case and stops at the first difference or at the common end.
// "Abc" against "abD" gives 'c' - 'd' = -1. Neither pointer may be null, so callers put "" in its
// place.
int stricmpBytes(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// Capacity 0 makes the append methods allocate before they write, which keeps the shared text
// untouched.
BcString::BcString() : m_data(g_sharedEmpty), m_length(0), m_capacity(0) {}

// Delegating to the default constructor gives m_data a valid value first, as assign() compares it
// and may release it.
BcString::BcString(const char* text) : BcString()
{
    assign(text);
}

BcString::BcString(const BcString& other) : BcString()
{
    assignString(other);
}

BcString::BcString(BcString&& other) noexcept
    : m_data(other.m_data), m_length(other.m_length), m_capacity(other.m_capacity)
{
    // The source goes back to the shared text, otherwise both destructors would free the same
    // buffer.
    other.m_data = g_sharedEmpty;
    other.m_length = 0;
    other.m_capacity = 0;
}

BcString::~BcString()
{
    release();
}

BcString& BcString::operator=(const BcString& other)
{
    assignString(other);
    return *this;
}

BcString& BcString::operator=(BcString&& other) noexcept
{
    // Moving a string onto itself would release the text before it could be taken.
    if (this != &other)
    {
        release();
        m_data = std::exchange(other.m_data, g_sharedEmpty);
        m_length = std::exchange(other.m_length, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

BcString& BcString::operator=(const char* text)
{
    assign(text);
    return *this;
}

// The address decides, not the length: joining two empty strings gives a string of length 0 that
// does own a buffer.
bool BcString::isOnSharedBuffer() const
{
    return m_data == g_sharedEmpty;
}

void BcString::release()
{
    if (m_data != g_sharedEmpty)
        delete[] m_data;
    m_data = g_sharedEmpty;
    m_length = 0;
    m_capacity = 0;
}

// Drops the old text and leaves the new characters unset apart from the closing zero.
void BcString::allocate(uint32_t length)
{
    adopt(newBuffer(length), length, length + kSpare);
}

// Takes ownership of `data`, which must come from new[]. The old buffer is freed here, so whatever
// is needed from it has to be copied before the call.
void BcString::adopt(char* data, uint32_t length, uint32_t capacity)
{
    release();
    m_data = data;
    m_length = length;
    m_capacity = capacity;
}

void BcString::clear()
{
    release();
}

void BcString::assign(const char* text)
{
    // The same pointer means the same text. A pointer further into the own buffer is also fine,
    // since the copy below is complete before adopt() frees it.
    if (text == m_data)
        return;
    if (!text || !*text)
    {
        release();
        return;
    }
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    char* data = newBuffer(length);
    std::memcpy(data, text, length);
    adopt(data, length, length + kSpare);
}

void BcString::assignString(const BcString& other)
{
    // Equal pointers mean self-assignment or two strings on the shared text; there is nothing to
    // copy in either case.
    if (other.m_data == m_data)
        return;
    if (other.isOnSharedBuffer())
    {
        release();
        return;
    }
    char* data = newBuffer(other.m_length);
    // Copying by length keeps zero bytes inside the text, where assign() would stop at the first
    // one.
    std::memcpy(data, other.m_data, other.m_length);
    adopt(data, other.m_length, other.m_length + kSpare);
}

void BcString::assignChar(char c)
{
    const char text[2] = {c, 0};
    assign(text);
}

BcString BcString::fromBytes(const char* text, uint32_t count)
{
    BcString result;
    if (count == 0)
        return result;
    char* data = newBuffer(count);
    std::memcpy(data, text, count);
    result.adopt(data, count, count + kSpare);
    return result;
}

// Formats twice: the first pass only measures, the second writes into a buffer of the right size.
// For "%d" with 42 the first pass gives 2. An empty result or a formatting error leaves the string
// empty. Arguments may point into this string, as its old buffer lives until adopt().
BcString& BcString::format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list sizing;
    // The measuring pass uses up its argument list, so it works on a copy and `args` stays fresh
    // for the second pass.
    va_copy(sizing, args);
    const int needed = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (needed <= 0)
    {
        va_end(args);
        release();
        return *this;
    }
    const uint32_t length = static_cast<uint32_t>(needed);
    char* data = newBuffer(length);
    std::vsnprintf(data, static_cast<std::size_t>(length) + 1, format, args);
    va_end(args);
    adopt(data, length, length + kSpare);
    return *this;
}

bool BcString::equalsNoCase(const BcString& other) const
{
    return m_length == other.m_length && stricmpBytes(m_data, other.m_data) == 0;
}

// The argument is the left side of the comparison: for the string "b" and the text "a" the result
// is 'a' - 'b' = -1.
int BcString::compareNoCase(const char* text) const
{
    return stricmpBytes(text ? text : "", m_data);
}

int BcString::compareNoCaseTo(const BcString& other) const
{
    return stricmpBytes(other.m_data, m_data);
}

bool BcString::operator==(const BcString& other) const
{
    // memcmp covers the whole length, including bytes after an inner zero; the two operators below
    // use strcmp and stop there.
    return m_length == other.m_length && std::memcmp(m_data, other.m_data, m_length) == 0;
}

bool BcString::operator==(const char* text) const
{
    return std::strcmp(m_data, text ? text : "") == 0;
}

bool BcString::operator<(const BcString& other) const
{
    return std::strcmp(m_data, other.m_data) < 0;
}

// Accepts digits only, so a minus sign fails. An empty string passes, unlike in isSignedInteger().
bool BcString::isInteger() const
{
    for (uint32_t i = 0; i < m_length; ++i)
        if (!isDigit(m_data[i]))
            return false;
    return true;
}

bool BcString::isSignedInteger() const
{
    if (m_length == 0)
        return false;
    if (!isDigit(m_data[0]) && !(m_data[0] == '-' && m_length > 1))
        return false;
    for (uint32_t i = 1; i < m_length; ++i)
        if (!isDigit(m_data[i]))
            return false;
    return true;
}

// Accepts an optional leading minus, digits and at most one point, which may come first or last.
// "-.5" and "1." pass, while "1.2.3", "1e5" and "+1" fail.
bool BcString::isNumber() const
{
    if (m_length == 0)
        return false;
    bool seenPoint = false;
    const char first = m_data[0];
    if (first == '.')
        seenPoint = true;
    else if (!isDigit(first) && !(first == '-' && m_length > 1))
        return false;
    for (uint32_t i = 1; i < m_length; ++i)
    {
        if (m_data[i] == '.')
        {
            if (seenPoint)
                return false;
            seenPoint = true;
        }
        else if (!isDigit(m_data[i]))
            return false;
    }
    return true;
}

int BcString::toInt() const
{
    return std::atoi(m_data);
}

double BcString::toFloat() const
{
    // Data files write numbers with a '.', whatever locale the process runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return cLocale ? strtod_l(m_data, nullptr, cLocale) : std::atof(m_data);
}

BcString BcString::concatCString(const char* text) const
{
    const uint32_t extra = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    BcString result;
    const uint32_t length = m_length + extra;
    char* data = newBuffer(length);
    std::memcpy(data, m_data, m_length);
    if (extra)
        std::memcpy(data + m_length, text, extra);
    result.adopt(data, length, length + kSpare);
    return result;
}

// Passes the other text as a C string, so it is measured again and ends at its first zero byte.
BcString BcString::concat(const BcString& other) const
{
    return concatCString(other.m_data);
}

BcString BcString::concatChar(char c) const
{
    BcString result;
    const uint32_t length = m_length + 1;
    char* data = newBuffer(length);
    std::memcpy(data, m_data, m_length);
    data[m_length] = c;
    result.adopt(data, length, length + kSpare);
    return result;
}

BcString cStringConcat(const char* text, const BcString& s)
{
    BcString head(text);
    return head.concat(s);
}

// Both positions are inclusive: on "abcdef", 2 and 4 give 4 - 2 + 1 = 3 characters, "cde". A
// `last` past the end is cut back to the final character, and a `first` past the end gives an
// empty string.
BcString BcString::substring(uint32_t first, uint32_t last) const
{
    BcString result;
    if (m_length == 0 || first >= m_length || first > last)
        return result;
    if (last >= m_length)
        last = m_length - 1;
    const uint32_t length = last - first + 1;
    char* data = newBuffer(length);
    std::memcpy(data, m_data + first, length);
    result.adopt(data, length, length + kSpare);
    return result;
}

BcString BcString::lowerCased() const
{
    BcString result(*this);
    result.makeLower();
    return result;
}

BcString BcString::upperCased() const
{
    BcString result(*this);
    upperCaseLatin1(result);
    return result;
}

void BcString::appendCString(const char* text)
{
    const uint32_t extra = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    if (extra == 0)
        return;
    const uint32_t length = m_length + extra;
    // A freshly assigned "abc" has capacity 13, so up to 10 more characters fit in place; an
    // eleventh makes 14 and needs a new buffer.
    if (m_capacity < length)
    {
        char* data = newBuffer(length);
        std::memcpy(data, m_data, m_length);
        std::memcpy(data + m_length, text, extra);
        adopt(data, length, length + kSpare);
        return;
    }
    // The text may be part of this very buffer, hence memmove. When a string is appended to itself
    // the copy overwrites the old closing zero, so a new one is written from the length worked out
    // earlier.
    std::memmove(m_data + m_length, text, extra);
    m_data[length] = 0;
    m_length = length;
}

void BcString::append(const BcString& other)
{
    appendCString(other.m_data);
}

// Each new buffer leaves room for 10 more characters, so building a text one character at a time
// allocates once per 11.
void BcString::appendChar(char c)
{
    if (m_capacity >= m_length + 1)
    {
        m_data[m_length] = c;
        m_data[++m_length] = 0;
        return;
    }
    const uint32_t length = m_length + 1;
    char* data = newBuffer(length);
    std::memcpy(data, m_data, m_length);
    data[m_length] = c;
    adopt(data, length, length + kSpare);
}

void BcString::makeLower()
{
    // With length 0 the loop does nothing, so the shared empty text is not written.
    for (uint32_t i = 0; i < m_length; ++i)
        m_data[i] = lowerByte(m_data[i]);
}

void BcString::replaceChar(char from, char to)
{
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_data[i] == from)
            m_data[i] = to;
}

// Lowers 'a' to 'z' and the listed bytes by 0x20, so 0x61 becomes 0x41. The locale plays no part,
// and bytes outside both sets, such as 0xF1, stay as they are.
void upperCaseLatin1(BcString& s)
{
    static const unsigned char accented[] = {0xE0, 0xE1, 0xE2, 0xE4, 0xE7, 0xE8, 0xE9, 0xEA,
                                             0xEC, 0xED, 0xEE, 0xEF, 0xF3, 0xF6, 0xFA, 0xFC};
    // A non-empty string always owns its buffer, so writing through it is safe.
    char* data = const_cast<char*>(s.c_str());
    for (uint32_t i = 0; i < s.length(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        bool upper = c >= 'a' && c <= 'z';
        for (unsigned char letter : accented)
            upper = upper || c == letter;
        if (upper)
            data[i] = static_cast<char>(c - 0x20);
    }
}

// Removes white space at the end only. The result gets a new buffer even when nothing was cut, and
// a text of nothing but white space goes back to the shared one.
void BcString::trimEnd()
{
    if (isOnSharedBuffer())
        return;
    uint32_t length = m_length;
    while (length > 0 && isSpace(m_data[length - 1]))
        --length;
    if (length == 0)
    {
        release();
        return;
    }
    char* data = newBuffer(length);
    std::memcpy(data, m_data, length);
    adopt(data, length, length + kSpare);
}

namespace
{

// Adds the pieces between separators to `out` without clearing it, and leaves out empty ones. For
// "a,,b" the comma at 1 adds "a", the one at 2 adds nothing because `start` is also 2, and the end
// at 4 adds "b".
template <class IsSeparator>
void splitBy(const char* text, uint32_t length, std::vector<BcString>& out, IsSeparator isSeparator)
{
    uint32_t start = 0;
    for (uint32_t i = 0; i <= length; ++i)
    {
        // The position just past the text counts as a separator, which is what adds the last
        // piece.
        if (i < length && !isSeparator(text[i]))
            continue;
        if (i > start)
            out.push_back(BcString::fromBytes(text + start, i - start));
        start = i + 1;
    }
}

} // namespace

void BcString::splitWords(std::vector<BcString>& out) const
{
    splitBy(m_data, m_length, out, isSpace);
}

void BcString::split(std::vector<BcString>& out, char separator) const
{
    splitBy(m_data, m_length, out, [separator](char c) { return c == separator; });
}

// Cuts from left to right, each search starting after the previous part. "C:/maps/a.b.txt" gives
// "C:", "/maps\", "a.b" and ".txt". The outputs are written while `path` is still being read, so
// `path` must not lie in one of them.
void splitPathParts(const char* path, BcString& drive, BcString& directory, BcString& name,
                    BcString& extension)
{
    const char* rest = path ? path : "";
    const char* colon = std::strrchr(rest, ':');
    drive = colon ? BcString::fromBytes(rest, static_cast<uint32_t>(colon - rest + 1)) : BcString();
    if (colon)
        rest = colon + 1;

    const char* back = std::strrchr(rest, '\\');
    const char* slash = std::strrchr(rest, '/');
    const char* separator = back > slash ? back : slash;
    directory.clear();
    if (separator)
    {
        // Whatever separator ended the directory, the part ends in a backslash.
        directory = BcString::fromBytes(rest, static_cast<uint32_t>(separator - rest));
        directory.appendChar('\\');
        rest = separator + 1;
    }

    // The directory is already cut off, so a point in a folder name does not count. The last point
    // wins and stays with the extension; ".cfg" has an empty name.
    const char* dot = std::strrchr(rest, '.');
    if (dot)
    {
        name = BcString::fromBytes(rest, static_cast<uint32_t>(dot - rest));
        extension.assign(dot);
    }
    else
    {
        name.assign(rest);
        extension.clear();
    }
}

void BcString::splitPath(BcString& drive, BcString& directory, BcString& name,
                         BcString& extension) const
{
    // Work on a copy: an output may be this very string.
    const BcString path(*this);
    splitPathParts(path.c_str(), drive, directory, name, extension);
}

// The parts stay readable through the lastPath functions until the next call on the same thread.
void BcString::splitToLastPath() const
{
    LastSplitPath& parts = lastSplitPath();
    splitPath(parts.drive, parts.directory, parts.name, parts.extension);
}

// The reference is to the calling thread's own storage, so a later splitToLastPath() there changes
// the text behind it.
const BcString& lastPathDrive()
{
    return lastSplitPath().drive;
}

const BcString& lastPathDirectory()
{
    return lastSplitPath().directory;
}

const BcString& lastPathName()
{
    return lastSplitPath().name;
}

const BcString& lastPathExtension()
{
    return lastSplitPath().extension;
}

// Stores a 4-byte length and then the characters without the closing zero, so "abc" takes 7 bytes.
void BcString::write(BcStream& stream) const
{
    writeToStream(stream, m_length);
    if (m_length)
        stream.serialise(m_data, m_length);
}

void BcString::read(BcStream& stream)
{
    uint32_t length = 0;
    readFromStream(stream, &length);
    release();
    // The length comes from the data, so it is checked against what is left before memory is
    // allocated for it. On failure the string is already empty.
    if (stream.failed() || !stream.checkCount(length, 1))
        return;
    char* data = newBuffer(length);
    if (length)
        stream.serialise(data, length);
    adopt(data, length, length + kSpare);
    // A short transfer leaves the buffer partly filled, so the text is dropped.
    if (stream.failed())
        release();
}

// XORs each byte into the value at a shift that grows by 5 and wraps to stay within 0 to 24: 0, 5,
// 10, 15, 20, 1, 6 and so on. "ab" gives 0x61 ^ (0x62 << 5) = 0x61 ^ 0xC40 = 0xC21. An empty
// string gives 0, and case matters.
uint32_t hashString(const BcString& s)
{
    uint32_t h = 0;
    uint32_t shift = 0;
    for (const char* p = s.c_str(); *p; ++p)
    {
        // The byte is widened as a signed value, so bytes 0x80-0xFF set the high bits.
        const uint32_t widened =
            static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        h ^= widened << shift;
        shift += 5;
        if (shift > 24)
            shift -= 24;
    }
    return h;
}
