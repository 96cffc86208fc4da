#include "game/frontend/MenuSlide.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using Drawn = std::vector<std::pair<int32_t, float>>;

// Both ways: the shown picture travels its own distance for the direction, the incoming one
// keeps the slide's distance on the side the shown one leaves; a slide that has arrived makes
// the incoming picture the one shown, at rest, and drops the flags.
TEST(MenuSlide, EachWayMovesTheShownPictureToItsEndWithTheIncomingOneFollowing)
{
    constexpr float kRestY = -0.05f;
    constexpr float kNext = 0.79f;
    constexpr float kPrevious = 0.78f;
    constexpr float kDistance = 0.75f;
    struct Case
    {
        bool toNext;
        float travel;         // signed, from rest to the end
        float incomingOffset; // from the shown picture
    };
    for (const Case& c : {Case{true, kNext, -kDistance}, Case{false, -kPrevious, kDistance}})
    {
        SCOPED_TRACE(c.toNext);
        MenuSlide slide(0.5f, kRestY, 0.0f, kNext, kPrevious, kDistance, 500.0f);
        int32_t shown = 2, target = 2, toNext = 0, toPrevious = 0;
        const MenuSlide::Pictures pictures{shown, target, toNext, toPrevious};
        Drawn drawn;
        const auto record = [&](int32_t index, float y) { drawn.emplace_back(index, y); };

        slide.render(pictures, 100.0f, record);
        ASSERT_EQ(drawn, (Drawn{{2, kRestY}}));

        slide.start(pictures, c.toNext, 7);
        EXPECT_EQ(target, 7);
        EXPECT_EQ(toNext, c.toNext ? 1 : 0);
        EXPECT_EQ(toPrevious, c.toNext ? 0 : 1);
        for (int frame = 1; frame <= 4; ++frame)
        {
            drawn.clear();
            slide.render(pictures, 100.0f, record);
            const float y = kRestY + c.travel * static_cast<float>(frame) / 5.0f;
            ASSERT_EQ(drawn.size(), 2u) << frame;
            EXPECT_EQ(drawn[0].first, 7);
            EXPECT_NEAR(drawn[0].second, y + c.incomingOffset, 1e-5f) << frame;
            EXPECT_EQ(drawn[1].first, 2);
            EXPECT_NEAR(drawn[1].second, y, 1e-5f) << frame;
            EXPECT_EQ(shown, 2);
        }
        // Past the slide's time: arrived.
        drawn.clear();
        slide.render(pictures, 150.0f, record);
        EXPECT_EQ(drawn, (Drawn{{7, kRestY}}));
        EXPECT_EQ(shown, 7);
        EXPECT_EQ(toNext + toPrevious, 0);
    }
}

TEST(MenuSlide, AStoppedSlideKeepsThePictureShownAndAFreshStartBeginsFromRest)
{
    MenuSlide slide(0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 400.0f);
    int32_t shown = 1, target = 1, toNext = 0, toPrevious = 0;
    const MenuSlide::Pictures pictures{shown, target, toNext, toPrevious};
    Drawn drawn;
    const auto record = [&](int32_t index, float y) { drawn.emplace_back(index, y); };

    slide.start(pictures, true, 3);
    slide.render(pictures, 300.0f, record);
    MenuSlide::stop(pictures);
    drawn.clear();
    slide.render(pictures, 100.0f, record);
    EXPECT_EQ(drawn, (Drawn{{1, 0.0f}}));

    // The time of the stopped slide does not carry over.
    slide.start(pictures, false, 0);
    drawn.clear();
    slide.render(pictures, 100.0f, record);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[1].second, -0.25f, 1e-6f);
    EXPECT_NEAR(drawn[0].second, 0.75f, 1e-6f);
}

} // namespace
