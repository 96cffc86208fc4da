#pragma once

#include "base/BcString.h"

#include <cstdarg>
#include <cstddef>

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
    // Appends another log text as it stands.
    BcLogText& append(const BcLogText& other);

    const BcString& text() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    uint32_t length() const { return m_text.length(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The formatting itself, vsnprintf-style: writes at most size - 1 characters and a
    // terminator into `buffer` (nothing when size is 0) and returns the length of the whole
    // formatted text. A conversion of a wrong type is the caller's fault as with vsnprintf
    // (the compiler checks the formats); "%n" writes nothing.
    static std::size_t formatInto(char* buffer, std::size_t size, const char* format, va_list args);

private:
    void appendFormatted(const char* format, va_list args);

    BcString m_text;
};
