#pragma once

#include "base/BcString.h"

#include <cstdint>
#include <vector>

// One running copy of a dispatch script; the dispatch runtime completes it. Holds the
// parameters its messages refer to as "#parameterN".
class GsDispatchScriptInstance
{
public:
    GsDispatchScriptInstance() = default;
    explicit GsDispatchScriptInstance(std::vector<BcString> parameters)
        : parameters(std::move(parameters))
    {
    }

    // Parameter n, counted from 1; the empty text when there is none.
    const BcString& parameter(int32_t n) const;

    std::vector<BcString> parameters;
};
