#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "base/BcVariant.h"

#include <cstdint>

class BcStream;

// One condition of a dispatch block or of "WaitOnState": an object property, a variable or
// "random" compared with an expected value.
class GsStateTest
{
public:
    enum Kind : int32_t
    {
        kUnresolved = 0,
        kObjectProperty = 1,
        kGlobalVariable = 2,
        kLocalVariable = 3,
        kRandom = 4
    };

    // Object name text, property name text, value, argument words, kind, several-words flag.
    void write(BcStream& stream) const;
    // Reads what write() wrote and interns the two names again; false when the stream fails.
    bool read(BcStream& stream);

    // Sets the several-words flag from the argument words.
    void updateSeveralWords();

    BcPooledString objectName;   // object-name pool: a variable, "random" or an object
    BcPooledString propertyName; // property-name pool; empty when none
    BcVariant expected;
    BcString argumentWords;
    int32_t resolvedKind = kUnresolved;
    int32_t severalWords = 0;
    // "WaitOnState" names an object without interning it; a name the pool does not hold
    // leaves the test unable to hold.
    int32_t hasObjectName = 1;
};
