#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"

#include <vector>

// One named entry of a vis-world group: a list of strings.
class GsVisWorldEntry
{
public:
    BcPooledString name;
    std::vector<BcString> values;
};
