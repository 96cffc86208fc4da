#pragma once

#include <string>
#include <vector>

namespace tools
{

// One semaphore of an animation: its number (0 to 31) and the times it fires at (ms).
struct SemaTrack
{
    int number = 1;
    std::vector<float> times;
};

// A ".sema" side file.
struct SemaFile
{
    std::vector<SemaTrack> tracks;
};

// What makes the description no valid file (empty when valid): a number outside 0 to 31,
// a time that is negative or not finite.
std::string semaFileProblem(const SemaFile& sema);

// The file's text: a label word before every value ("version 1", "tracks", then per track
// "semaphore", "nodes" and a "time" per node), one pair a line. Empty when semaFileProblem
// finds a problem.
std::string writeSema(const SemaFile& sema);

} // namespace tools
