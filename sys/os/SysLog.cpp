/*
 * Formats each message into a local buffer and passes it to one of two separately replaceable
 * sinks, both of which start as standard error.
 */
#include "sys/os/SysLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace sys
{
namespace
{

void standardErrorSink(const char* line)
{
    std::fprintf(stderr, "%s\n", line);
}

// Atomic, so one thread can replace a sink while another is logging.
std::atomic<LogSink> g_sink{standardErrorSink};
std::atomic<LogSink> g_noticeSink{standardErrorSink};

} // namespace

void setLogSink(LogSink sink)
{
    g_sink.store(sink ? sink : standardErrorSink);
}

void logLine(const char* format, ...)
{
    // Holds 1023 characters and the terminating null; vsnprintf drops the rest.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_sink.load()(line);
}

void setNoticeSink(LogSink sink)
{
    g_noticeSink.store(sink ? sink : standardErrorSink);
}

void noticeLine(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_noticeSink.load()(line);
}

} // namespace sys
