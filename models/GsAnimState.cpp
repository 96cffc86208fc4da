/*
 * Provides the two end markers as function-local statics, told apart by address.
 */
#include "models/GsAnimState.h"

GsAnimState* GsAnimState::hold()
{
    static GsAnimState marker(nullptr, nullptr, -2);
    return &marker;
}

GsAnimState* GsAnimState::loop()
{
    static GsAnimState marker(nullptr, nullptr, -1);
    return &marker;
}
