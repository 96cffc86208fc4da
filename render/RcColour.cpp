#include "render/RcColour.h"

#include <cmath>

namespace
{

uint32_t toByte(float component)
{
    // nearbyint rounds halves to even under the default rounding mode; NaN counts as 0.
    const float scaled = std::nearbyint(component * 255.0f);
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

} // namespace

uint32_t RcColour::toArgb() const
{
    return toByte(a) << 24 | toByte(r) << 16 | toByte(g) << 8 | toByte(b);
}
