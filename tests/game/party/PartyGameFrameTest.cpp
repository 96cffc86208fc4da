#include "game/party/PartyOverState.h"
#include "scene/GsBitmap.h"
#include "scene/GsSprite.h"
#include "tests/game/party/PartyFrameTestSupport.h"
#include "tools/TgaWriter.h"

#include <cmath>

namespace
{

using party_test::PartyFrameTest;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A `size` x `size` picture, top row first, each pixel the colour `colourAt` gives it
// (0xAARRGGBB).
std::string picture(int size, const std::function<uint32_t(int x, int y)>& colourAt)
{
    tools::TgaFile file;
    file.width = static_cast<uint16_t>(size);
    file.height = static_cast<uint16_t>(size);
    file.descriptor = 0x28;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const uint32_t c = colourAt(x, y);
            for (int shift : {0, 8, 16, 24})
                file.pixelData += static_cast<char>((c >> shift) & 0xFFu);
        }
    return tools::writeTga(file);
}

class PartyGameFrameTest : public PartyFrameTest
{
protected:
    // The background: red, green, blue and white quarters (top left, top right, bottom left,
    // bottom right); the board: black with a red dot in its middle.
    void writeArt(const char* folder)
    {
        write("textures/quarters.tga",
              picture(8, [](int x, int y)
                      { return y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite); }));
        write("textures/board.tga",
              picture(8, [](int x, int y)
                      { return (x == 3 || x == 4) && (y == 3 || y == 4) ? kRed : kBlack; }));
        const std::string base = std::string("Resources/PartyGames/") + folder;
        writePicture(base + "Background.shader", "quarters.tga");
        // Pictures of one sort are drawn in the shader list's order: the board sorts after
        // the background, as the highlight after the board.
        write(base + "Board.shader",
              tools::writeShaderScript({{"board",
                                         {"cull none", "sort 17"},
                                         {{{"map textures/board.tga", "blendfunc blend"}}}}}));
    }
};

// The x01 modes show their background as four quarters, each mirrored away from the centre
// lines; the others show it once. The board covers the middle 512 x 512.
TEST_F(PartyGameFrameTest, QuadrantsMirrorAboutTheCentreLinesAndTheBoardSitsCentred)
{
    struct Case
    {
        int32_t mode;
        const char* folder;
        // Near the screen's corners, and at the left a little above the middle.
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
        uint32_t nearMiddleLeft;
    };
    const Case cases[] = {
        {PartyPlayer::kStandard501, "Common/", kRed, kRed, kRed, kRed, kBlue},
        {PartyPlayer::kShanghai, "Shanghai/", kRed, kGreen, kBlue, kWhite, kRed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        writeArt(c.folder);
        PartyGameState& game = makeGame(c.mode, 2);
        ASSERT_NE(game.backgroundBitmap(), nullptr);
        ASSERT_NE(game.boardBitmap(), nullptr);
        ASSERT_NE(game.boardBitmap()->currentShader(), game.backgroundBitmap()->currentShader());
        const std::vector<uint32_t> shown = pixelsOf([&] { game.renderPass(); });
        EXPECT_EQ(at(shown, 50, 50), c.topLeft);
        EXPECT_EQ(at(shown, 589, 50), c.topRight);
        EXPECT_EQ(at(shown, 50, 429), c.bottomLeft);
        EXPECT_EQ(at(shown, 589, 429), c.bottomRight);
        EXPECT_EQ(at(shown, 50, 200), c.nearMiddleLeft);
        if (game.fourQuadrantBackground())
        {
            // Every background pixel beside the board has its mirror images about both lines.
            int mismatched = 0;
            // (Away from the seams where the picture's edges meet.)
            for (int y = 8; y < 480; y += 4)
                for (int x = 8; x < 60; x += 4)
                    mismatched += std::abs(y % 120 - 60) < 52 &&
                                          (!near(at(shown, x, y), at(shown, 639 - x, y), 40) ||
                                           !near(at(shown, x, y), at(shown, x, 479 - y), 40))
                                      ? 1
                                      : 0;
            EXPECT_EQ(mismatched, 0);
        }
        // The board: black from x 64 to 575 (it is taller than the screen), its red middle
        // on the screen's centre.
        for (int y : {5, 240, 474})
        {
            EXPECT_EQ(at(shown, 66, y), kBlack) << y;
            EXPECT_EQ(at(shown, 573, y), kBlack) << y;
            EXPECT_NE(at(shown, 61, y), kBlack) << y;
            EXPECT_NE(at(shown, 578, y), kBlack) << y;
        }
        EXPECT_EQ(at(shown, 320, 240), kRed);
        EXPECT_EQ(at(shown, 319, 239), kRed);
        EXPECT_EQ(at(shown, 320 + 100, 240), kBlack);
        EXPECT_EQ(at(shown, 320 - 100, 240), kBlack);
        EXPECT_EQ(at(shown, 320, 240 + 100), kBlack);
        EXPECT_EQ(at(shown, 320, 240 - 100), kBlack);
    }
}

// The game-over state spins the single-ring highlight over the board a segment a frame;
// the party game sets its own pictures back on the shared sprite each frame.
TEST_F(PartyGameFrameTest, TheGameOverHighlightTurnsASegmentAFrame)
{
    writeArt("Fives/");
    // The highlight: a green mark near the top of a clear picture.
    write("textures/highlight.tga",
          picture(16, [](int x, int y)
                  { return (x == 7 || x == 8) && (y == 1 || y == 2) ? kGreen : 0x00000000u; }));
    write("Resources/PartyGames/Common/highlight_single.shader",
          tools::writeShaderScript({{"highlight",
                                     {"cull none", "sort 18"},
                                     {{{"map textures/highlight.tga", "blendfunc blend"}}}}}));
    PartyGameState& game = makeGame(PartyPlayer::kFives, 2);
    ASSERT_NE(game.highlightBitmap(PartyGameState::kHighlightSingle), nullptr);
    auto* over = new PartyOverState();
    game.changeState(over, 0);
    game.update();
    ASSERT_EQ(game.currentChild(), over);

    // The mark's centre is 0.75 of the way from the middle to the top of the 512 board.
    const float radius = 256.0f * 0.75f;
    for (int frame = 0; frame < 12; ++frame)
    {
        SCOPED_TRACE(frame);
        const float angle = over->spinAngle();
        EXPECT_NEAR(angle, std::fmod(0.31415927f * static_cast<float>(frame), 6.2831855f), 1e-4f);
        const std::vector<uint32_t> shown = pixelsOf([&] { game.renderPass(); });
        // Clockwise on screen from straight up.
        const int x = static_cast<int>(std::lround(320.0 + radius * std::sin(angle)));
        const int y = static_cast<int>(std::lround(240.0 - radius * std::cos(angle)));
        EXPECT_EQ(at(shown, x, y), kGreen) << x << "," << y;
        // Where it stood a quarter turn before there is board again.
        const int bx = static_cast<int>(std::lround(320.0 + radius * std::sin(angle - 1.5707964f)));
        const int by = static_cast<int>(std::lround(240.0 - radius * std::cos(angle - 1.5707964f)));
        EXPECT_EQ(at(shown, bx, by), kBlack) << bx << "," << by;
        EXPECT_EQ(game.backgroundSprite()->bitmap(),
                  game.highlightBitmap(PartyGameState::kHighlightSingle));
    }
    // The next frame starts with the party game's own pictures.
    const std::vector<uint32_t> shown = pixelsOf([&] { game.renderPass(); });
    EXPECT_EQ(at(shown, 50, 50), kRed);
}

} // namespace
