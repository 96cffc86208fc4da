#pragma once

#include "base/BcList.h"
#include "base/BcString.h"

// One alias of the script tokeniser: a token name and the tokens that replace it (possibly
// none, which deletes the token).
struct BcTokeniserAlias
{
    BcString name;
    BcList<BcString> values;
};
