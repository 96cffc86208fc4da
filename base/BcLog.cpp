#include "base/BcLog.h"
#include "base/BcLogNotice.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// Each call formats into its own buffer: sound threads log too.
constexpr std::size_t kLogBufferSize = 8192;

std::atomic<int> g_suppressed{0};
std::atomic<LogReader> g_reader{LogReader::engine};

bool forPlayer()
{
    return g_reader.load() == LogReader::player;
}

// The player's form of a text: each line that holds more than blanks, without prefix.
void printPlainLines(const char* text)
{
    const char* line = text;
    while (*line)
    {
        const char* end = std::strchr(line, '\n');
        std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' ||
                              line[length - 1] == '\t'))
            --length;
        if (length > 0)
            std::printf("%.*s\n", static_cast<int>(length), line);
        if (!end)
            break;
        line = end + 1;
    }
    std::fflush(stdout);
}

void formatInto(char (&buffer)[kLogBufferSize], const char* format, va_list args)
{
    std::vsnprintf(buffer, kLogBufferSize, format, args);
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
    // Each entry ends its line, whether or not its format ended with a line feed.
    const std::size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n')
        std::fputc('\n', file);
    std::fclose(file);
}

// The engine's form of a formatted line: a line feed added when missing, then the prefix.
void printEngineLine(char (&buffer)[kLogBufferSize])
{
    const std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] != '\n')
    {
        // Keep room for the line feed even when the text filled the buffer.
        const std::size_t at = length < kLogBufferSize - 1 ? length : kLogBufferSize - 2;
        buffer[at] = '\n';
        buffer[at + 1] = 0;
    }
    std::printf("outputDebugString: %s\n", buffer);
    std::fflush(stdout);
}

} // namespace

void logMessage(const char* format, ...)
{
    if (g_suppressed.load() != 0 || forPlayer())
        return;
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    formatInto(buffer, format, args);
    va_end(args);
    printEngineLine(buffer);
}

void logNotice(const char* format, ...)
{
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    formatInto(buffer, format, args);
    va_end(args);
    if (forPlayer())
        printPlainLines(buffer);
    else
        printEngineLine(buffer);
}

void outputDebugString(const char* text)
{
    if (forPlayer())
        return;
    std::printf("outputDebugString: %s\n", text ? text : "");
    std::fflush(stdout);
}

void outputToConsole(const char* text)
{
    if (forPlayer())
        return;
    std::printf("outputToConsole: %s\n", text ? text : "");
    std::fflush(stdout);
}

void logError(const char* format, ...)
{
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    formatInto(buffer, format, args);
    va_end(args);
    appendToErrorLog(buffer);
    if (forPlayer())
        printPlainLines(buffer);
    else
        outputDebugString(buffer);
}

void showMessageBox(const char*, const char*) {}

void showErrorMessage(const char* format, const char* caption, ...)
{
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, caption);
    formatInto(buffer, format, args);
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

void setLogReader(LogReader reader)
{
    g_reader.store(reader);
}

LogReader logReader()
{
    return g_reader.load();
}
