#pragma once

namespace sys
{

// Whether the environment variable is set to something other than the empty string.
bool environmentSet(const char* variable);

} // namespace sys
