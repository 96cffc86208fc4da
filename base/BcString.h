#pragma once

#include <cstdint>
#include <vector>

class BcStream;

// The engine's text type: single-byte characters, always zero-terminated, never null.
//
// A string that owns no buffer points at one shared, read-only empty text (length 0,
// capacity 0). Whenever a string allocates for n characters it allocates n + 11 bytes and
// has capacity n + 10, so short appends grow in place. Copies are deep.
class BcString
{
public:
    BcString();
    BcString(const char* text);
    BcString(const BcString& other);
    BcString(BcString&& other) noexcept;
    ~BcString();

    BcString& operator=(const BcString& other);
    BcString& operator=(BcString&& other) noexcept;
    BcString& operator=(const char* text);

    // Back to the shared empty buffer.
    void clear();
    // Copies `text`; a null or empty text gives the shared empty buffer. Assigning the
    // string's own data pointer does nothing.
    void assign(const char* text);
    void assignString(const BcString& other);
    // The one-character text c; a zero character gives the empty string.
    void assignChar(char c);
    // A string holding exactly `count` bytes of `text` (which need not be terminated).
    static BcString fromBytes(const char* text, uint32_t count);
    // printf-style formatting; the result grows to fit. Never pass text from data as
    // the format.
    BcString& format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* c_str() const { return m_data; }
    uint32_t length() const { return m_length; }
    uint32_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_length == 0; }
    // No bounds test: callers stay below length().
    char at(uint32_t index) const { return m_data[index]; }
    // True while the string points at the shared empty buffer.
    bool isOnSharedBuffer() const;

    bool equalsNoCase(const BcString& other) const;
    // Case-insensitive comparison with `text` as the first operand: 0 when equal.
    int compareNoCase(const char* text) const;
    int compareNoCaseTo(const BcString& other) const;
    bool operator==(const BcString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const BcString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    // Byte order, for ordered containers.
    bool operator<(const BcString& other) const;

    // Every character a decimal digit (the empty string too).
    bool isInteger() const;
    // Digits with an optional leading '-' (not '-' alone, not empty).
    bool isSignedInteger() const;
    // Digits with at most one '.', optionally led by '-': '.', '-.' and '12.5' are numbers.
    bool isNumber() const;
    int toInt() const;
    double toFloat() const;

    // New strings; the result always owns a buffer, even when empty.
    BcString concat(const BcString& other) const;
    BcString concatCString(const char* text) const;
    BcString concatChar(char c) const;
    // Characters first..last inclusive, the end clamped; empty when first is past the end
    // or above last.
    BcString substring(uint32_t first, uint32_t last) const;
    BcString lowerCased() const;
    BcString upperCased() const;

    void append(const BcString& other);
    void appendCString(const char* text);
    void appendChar(char c);
    void makeLower();
    void replaceChar(char from, char to);
    // Removes trailing white space; the buffer is reallocated to fit (or released).
    void trimEnd();

    // Appends the white-space separated words (or the pieces between `separator`) to
    // `out`; empty pieces are skipped and `out` is not cleared first.
    void splitWords(std::vector<BcString>& out) const;
    void split(std::vector<BcString>& out, char separator) const;

    // Splits a path into drive ("X:"), directory (ends in '\\'), name and extension (".tga").
    void splitPath(BcString& drive, BcString& directory, BcString& name, BcString& extension) const;
    // Splits into this thread's last-split-path strings (see lastPathDrive and friends).
    void splitToLastPath() const;

    // Length as 4 bytes, then the characters; no terminator.
    void write(BcStream& stream) const;
    // Reads what write() wrote. A length beyond what the stream holds fails the stream and
    // leaves the string empty.
    void read(BcStream& stream);

private:
    void release();
    void allocate(uint32_t length);
    void adopt(char* data, uint32_t length, uint32_t capacity);

    char* m_data;
    uint32_t m_length;
    uint32_t m_capacity;
};

// `text` followed by `s`.
BcString cStringConcat(const char* text, const BcString& s);
// In place: ASCII letters and the accented Latin-1 lower-case letters the game's languages
// use become upper case.
void upperCaseLatin1(BcString& s);
// The hash of every string-keyed hash table.
uint32_t hashString(const BcString& s);
// Path splitting behind BcString::splitPath.
void splitPathParts(const char* path, BcString& drive, BcString& directory, BcString& name,
                    BcString& extension);

// The parts of the last BcString::splitToLastPath on the calling thread.
const BcString& lastPathDrive();
const BcString& lastPathDirectory();
const BcString& lastPathName();
const BcString& lastPathExtension();

// Case-insensitive comparison of two C strings, 0 when equal (letters compared lower-cased).
int stricmpBytes(const char* a, const char* b);
