#include "base/BcResourceManager.h"
#include "game/party/PartyBoardDisplay.h"
#include "tests/scene/ScreenTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{

// The side panel of each party game drawn from the generated content's pictures on a
// 640 x 480 frame.
class ContentPartyPanel : public ScreenTest
{
protected:
    ContentPartyPanel() : m_cwd(GeneratedContent::instance().path())
    {
        std::filesystem::remove("error.log");
        renderer->init(nullptr, 640, 480, 0, 0, 1, 0, 0);
    }
    ~ContentPartyPanel() override { std::filesystem::remove("error.log"); }

    // The frame of every row showing `status`, with the fields below.
    std::vector<uint32_t> drawn(PartyBoardDisplay& display, uint32_t status)
    {
        for (int32_t row = 0; row < PartyBoardDisplay::kRows; ++row)
        {
            display.setRowStatus(row, status);
            display.setField(row, PartyBoardDisplay::kValueKey, 8888);
            display.setField(row, PartyBoardDisplay::kLivesKey, 3);
            display.setField(row, PartyBoardDisplay::kTargetKey, 20);
            display.setField(row, PartyBoardDisplay::kDartsKey, 0); // three darts in hand
        }
        const sys::HeadlessPresenter& shown = frame([&] { display.draw(); });
        std::vector<uint32_t> pixels;
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < 640; ++x)
                pixels.push_back(shown.pixel(x, y));
        return pixels;
    }

    ScopedWorkingDirectory m_cwd;
};

// The display bits the play state gives the rows of each mode (0x1 value, 0x2 lives, 0x4
// target number, 0x8 ring panel, 0x100 darts in hand).
constexpr uint32_t kDisplayBits[15] = {0x101, 0x101, 0x101, 0x104, 0x104, 0x10c, 0x101, 0x101,
                                       0x101, 0x101, 0x101, 0x106, 0x103, 0x101, 0x108};

// In every mode the three darts in hand of each row stand clear of everything else the row
// shows (its number, target, lives and slider): no pixel that the numbers drew changes when
// the darts are added, and the darts do show.
TEST_F(ContentPartyPanel, TheDartsInHandStandClearOfTheNumbersInEveryMode)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    for (int32_t mode = 0; mode < 15; ++mode)
    {
        SCOPED_TRACE(mode);
        PartyBoardDisplay display(mode);
        display.load();
        BcResourceManager::instance()->loadRequested();
        const uint32_t numbers = kDisplayBits[mode] & ~PartyBoardDisplay::kShowDarts;
        const std::vector<uint32_t> blank = drawn(display, 0);
        const std::vector<uint32_t> withNumbers = drawn(display, numbers);
        const std::vector<uint32_t> withDarts =
            drawn(display, numbers | PartyBoardDisplay::kShowDarts);
        int numberPixels = 0, dartPixels = 0, shared = 0;
        for (size_t i = 0; i < blank.size(); ++i)
        {
            const bool number = withNumbers[i] != blank[i];
            const bool dart = withDarts[i] != withNumbers[i];
            numberPixels += number;
            dartPixels += dart;
            shared += number && dart;
        }
        if (numbers & (PartyBoardDisplay::kShowValue | PartyBoardDisplay::kShowTarget))
        {
            EXPECT_GT(numberPixels, 400);
        }
        EXPECT_GT(dartPixels, 4 * 3 * 40); // four rows of three darts
        EXPECT_EQ(shared, 0);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// Where the party HUD's player number badges ("player_1" .. "player_4", 96 pixels square)
// stand beside each row's corner: x0, y0, x1, y1.
constexpr int kBadges[4][4] = {
    {142, 12, 238, 108}, {402, 12, 498, 108}, {142, 372, 238, 468}, {402, 372, 498, 468}};

// In the modes that show lives (killer and knockout) the hearts show in every row and no
// pixel they draw falls on a player's number badge.
TEST_F(ContentPartyPanel, TheLivesStandClearOfThePlayerBadges)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    for (int32_t mode : {11, 12})
    {
        SCOPED_TRACE(mode);
        PartyBoardDisplay display(mode);
        display.load();
        BcResourceManager::instance()->loadRequested();
        const uint32_t others = kDisplayBits[mode] & ~PartyBoardDisplay::kShowLives;
        const std::vector<uint32_t> without = drawn(display, others);
        const std::vector<uint32_t> with = drawn(display, others | PartyBoardDisplay::kShowLives);
        int onBadges = 0;
        int perQuarter[4] = {0, 0, 0, 0};
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < 640; ++x)
            {
                if (with[y * 640 + x] == without[y * 640 + x])
                    continue;
                ++perQuarter[(y < 240 ? 0 : 2) + (x < 320 ? 0 : 1)];
                for (const auto& badge : kBadges)
                    onBadges += static_cast<int>(x) >= badge[0] && static_cast<int>(x) < badge[2] &&
                                static_cast<int>(y) >= badge[1] && static_cast<int>(y) < badge[3];
            }
        for (int quarter = 0; quarter < 4; ++quarter)
            EXPECT_GT(perQuarter[quarter], 3 * 100) << "row " << quarter + 1;
        EXPECT_EQ(onBadges, 0);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// Odd man in's slider (in or out) shows beside each row and stays off the board's numbers,
// which stand round the board's centre (320, 240) out to 202 pixels, and off the solid square
// of each player's badge (the badge picture less its 6-pixel clear border).
TEST_F(ContentPartyPanel, TheOddManInSliderStandsClearOfTheBoardNumbersAndTheBadges)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    PartyBoardDisplay display(13);
    display.load();
    BcResourceManager::instance()->loadRequested();
    const std::vector<uint32_t> blank = drawn(display, 0);
    for (uint32_t status : {PartyBoardDisplay::kCurrent, PartyBoardDisplay::kOddManOut})
    {
        SCOPED_TRACE(status);
        const std::vector<uint32_t> with = drawn(display, status);
        int onNumbers = 0, onBadges = 0;
        int perQuarter[4] = {0, 0, 0, 0};
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < 640; ++x)
            {
                if (with[y * 640 + x] == blank[y * 640 + x])
                    continue;
                ++perQuarter[(y < 240 ? 0 : 2) + (x < 320 ? 0 : 1)];
                const float dx = static_cast<float>(x) + 0.5f - 320.0f;
                const float dy = static_cast<float>(y) + 0.5f - 240.0f;
                onNumbers += dx * dx + dy * dy < 202.0f * 202.0f;
                for (const auto& badge : kBadges)
                    onBadges +=
                        static_cast<int>(x) >= badge[0] + 6 && static_cast<int>(x) < badge[2] - 6 &&
                        static_cast<int>(y) >= badge[1] + 6 && static_cast<int>(y) < badge[3] - 6;
            }
        for (int quarter = 0; quarter < 4; ++quarter)
            EXPECT_GT(perQuarter[quarter], 100) << "row " << quarter + 1;
        EXPECT_EQ(onNumbers, 0);
        EXPECT_EQ(onBadges, 0);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

} // namespace
