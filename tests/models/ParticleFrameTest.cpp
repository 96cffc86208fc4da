/*
 * Renders an emitter of sprite particles into a small headless frame and judges the motion from
 * the pixels alone. Each round steps the virtual clock, updates the emitter and draws it through
 * the camera, then compares the rows that differ from the background with those of the round
 * before.
 */
#include "tests/models/ParticleElementTestSupport.h"

#include <algorithm>

namespace
{

// The topmost and bottommost rows holding a pixel unlike the top-left corner; -1 when none.
std::pair<int, int> litRows(const sys::HeadlessPresenter& shown)
{
    // The corner pixel serves as the background, so the scene must leave that corner empty.
    const uint32_t background = shown.pixel(0, 0);
    int top = -1;
    int bottom = -1;
    for (uint32_t y = 0; y < shown.height(); ++y)
        for (uint32_t x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != background)
            {
                if (top < 0)
                    top = static_cast<int>(y);
                // Rows are visited from top to bottom, so the last one written here is the
                // bottommost, while the top is set only once.
                bottom = static_cast<int>(y);
            }
    return {top, bottom};
}

} // namespace

TEST_F(ParticleElementTest, RisingSpriteParticlesCoverPixelsAboveTheirEmitterHigherFrameByFrame)
{
    tools::ParticleValueText scale;
    scale.value = "const 0.2";
    std::vector<std::string> sprite = tools::particleValueLines("scale", scale);
    sprite.push_back("map textures/white.tga");
    GsParticleGroup& group = loadScript(
        {{"sprite", "x", sprite},
         {"particle", "p", {"lifetime const 10", "attachment x"}},
         {"emitter", "e",
          {"coneangle const 90", "angle const 90", "emitvelocity const 150", "emitrate const 10",
           "initialparticle p", "particle 1 p"}}});
    GsParticleEmitterInstance emitter(group.findEmitter("e"));
    emitter.matrix().setTranslation({0, -120, 0});

    int emitterRow = -1;
    // Starting at the frame's height lets any lit row of the first frame count as higher.
    int previousTop = kHeight;
    for (int f = 0; f < 6; ++f)
    {
        // The clock has to move before the update, which takes its elapsed time from it.
        step(0.1);
        emitter.update();
        const auto [top, bottom] = litRows(frame(
            [&]
            {
                camera.apply();
                emitter.render();
            }));
        ASSERT_GE(top, 0) << "frame " << f;
        if (f == 0)
        {
            // One particle, just born at the emitter, below the middle of the screen.
            emitterRow = bottom;
            EXPECT_GT(top, kHeight / 2);
            EXPECT_LE(bottom - top, 4);
        }
        EXPECT_LE(bottom, emitterRow) << "frame " << f; // nothing below the emitter
        EXPECT_LT(top, previousTop) << "frame " << f;   // the oldest one rises
        previousTop = top;
    }
    // Over all six frames the rise must exceed 8 rows, so a creep of one row per frame is not
    // enough.
    EXPECT_LT(previousTop, emitterRow - 8);
}
