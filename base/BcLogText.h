#pragma once

#include "base/BcString.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>

// Text for the engine's log, made by printf-style formats of the code. A format's own
// characters stand as written, its line breaks too; the text that its %s and %c conversions
// insert (names and lines read from files) has its control characters escaped, line feed,
// carriage return and tab as \n, \r and \t and the others as \xHH. So a name holding line
// breaks cannot split a log entry, while a format may give an entry several lines.
//
// A text composed of such pieces is put together with append: it keeps the line breaks of
// every format that made it. Nothing else makes a BcLogText, so data reaches one only
// through a format's conversions.
class BcLogText
{
public:
    BcLogText() = default;

    // Replaces the text by the formatted one.
    BcLogText& format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends a formatted text.
    BcLogText& appendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends a formatted text, the arguments in a list.
    BcLogText& appendFormatList(const char* format, va_list args);
    // Appends another log text as it stands.
    BcLogText& append(const BcLogText& other);

    // Writes the text into `buffer` (at most size - 1 characters and a terminator; nothing
    // when size is 0) and returns its whole length. A text too long for the buffer keeps the
    // words of the formats that made it: the texts their conversions inserted are cut, the
    // longest first, each marked with "..." where it was cut (never inside an escape or a
    // UTF-8 character). Only when those words alone do not fit is the text cut at the end.
    std::size_t copyInto(char* buffer, std::size_t size) const;

    const BcString& text() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    uint32_t length() const { return m_text.length(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The formatting itself, vsnprintf-style: writes at most size - 1 characters and a
    // terminator into `buffer` (nothing when size is 0) and returns the length of the whole
    // formatted text. A conversion of a wrong type is the caller's fault as with vsnprintf
    // (the compiler checks the formats); "%n" writes nothing.
    static std::size_t formatInto(char* buffer, std::size_t size, const char* format, va_list args);

    // Where a conversion's text stands in the text.
    struct Span
    {
        std::size_t start = 0;
        std::size_t length = 0;
    };

private:
    void appendFormatted(const char* format, va_list args);
    // The length each inserted text keeps so that the whole fits `room` characters, or false
    // when the formats' own words (and a mark for each cut) do not fit.
    bool insertedLimit(std::size_t room, std::size_t& limit) const;

    BcString m_text;
    std::vector<Span> m_inserted;
};
