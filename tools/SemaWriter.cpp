/*
 * Writes an animation's semaphore tracks as labelled text lines. writeSema first asks
 * semaFileProblem for a fault and gives up with an empty string if there is one, so no
 * half-written text comes out. Counts are taken from the vectors and therefore agree with the
 * lines that follow.
 */
#include "tools/SemaWriter.h"

#include <cmath>
#include <cstdio>

namespace tools
{

namespace
{

void putLine(std::string& out, const char* label, const std::string& value)
{
    out += label;
    out += ' ';
    out += value;
    out += '\n';
}

// Nine significant digits give the float back exactly.
std::string timeText(float time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(time));
    return text;
}

} // namespace

std::string semaFileProblem(const SemaFile& sema)
{
    for (const SemaTrack& track : sema.tracks)
    {
        if (track.number < 0 || track.number > 31)
            return "a semaphore number is outside 0 to 31";
        for (float time : track.times)
        {
            // The finite test is needed for NaN, which compares false with 0.0f and would pass the
            // second test alone.
            if (!std::isfinite(time) || time < 0.0f)
                return "a time is negative or not finite";
        }
    }
    return "";
}

std::string writeSema(const SemaFile& sema)
{
    if (!semaFileProblem(sema).empty())
        return "";
    std::string out;
    putLine(out, "version", "1");
    putLine(out, "tracks", std::to_string(sema.tracks.size()));
    for (const SemaTrack& track : sema.tracks)
    {
        putLine(out, "semaphore", std::to_string(track.number));
        putLine(out, "nodes", std::to_string(track.times.size()));
        for (float time : track.times)
            putLine(out, "time", timeText(time));
    }
    return out;
}

} // namespace tools
