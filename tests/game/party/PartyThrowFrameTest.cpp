/*
 * Draws parts of the party game into a frame and checks the pixels against positions worked out
 * from board coordinates. Each test writes plain coloured pictures, makes a game and loads the
 * requested resources, then takes one frame with nothing extra drawn and another with the part
 * under test. Pixels the part should cover must have its picture's colour, and pixels clearly
 * outside it must match the first frame. Pixels near an edge are left out, because filtering can
 * blend them.
 */
#include "tests/game/party/PartyFrameTestSupport.h"

#include "base/BcFrameClock.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/PartyBoardArtWriter.h"

#include <array>
#include <cmath>

namespace
{

using party_test::PartyFrameTest;

// One side of a rectangle test for a pixel's centre: 1 inside by more than `margin`, -1
// outside by more than `margin`, 0 on the edge band.
struct Rect
{
    float left, top, right, bottom;
    // With a left edge of 100.4 and a margin of 0.25, pixel 100 has its centre at 100.5, inside
    // the band from 100.15 to 100.65, so the answer is 0 and callers skip it.
    int side(int x, int y, float margin) const
    {
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        if (cx > left + margin && cx < right - margin && cy > top + margin && cy < bottom - margin)
            return 1;
        if (cx < left - margin || cx > right + margin || cy < top - margin || cy > bottom + margin)
            return -1;
        return 0;
    }
};

// The 48 x 48 square around a board point, in pixels.
Rect squareAround(const BcVector3& point)
{
    // Board coordinates run from -1 to 1 with y up, while pixels run over 640 x 480 with y down.
    // The bull at (0, 0) becomes (320, 240), so its square spans 296 to 344 across and 216 to 264
    // down.
    const float x = (point.x + 1.0f) * 320.0f;
    const float y = (1.0f - point.y) * 240.0f;
    return {x - 24.0f, y - 24.0f, x + 24.0f, y + 24.0f};
}

class PartyThrowFrameTest : public PartyFrameTest
{
};

TEST_F(PartyThrowFrameTest, TheCrosshairAndItsShadowAre48SquaresAtTheirPoints)
{
    writePicture("Shaders/Crosshair/PartyCrosshair.shader", "red.tga");
    writePicture("Shaders/Crosshair/PartyCrosshairShadow.shader", "green.tga");
    PartyGameState& game = makeGame(PartyPlayer::kStandard501, 2, 1);
    BcResourceManager::instance()->loadRequested();
    PartyPlayer& p = *game.player(0);
    ASSERT_NE(p.crosshairBitmap(), nullptr);
    ASSERT_NE(p.crosshairShadowBitmap(), nullptr);
    // The empty callback gives the background that pixels outside both squares must still show.
    const std::vector<uint32_t> rest = pixelsOf([] {});
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;

    // Two places of the sweep on the virtual clock: up a little to the right, then down to
    // the right.
    sys::HighResolutionClock::setVirtual(true);
    // The frame clock is made anew after the switch to virtual time and before any advance, so the
    // first step measures only the time the loop adds.
    BcFrameClock::destroyInstance();
    BcFrameClock::instance();
    p.startTurn();
    // These are steps, not points in time: the second frame comes 2100 virtual milliseconds after
    // the start.
    for (double ms : {100.0, 2000.0})
    {
        SCOPED_TRACE(testing::Message() << ms << " ms on");
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms / 1000.0 * static_cast<double>(sys::HighResolutionClock::frequency())));
        BcFrameClock::instance()->step();
        // 0 means no dart was thrown, so the crosshair is still being aimed when it is drawn.
        ASSERT_EQ(p.aimAndThrow(), 0);
        const Rect crosshair = squareAround(p.crosshairPos());
        const Rect shadow = squareAround(p.shadowPos());
        const std::vector<uint32_t> shown = pixelsOf([&] { p.drawCrosshair(); });
        int redCount = 0, greenCount = 0, wrong = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
            {
                const uint32_t pixel = at(shown, x, y);
                const int onCrosshair = crosshair.side(x, y, 0.25f);
                const int onShadow = shadow.side(x, y, 0.25f);
                // The crosshair is asked first because it covers the shadow where they overlap.
                // Green is expected only where a pixel is clearly off the crosshair.
                if (onCrosshair == 1)
                {
                    wrong += pixel != red;
                    ++redCount;
                }
                else if (onCrosshair == -1 && onShadow == 1)
                {
                    wrong += pixel != green;
                    ++greenCount;
                }
                else if (onCrosshair == -1 && onShadow == -1)
                    wrong += pixel != at(rest, x, y);
            }
        EXPECT_EQ(wrong, 0);
        // The margin leaves an open span of 47.5 pixels each way, which holds at least 47 pixel
        // centres wherever the square falls.
        EXPECT_GE(redCount, 47 * 47);
        // The shadow shows 2.4 pixels right of and 1.8 below the crosshair.
        EXPECT_GE(greenCount, 48 + 47);
    }
    BcFrameClock::destroyInstance();
    sys::HighResolutionClock::setVirtual(false);
}

class PartyHighlightFrameTest : public PartyFrameTest
{
protected:
    // The highlight pictures: each ring of the top segment in its colour, the bulls as discs.
    void writeHighlights()
    {
        // One board unit is 240 pixels, so size / 480 is half the square's side in board units; 32
        // pixels give about 0.067.
        const float extent = PartyGameState::kHighlightSize / 480.0f;
        const float bullExtent = PartyGameState::kBullHighlightSize / 480.0f;
        write("textures/single.tga",
              tools::writeSegmentHighlightTga(256, extent, {{0.07f, 0.38f}, {0.43f, 0.64f}}, 255,
                                              255, 0));
        write("textures/treble.tga",
              tools::writeSegmentHighlightTga(256, extent, {{0.38f, 0.43f}}, 0, 255, 255));
        write("textures/double.tga",
              tools::writeSegmentHighlightTga(256, extent, {{0.64f, 0.69f}}, 255, 0, 255));
        write("textures/inner.tga",
              tools::writeRingHighlightTga(32, bullExtent, {0.0f, 0.02f}, 255, 0, 0));
        // The ring's outer radius of 0.07 is 16.8 pixels, just past the 16 pixel half side, so the
        // square cuts it off.
        write("textures/outer.tga",
              tools::writeRingHighlightTga(32, bullExtent, {0.02f, 0.07f}, 0, 255, 0));
        const char* const images[] = {"single.tga", "double.tga", "treble.tga", "outer.tga",
                                      "inner.tga"};
        // Pictures are paired with names by index, so the list above must keep the order of
        // kHighlightNames.
        for (int32_t which = 0; which < PartyGameState::kHighlightCount; ++which)
            writePicture(PartyGameState::kHighlightNames[which], images[which]);
    }
};

TEST_F(PartyHighlightFrameTest, AClockTargetLightsItsSegmentsThreeRingsAndNothingElse)
{
    writeHighlights();
    PartyGameState& game = makeGame(PartyPlayer::kClock, 2);
    game.requestHighlights();
    BcResourceManager::instance()->loadRequested();
    for (int32_t which = 0; which < PartyGameState::kHighlightCount; ++which)
        ASSERT_NE(game.highlightBitmap(which), nullptr) << which;
    PartyPlayer& p = *game.player(0);
    // Bit number - 1 stands for a number, so progress 6 gives bit 6, the 7.
    p.setProgress(6);
    uint32_t flags = 0, rings = 0;
    p.currentTarget(flags, rings);
    ASSERT_EQ(flags, 1u << 6);

    const std::vector<uint32_t> rest = pixelsOf([] {});
    const std::vector<uint32_t> shown = pixelsOf([&] { game.drawTargetHighlight(flags, rings); });
    // A pixel is judged where the lookup gives the same answer 4 pixels around it (the
    // pictures' texels are 2 pixels, and filtering reaches one texel further).
    const uint32_t ringColours[] = {0, 0xFFFFFF00u, 0xFFFF00FFu, 0, 0xFF00FFFFu};
    int wrong = 0;
    // Indexed by the ring value itself (1 single, 2 double, 4 treble), hence five entries with two
    // unused.
    std::array<int, 5> litByRing{};
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
        {
            // 2 marks samples that disagree, and no later sample can undo it.
            uint32_t expected = 1; // undecided
            for (int dy = -4; dy <= 4; dy += 4)
                for (int dx = -4; dx <= 4; dx += 4)
                {
                    // The reverse of squareAround, taken at the sample's pixel centre.
                    const BcVector3 point{(static_cast<float>(x + dx) + 0.5f) / 320.0f - 1.0f,
                                          1.0f - (static_cast<float>(y + dy) + 0.5f) / 240.0f,
                                          0.0f};
                    int32_t number = 0, multiplier = 0;
                    uint32_t bedFlags = 0, ring = 0;
                    game.lookupBoard(point, number, multiplier, bedFlags, ring);
                    // The background is read at the judged pixel, not at the sample, so samples
                    // off the 7 agree with each other. The ring limit also keeps the index inside
                    // the table.
                    const uint32_t lit =
                        number == 7 && ring <= 4 ? ringColours[ring] : at(rest, x, y);
                    if (expected == 1)
                        expected = lit;
                    else if (expected != lit)
                        expected = 2; // on an edge
                }
            if (expected == 2)
                continue;
            if (at(shown, x, y) != expected)
            {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << at(shown, x, y)
                              << " for " << expected;
            }
            for (uint32_t ring : {1u, 2u, 4u})
                litByRing[ring] += expected == ringColours[ring];
        }
    EXPECT_EQ(wrong, 0);
    // Both singles, the treble and the double of the 7 show.
    EXPECT_GT(litByRing[1], 1500);
    // Treble and double are 0.05 units, or 12 pixels, deep. Samples 4 pixels away rule out most of
    // that, so few pixels remain to count.
    EXPECT_GT(litByRing[4], 10);
    EXPECT_GT(litByRing[2], 10);
}

TEST_F(PartyHighlightFrameTest, TheBullsAre32SquaresWithTheInnerUnderTheOuter)
{
    writeHighlights();
    PartyGameState& game = makeGame(PartyPlayer::kClock, 2);
    game.requestHighlights();
    BcResourceManager::instance()->loadRequested();
    const std::vector<uint32_t> rest = pixelsOf([] {});
    const std::vector<uint32_t> shown = pixelsOf([&] { game.drawBullHighlights(); });
    // The inner bull's disc at the centre, the outer's ring to the square's edge.
    EXPECT_EQ(at(shown, 320, 240), 0xFFFF0000u);
    // The inner disc ends at 0.02 units, or 4.8 pixels, so 9 pixels out is already the outer ring.
    EXPECT_EQ(at(shown, 320 + 9, 240), 0xFF00FF00u);
    EXPECT_EQ(at(shown, 320, 240 - 10), 0xFF00FF00u);
    EXPECT_EQ(at(shown, 320 - 12, 240 + 2), 0xFF00FF00u);
    int changed = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            changed += at(shown, x, y) != at(rest, x, y);
    // Within the 32 x 32 square and nowhere else.
    EXPECT_LE(changed, 32 * 32);
    // The cut ring leaves only the square's corners bare, roughly 860 of 1024 pixels covered; the
    // bound leaves room for blended edges.
    EXPECT_GT(changed, 700);
    EXPECT_EQ(at(shown, 320 + 17, 240), at(rest, 320 + 17, 240));
    EXPECT_EQ(at(shown, 320, 240 + 17), at(rest, 320, 240 + 17));
}

} // namespace
