#include "world/GsDispatchScriptInstance.h"

const BcString& GsDispatchScriptInstance::parameter(int32_t n) const
{
    static const BcString empty;
    if (n < 1 || static_cast<std::size_t>(n) > parameters.size())
        return empty;
    return parameters[static_cast<std::size_t>(n) - 1];
}
