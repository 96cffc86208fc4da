#pragma once

#include "base/BcString.h"

#include <vector>

// One alias of the script tokeniser: a token name and the tokens that replace it (possibly
// none, which deletes the token).
struct BcTokeniserAlias
{
    BcString name;
    std::vector<BcString> values;
};
