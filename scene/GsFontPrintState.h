#pragma once

#include "render/RcColour.h"

#include <cstdint>

// How a font prints: alignment, drop shadow, colours and an optional clip rectangle. Callers
// make one current with GsFont::setPrintState and set its fields directly.
class GsFontPrintState
{
public:
    // Alignment flags. Left and top are the plain case; right wins over centre, bottom over
    // middle.
    static constexpr int32_t kLeft = 0x1;
    static constexpr int32_t kRight = 0x2;
    static constexpr int32_t kCentre = 0x4;
    static constexpr int32_t kTop = 0x8;
    static constexpr int32_t kBottom = 0x10;
    static constexpr int32_t kMiddle = 0x20;

    // The state every font prints with until it is given another (flags 9, no shadow,
    // white text, black shadow, no clip).
    static GsFontPrintState& sharedDefault();

    void setColour(const RcColour& value) { colour.assign(value); }
    // Kinds 1 to 8 place the shadow 2 units away: 1 (-2, 2), 2 (-2, -2), 3 (2, 2),
    // 4 (2, -2), 5 (-2, 0), 6 (2, 0), 7 and 8 (0, -2); 9 switches it off (kind 0, offset
    // 0). Other kinds are stored without touching the offset.
    void setShadow(int32_t kind);

    int32_t flags = kLeft | kTop;
    int32_t shadowKind = 0; // 0: no shadow
    RcColour shadowColour{0.0f, 0.0f, 0.0f, 1.0f};
    RcColour colour{1.0f, 1.0f, 1.0f, 1.0f};
    float shadowOffsetX = 0.0f; // virtual units
    float shadowOffsetY = 0.0f;
    int32_t clipEnabled = 0;
    // The clip rectangle in virtual units (y down), used while clipEnabled is 1.
    float clipX = 0.0f;
    float clipY = 0.0f;
    float clipWidth = 0.0f;
    float clipHeight = 0.0f;
};
