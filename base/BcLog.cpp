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

// Formats the message and escapes its control characters (a file name with line breaks
// from a level file must not split an entry over several lines): line feed, carriage
// return and tab as \n, \r and \t, the others as \xHH. A line end at the very end, "\n"
// or "\r\n", stays as it is. The escaped text is cut to the buffer as the plain one is.
void formatInto(char (&buffer)[kLogBufferSize], const char* format, va_list args)
{
    char formatted[kLogBufferSize];
    std::vsnprintf(formatted, kLogBufferSize, format, args);
    std::size_t length = std::strlen(formatted);
    std::size_t lineEnd = 0;
    if (length > 0 && formatted[length - 1] == '\n')
        lineEnd = length > 1 && formatted[length - 2] == '\r' ? 2 : 1;
    const std::size_t body = length - lineEnd;
    std::size_t out = 0;
    // Room for the line end and the terminator is kept throughout.
    const std::size_t limit = kLogBufferSize - 1 - lineEnd;
    for (std::size_t i = 0; i < body; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(formatted[i]);
        char escaped[5] = {static_cast<char>(c), 0, 0, 0, 0};
        std::size_t size = 1;
        if (c < 0x20 || c == 0x7F)
        {
            size = 2;
            escaped[0] = '\\';
            if (c == '\n')
                escaped[1] = 'n';
            else if (c == '\r')
                escaped[1] = 'r';
            else if (c == '\t')
                escaped[1] = 't';
            else
            {
                static const char kHex[] = "0123456789ABCDEF";
                escaped[1] = 'x';
                escaped[2] = kHex[c >> 4];
                escaped[3] = kHex[c & 15];
                size = 4;
            }
        }
        if (out + size > limit)
            break;
        std::memcpy(buffer + out, escaped, size);
        out += size;
    }
    std::memcpy(buffer + out, formatted + body, lineEnd);
    buffer[out + lineEnd] = 0;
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
