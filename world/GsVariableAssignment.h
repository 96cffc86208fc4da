#pragma once

#include "base/BcPooledString.h"
#include "base/BcVariant.h"

#include <cstdint>

class BcStream;

// One "setvariable", "initvariable", "setglobalvariable" or "initglobalvariable" line.
class GsVariableAssignment
{
public:
    // Name text, value, init-only flag, parameter index.
    void write(BcStream& stream) const;
    // Reads what write() wrote and interns the name again; false when the stream fails.
    bool read(BcStream& stream);

    BcPooledString name; // object-name pool; empty when the name is a parameter reference
    BcVariant value;
    int32_t initOnly = 0;
    int32_t parameterIndex = 0; // N of a "#parameterN" name, else 0
};
