/*
 * Turns a shadow kind into the offset a font's drop shadow is drawn at, and holds the one print
 * state that fonts share by default.
 */
#include "scene/GsFontPrintState.h"

GsFontPrintState& GsFontPrintState::sharedDefault()
{
    // Created on the first call and shared from then on, so a field changed through this reference
    // changes it for every holder.
    static GsFontPrintState state;
    return state;
}

void GsFontPrintState::setShadow(int32_t kind)
{
    struct Offset
    {
        float x;
        float y;
    };
    static constexpr Offset kOffsets[] = {{-2.0f, 2.0f}, {-2.0f, -2.0f}, {2.0f, 2.0f},
                                          {2.0f, -2.0f}, {-2.0f, 0.0f},  {2.0f, 0.0f},
                                          {0.0f, -2.0f}, {0.0f, -2.0f}};
    if (kind == 9)
    {
        shadowKind = 0;
        shadowOffsetX = 0.0f;
        shadowOffsetY = 0.0f;
        return;
    }
    shadowKind = kind;
    if (kind >= 1 && kind <= 8)
    {
        // Kinds count from 1 and the table from 0: kind 3 reads kOffsets[2], which is (2, 2).
        shadowOffsetX = kOffsets[kind - 1].x;
        shadowOffsetY = kOffsets[kind - 1].y;
    }
}
