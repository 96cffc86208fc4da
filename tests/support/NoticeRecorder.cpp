/*
 * Collects notice lines in a process-wide list through a plain function installed as the sink.
 * Constructing a recorder clears the list; stopping removes the sink and leaves the list readable.
 */
#include "tests/support/NoticeRecorder.h"

#include "sys/os/SysLog.h"

namespace
{

std::vector<std::string>& recordedLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void recordLine(const char* line)
{
    recordedLines().emplace_back(line);
}

} // namespace

NoticeRecorder::NoticeRecorder()
{
    recordedLines().clear();
    sys::setNoticeSink(recordLine);
}

NoticeRecorder::~NoticeRecorder()
{
    stop();
}

void NoticeRecorder::stop()
{
    sys::setNoticeSink(nullptr);
}

const std::vector<std::string>& NoticeRecorder::lines() const
{
    return recordedLines();
}
