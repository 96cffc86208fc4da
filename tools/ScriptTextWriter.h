#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tools
{

// Scripts of timed entries, one a line: "<time> <entry>", where the time is the frame of a
// window script or the poll of a pad script ("3 keydown 13", "0 button 1 down").
std::string writeTimedScript(const std::vector<std::pair<int, std::string>>& entries);

// A "user-dirs.dirs" file: a comment line, then NAME="folder" lines in the order given.
std::string writeUserDirs(const std::vector<std::pair<std::string, std::string>>& folders);

} // namespace tools
