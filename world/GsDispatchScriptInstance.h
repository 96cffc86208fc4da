#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "base/BcVariant.h"

#include <cstdint>
#include <unordered_map>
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

    // Script-local variables, keyed by names of the object-name pool.
    void setLocal(const BcPooledString& nameId, const BcVariant& value);
    bool hasLocal(const BcPooledString& nameId) const;
    // The variable's value, or null.
    const BcVariant* findLocal(const BcPooledString& nameId) const;

    std::vector<BcString> parameters;

private:
    std::unordered_map<const BcString*, BcVariant> m_locals;
};
