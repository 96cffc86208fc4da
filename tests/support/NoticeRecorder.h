#pragma once

#include <string>
#include <vector>

// Records the notice lines (sys::noticeLine, the lines for whoever runs the game) said while
// it records, in place of the installed sink. One recorder at a time: the sink is a plain
// function, so the lines are kept in one place for the process.
class NoticeRecorder
{
public:
    // Forgets earlier lines and starts recording.
    NoticeRecorder();
    // Stops recording.
    ~NoticeRecorder();
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    // Puts the standard-error sink back; the lines said so far are kept.
    void stop();
    const std::vector<std::string>& lines() const;
};
