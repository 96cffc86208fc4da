#include "sys/os/Environment.h"

#include <cstdlib>

namespace sys
{

bool environmentSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && value[0];
}

} // namespace sys
