/*
 * Checks how sprite settings pack alpha and tint into one 32-bit colour, alpha in the top byte,
 * then red, green and blue.
 */
#include "scene/GsSpriteSettings.h"

#include <gtest/gtest.h>

namespace
{

TEST(SpriteSettings, PackTheirAlphaClampedAndTheirTint)
{
    GsSpriteSettings settings;
    EXPECT_EQ(settings.bitmap, nullptr);
    EXPECT_EQ(settings.packedColour(), 0xFFFFFFFFu);
    EXPECT_TRUE(settings.isKindOf(GsSpriteSettings::staticClassId()));
    EXPECT_EQ(settings.parentClassId(), nullptr);
    // Alpha is clamped to 0..1, scaled by 255 and rounded: 0.2 gives 51 or 0x33, 0.5 gives 127.5
    // and so 0x80.
    const struct
    {
        float alpha;
        uint32_t packed;
    } cases[] = {{0.2f, 0x33FFFFFFu},  {0.5f, 0x80FFFFFFu}, {0.0f, 0x00FFFFFFu},
                 {-0.5f, 0x00FFFFFFu}, {1.5f, 0xFFFFFFFFu}, {-40.0f, 0x00FFFFFFu}};
    for (const auto& c : cases)
    {
        settings.setAlpha(c.alpha);
        EXPECT_EQ(settings.packedColour(), c.packed) << c.alpha;
    }
    settings.setAlpha(1.0f);
    settings.red = 0x12;
    settings.green = 0x34;
    settings.blue = 0x56;
    EXPECT_EQ(settings.packedColour(), 0xFF123456u);
}

} // namespace
