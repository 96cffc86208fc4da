/*
 * Checks that log lines and notices are formatted like printf and handed to separate replaceable
 * sinks. Each test puts the null sink back at its end.
 */
#include "sys/os/SysLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string g_lastLine;

void recordingSink(const char* line)
{
    g_lastLine = line;
}

TEST(SysLog, FormatsIntoTheInstalledSinkAndCutsLongLines)
{
    sys::setLogSink(recordingSink);
    sys::logLine("value %d of %s", 7, "seven");
    EXPECT_EQ(g_lastLine, "value 7 of seven");

    // Of the 5000 characters, 1023 reach the sink.
    std::string longText(5000, 'x');
    sys::logLine("%s", longText.c_str());
    EXPECT_EQ(g_lastLine.size(), 1023u);
    sys::setLogSink(nullptr);
}

TEST(SysLog, NoticesGoToTheirOwnSink)
{
    g_lastLine.clear();
    sys::setNoticeSink(recordingSink);
    sys::noticeLine("no sound (%s)", "no card");
    EXPECT_EQ(g_lastLine, "no sound (no card)");
    // Emptied first, so that a log line leaking into the notice sink would show.
    g_lastLine.clear();
    sys::logLine("an engine line");
    EXPECT_EQ(g_lastLine, "");
    sys::setNoticeSink(nullptr);
}

} // namespace
