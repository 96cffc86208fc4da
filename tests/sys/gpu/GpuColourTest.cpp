#include "sys/gpu/GpuPixelPipeline.h"
#include "sys/gpu/GpuVertexProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Each channel: 0 unless above 0 (NaN too), 255 from 1 up, else f x 255 + 0.5 truncated; the
// channels land in 0xAARRGGBB order.
TEST(GpuColour, PackClampsRoundsAndOrdersChannels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float rgba[4];
        uint32_t argb;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000u},
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu},
        {{1.0f, 0.0f, 0.0f, 0.0f}, 0x00FF0000u},
        {{0.0f, 1.0f, 0.0f, 0.0f}, 0x0000FF00u},
        {{0.0f, 0.0f, 1.0f, 0.0f}, 0x000000FFu},
        {{0.0f, 0.0f, 0.0f, 1.0f}, 0xFF000000u},
        {{2.0f, inf, 1e30f, 1.5f}, 0xFFFFFFFFu},
        {{-0.5f, -inf, nan, -0.0f}, 0x00000000u},
        {{0.5f, 0.25f, 0.75f, 0.1f}, 0x1A8040BFu},
        {{0.999f, 0.001f, 0.0019f, 0.0021f}, 0x01FF0000u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << std::hex << c.argb);
        EXPECT_EQ(c.argb, sys::packColour(c.rgba));
    }
}

// Every byte value survives unpacking to 0..1 and packing back, in each channel.
TEST(GpuColour, UnpackThenPackKeepsEveryByte)
{
    for (uint32_t byte = 0; byte < 256; ++byte)
    {
        const uint32_t argb =
            byte << 24 | (255 - byte) << 16 | (byte ^ 0x5A) << 8 | (byte * 7 & 0xFF);
        float rgba[4];
        sys::unpackColour(argb, rgba);
        EXPECT_EQ(argb, sys::packColour(rgba)) << byte;
    }
}

} // namespace
