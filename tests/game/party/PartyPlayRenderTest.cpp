#include "game/party/PartyPlayState.h"
#include "tests/game/party/PartyFrameTestSupport.h"
#include "tools/PartyBoardArtWriter.h"

#include <cmath>

namespace
{

using party_test::PartyFrameTest;

constexpr uint32_t kSingleColour = 0xFFFFFF00u;
constexpr uint32_t kInnerBullColour = 0xFFFF0000u;
constexpr uint32_t kCrosshairColour = 0xFF0000FFu;

// What the play state draws over the board, by mode and phase: the first round's bulls, the
// current target while the player aims, nothing where the mode has no target to show.
class PartyPlayRenderTest : public PartyFrameTest
{
protected:
    // The single-ring highlight of the top segment in yellow, the bulls as red and green
    // discs; the double and treble pictures are left out.
    void writeHighlights()
    {
        const float extent = PartyGameState::kHighlightSize / 480.0f;
        const float bullExtent = PartyGameState::kBullHighlightSize / 480.0f;
        write("textures/single.tga",
              tools::writeSegmentHighlightTga(256, extent, {{0.07f, 0.38f}, {0.43f, 0.64f}}, 255,
                                              255, 0));
        write("textures/inner.tga",
              tools::writeRingHighlightTga(32, bullExtent, {0.0f, 0.02f}, 255, 0, 0));
        write("textures/outer.tga",
              tools::writeRingHighlightTga(32, bullExtent, {0.02f, 0.07f}, 0, 255, 0));
        writePicture(PartyGameState::kHighlightNames[PartyGameState::kHighlightSingle],
                     "single.tga");
        writePicture(PartyGameState::kHighlightNames[PartyGameState::kHighlightInnerBull],
                     "inner.tga");
        writePicture(PartyGameState::kHighlightNames[PartyGameState::kHighlightOuterBull],
                     "outer.tga");
        // The crosshair and its shadow in blue, told apart from the highlights.
        write("textures/blue.tga", solidTga(4, 4, 0, 0, 255, 255));
        writePicture(PartyPlayer::kCrosshairName, "blue.tga");
        // The party game's background and board: shader files without a shader, so that
        // they draw nothing and only the play state's drawing shows.
        for (const char* folder : {"Common/", "Clock/", "Killer/", "Shanghai/"})
            for (const char* picture : {"Background.shader", "Board.shader"})
                write(std::string("Resources/PartyGames/") + folder + picture, "\n");
        writePicture(PartyPlayer::kCrosshairShadowName, "blue.tga");
    }

    // The play state of a new game of `mode`, run until it waits for a throw.
    PartyPlayState& play(int32_t mode)
    {
        writeHighlights();
        PartyGameState& game = makeGame(mode, 2);
        game.requestHighlights();
        BcResourceManager::instance()->loadRequested();
        auto* state = new PartyPlayState();
        game.changeState(state, 0);
        for (int32_t frame = 0; frame < 10 && !game.player(game.currentPlayer())->aiming(); ++frame)
            game.update();
        EXPECT_EQ(game.player(game.currentPlayer())->aiming(), 1);
        // One frame of aiming puts the crosshair on its sweep, off the bull.
        game.update();
        return *state;
    }

    // Board point (x, y) as a pixel of the 640 x 480 frame.
    static int px(float x) { return static_cast<int>((x + 1.0f) * 320.0f); }
    static int py(float y) { return static_cast<int>((1.0f - y) * 240.0f); }
};

TEST_F(PartyPlayRenderTest, TheHighlightFollowsThePhaseAndTheMode)
{
    struct Case
    {
        int32_t mode;
        int32_t phase;
        bool bulls;       // the first round's bull pictures
        bool singleOfOne; // the single ring of the 1 (the first target)
    };
    const Case cases[] = {
        {PartyPlayer::kClock, PartyPlayState::kFirstRound, true, false},
        {PartyPlayer::kKiller, PartyPlayState::kFirstRound, false, false},
        {PartyPlayer::kShanghai, PartyPlayState::kAim, false, true},
        {PartyPlayer::kStandard501, PartyPlayState::kAim, false, false},
    };
    // Inside the 1's outer single, 0.5 from the centre and a segment (18 degrees) right of
    // the top, with the squeeze of x; the crosshair circles at 0.25.
    const float angle = 0.31415927f;
    const int singleX = px(0.5f * std::sin(angle) * 0.75f);
    const int singleY = py(0.5f * std::cos(angle));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        PartyPlayState& state = play(c.mode);
        ASSERT_EQ(state.phase(), c.phase);
        const std::vector<uint32_t> rest = pixelsOf([] {});
        const std::vector<uint32_t> shown = pixelsOf([&] { m_game->renderPass(); });
        EXPECT_EQ(at(shown, 320, 240) == kInnerBullColour, c.bulls);
        EXPECT_EQ(at(shown, singleX, singleY) == kSingleColour, c.singleOfOne);
        int changed = 0;
        int crosshair = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                crosshair += at(shown, x, y) == kCrosshairColour;
        EXPECT_GE(crosshair, 48 * 48) << "the current player's crosshair is drawn last";
        // Over the board only: the side panel draws in the corners.
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                changed += (x - 320) * (x - 320) + (y - 240) * (y - 240) < 160 * 160 &&
                           at(shown, x, y) != at(rest, x, y) && at(shown, x, y) != kCrosshairColour;
        EXPECT_EQ(changed > 0, c.bulls || c.singleOfOne);
        BcState::destroy(m_game);
        m_game = nullptr;
        BcResourceManager::destroyInstance();
        BcResourceManager::instance()->pushLevel();
    }
}

} // namespace
