#pragma once

#include "base/BcString.h"

#include <cstdint>

class GsAnimState;

// One animation a level's dispatch scripts declared.
struct GsAnimLibraryEntry
{
    // Upper-cased.
    BcString name;
    // Upper-cased; the request reads the file as the script gave it.
    BcString file;
    // GsAnimState::hold() or GsAnimState::loop().
    GsAnimState* next = nullptr;
    // Set: the animation moves its root on x and z (locked axes 5).
    int32_t moves = 0;
};
