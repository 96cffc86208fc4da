#pragma once

#include "base/BcString.h"

#include <cstddef>

// Hash and equality of names looked up ignoring case the engine's way (equal lengths, then
// stricmpBytes), for standard unordered containers keyed by BcString: pass the one type as
// both the hash and the equality. Names that compare equal hash alike.
struct BcNoCaseKey
{
    std::size_t operator()(const BcString& name) const;
    bool operator()(const BcString& a, const BcString& b) const;
};
