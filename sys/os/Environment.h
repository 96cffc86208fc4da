#pragma once

#include <string>

namespace sys
{

// Whether the environment variable is set to something other than the empty string.
bool environmentSet(const char* variable);

// The folder a variable names, as an absolute path: an absolute value as it stands, a
// relative one resolved against the working folder ("saves" is ./saves, as in a shell).
// Empty when the variable is unset or empty, or, with a line saying so, when the working
// folder cannot be read.
std::string environmentFolder(const char* variable);

} // namespace sys
