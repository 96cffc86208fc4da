#include "base/BcLog.h"

#include "base/BcLogText.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// Each call formats into its own buffer: sound threads log too.
constexpr std::size_t kLogBufferSize = 8192;

std::atomic<int> g_suppressed{0};

bool logMuted()
{
    return g_suppressed.load() != 0;
}

// A text cut at the buffer keeps the line feed it ended with, so that the next entry still
// starts a line of its own. The buffer holds at most kLogBufferSize - 2 characters here, so
// there is room for it.
void keepLineEnd(char (&buffer)[kLogBufferSize], std::size_t wholeLength, bool endsWithLineFeed)
{
    const std::size_t length = std::strlen(buffer);
    if (wholeLength <= length || !endsWithLineFeed || (length > 0 && buffer[length - 1] == '\n'))
        return;
    buffer[length] = '\n';
    buffer[length + 1] = 0;
}

// A composed text in the buffer, leaving room for the line feed logMessage may add or a cut
// text keeps. A text too long keeps the message's own words and cuts what its conversions
// inserted (a huge name, a line read from a file).
void copyLogBuffer(char (&buffer)[kLogBufferSize], const BcLogText& text)
{
    text.copyInto(buffer, kLogBufferSize - 1);
    keepLineEnd(buffer, text.length(), !text.isEmpty() && text.c_str()[text.length() - 1] == '\n');
}

// Formats into the buffer as a composed text is copied; a text that fits is formatted in
// place, without allocating.
void formatLogBuffer(char (&buffer)[kLogBufferSize], const char* format, va_list args)
{
    const std::size_t whole = BcLogText::formatInto(buffer, kLogBufferSize - 1, format, args);
    if (whole <= kLogBufferSize - 2)
        return;
    BcLogText text;
    text.appendFormatList(format, args);
    copyLogBuffer(buffer, text);
}

// logMessage's output: a line feed appended to a text that is not empty and lacks one, then
// the text printed with the prefix (and the print format's own line feed).
void printLogMessage(char (&buffer)[kLogBufferSize])
{
    const std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] != '\n')
    {
        buffer[length] = '\n';
        buffer[length + 1] = 0;
    }
    std::printf("outputDebugString: %s\n", buffer);
    std::fflush(stdout);
}

void appendToErrorLog(const char* text)
{
    const char* fileName = "error.log";
    std::FILE* existing = std::fopen(fileName, "r");
    std::FILE* file = nullptr;
    if (existing)
    {
        std::fclose(existing);
        file = std::fopen(fileName, "a+");
    }
    else
    {
        file = std::fopen(fileName, "w");
        if (file)
        {
            std::fputs("[Lantern Error Log]\n\n", file);
            for (int i = 0; i < 64; ++i)
                std::fputc('-', file);
            std::fputs("\n\n", file);
        }
    }
    if (!file)
        return;
    std::fputs(text, file);
    std::fclose(file);
}

void writeLogError(const char* text)
{
    appendToErrorLog(text);
    outputDebugString(text);
}

} // namespace

void logMessage(const char* format, ...)
{
    if (logMuted())
        return;
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    formatLogBuffer(buffer, format, args);
    va_end(args);
    printLogMessage(buffer);
}

void logMessage(const BcLogText& text)
{
    if (logMuted())
        return;
    char buffer[kLogBufferSize];
    copyLogBuffer(buffer, text);
    printLogMessage(buffer);
}

void outputDebugString(const char* text)
{
    std::printf("outputDebugString: %s\n", text ? text : "");
    std::fflush(stdout);
}

void outputToConsole(const char* text)
{
    std::printf("outputToConsole: %s\n", text ? text : "");
    std::fflush(stdout);
}

void logError(const char* format, ...)
{
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    formatLogBuffer(buffer, format, args);
    va_end(args);
    writeLogError(buffer);
}

void logError(const BcLogText& text)
{
    char buffer[kLogBufferSize];
    copyLogBuffer(buffer, text);
    writeLogError(buffer);
}

void showMessageBox(const char*, const char*) {}

void showErrorMessage(const char* format, const char* caption, ...)
{
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, caption);
    formatLogBuffer(buffer, format, args);
    va_end(args);
}

int askHaltProgram(const char*)
{
    return 0;
}

void assertionFailed() {}

void setLogSuppressed(int suppressed)
{
    g_suppressed.store(suppressed);
}

int logSuppressed()
{
    return g_suppressed.load();
}
