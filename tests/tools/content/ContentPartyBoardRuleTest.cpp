#include "base/BcImage.h"
#include "base/BcState.h"
#include "base/BcVector3.h"
#include "game/frontend/PartySettings.h"
#include "game/party/PartyGameState.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/content/ContentBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using content::ContentBoard;

// The board picture and the highlights are drawn 512 x 512 screen pixels at the centre of the
// 640 x 480 screen, whose half width and half height are one unit of board space.
constexpr int kBoardPixels = 512;
constexpr double kHalfWidth = 320.0;
constexpr double kHalfHeight = 240.0;

// The picture a ".shader" of the sample content maps, read with the engine's reader.
bool readShaderPicture(const std::string& shaderFile, BcImage& image)
{
    const GeneratedContent& content = GeneratedContent::instance();
    std::istringstream words(GeneratedContent::readFile(content.path() + "/" + shaderFile));
    for (std::string word; words >> word;)
    {
        std::string texture;
        if (word == "map" && words >> texture)
            return image.readTga(BcString((content.path() + "/" + texture).c_str()),
                                 BcImage::kRgba32);
    }
    return false;
}

// The bed the party game's lookup gives a pixel offset from the board's centre (x right,
// y down).
struct Bed
{
    int32_t number = 0;
    int32_t multiplier = 0;
    bool operator==(const Bed&) const = default;
};

class PartyBoardByRule : public ::testing::Test
{
protected:
    PartyBoardByRule() : m_game(new PartyGameState()) {}
    ~PartyBoardByRule() override
    {
        BcState::destroy(m_game);
        PartySettings::destroyInstance();
    }

    Bed bedAt(double dx, double dy)
    {
        Bed bed;
        int32_t number = 0;
        int32_t multiplier = 0;
        uint32_t flags = 0;
        uint32_t ring = 0;
        m_game->lookupBoard(BcVector3(static_cast<float>(dx / kHalfWidth),
                                      static_cast<float>(-dy / kHalfHeight), 0.0f),
                            number, multiplier, flags, ring);
        bed.number = number;
        bed.multiplier = multiplier;
        return bed;
    }
    // True when the lookup gives the same bed `margin` pixels away in all eight directions:
    // the point is that far from every bed edge.
    bool inside(double dx, double dy, double margin)
    {
        const Bed here = bedAt(dx, dy);
        for (int i = 0; i < 8; ++i)
        {
            const double a = i * 3.14159265358979 / 4.0;
            if (!(bedAt(dx + margin * std::cos(a), dy + margin * std::sin(a)) == here))
                return false;
        }
        return true;
    }

    PartyGameState* m_game;
};

TEST_F(PartyBoardByRule, EveryTexelAwayFromABedEdgeHasTheColourOfItsLookedUpBed)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    // The texels at least one texel from every bed edge, with their beds; off the board the
    // numbers are lettered, and there is no bed.
    struct Texel
    {
        uint32_t column, row;
        Bed bed;
    };
    std::vector<Texel> texels;
    for (int row = 0; row < kBoardPixels; ++row)
        for (int column = 0; column < kBoardPixels; ++column)
        {
            const double dx = column + 0.5 - kBoardPixels / 2;
            const double dy = row + 0.5 - kBoardPixels / 2;
            const Bed bed = bedAt(dx, dy);
            if (bed.number >= 0 && inside(dx, dy, 1.0))
                texels.push_back({static_cast<uint32_t>(column), static_cast<uint32_t>(row), bed});
        }
    // Most of the board's area (a disc of radius 0.69 x 240 pixels).
    EXPECT_GT(texels.size(), 70000u);

    const char* folders[] = {"Common", "Clock",  "BlackWhite", "Cricket",  "Fives",
                             "21",     "Killer", "Knockout",   "OddManIn", "Shanghai"};
    for (const char* folder : folders)
    {
        SCOPED_TRACE(folder);
        BcImage board;
        ASSERT_TRUE(readShaderPicture(
            std::string("Resources/PartyGames/") + folder + "/Board.shader", board));
        ASSERT_EQ(board.width(0), static_cast<uint32_t>(kBoardPixels));
        ASSERT_EQ(board.height(0), static_cast<uint32_t>(kBoardPixels));
        int wrong = 0;
        for (const Texel& t : texels)
        {
            const uint32_t rgba = board.pixelRgba(t.column, t.row, 0);
            // 0xAABBGGRR to 0xAARRGGBB.
            const uint32_t argb =
                (rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu);
            const uint32_t expected = ContentBoard::bedColour(t.bed.number, t.bed.multiplier);
            if (argb != expected && ++wrong <= 5)
                ADD_FAILURE() << "texel " << t.column << ", " << t.row << ": bed " << t.bed.number
                              << " x" << t.bed.multiplier << " wants " << std::hex << expected
                              << ", the board has " << argb;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PartyBoardByRule, EachHighlightTurnedOntoASegmentCoversThatSegmentsBedOnly)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    struct Ring
    {
        const char* picture;
        int32_t multiplier;
    };
    const Ring rings[] = {{"single", 1}, {"double", 2}, {"treble", 3}};
    // Pixels of the board within the double ring, with their beds; only those at least three
    // pixels from a bed edge are judged (a highlight texel is two pixels, turned).
    struct Pixel
    {
        double dx, dy;
        Bed bed;
    };
    std::vector<Pixel> pixels;
    const double reach = 0.7 * kHalfHeight;
    for (double dy = -reach; dy <= reach; dy += 1.0)
        for (double dx = -reach; dx <= reach; dx += 1.0)
        {
            const Bed bed = bedAt(dx + 0.5, dy + 0.5);
            if (bed.number >= 1 && bed.number <= 20 && inside(dx + 0.5, dy + 0.5, 3.0))
                pixels.push_back({dx + 0.5, dy + 0.5, bed});
        }
    ASSERT_GT(pixels.size(), 50000u);

    for (const Ring& ring : rings)
    {
        SCOPED_TRACE(ring.picture);
        BcImage picture;
        ASSERT_TRUE(readShaderPicture(std::string("Resources/PartyGames/Common/highlight_") +
                                          ring.picture + ".shader",
                                      picture));
        const double texelsPerPixel = picture.width(0) / static_cast<double>(kBoardPixels);
        for (int32_t number = 1; number <= 20; ++number)
        {
            SCOPED_TRACE(testing::Message() << "segment " << number);
            // The sprite turns the picture clockwise (y up) by the angle: each board pixel
            // shows the picture's texel turned back by it.
            const double angle = PartyGameState::segmentAngle(number);
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            int lit = 0;
            int wrong = 0;
            for (const Pixel& p : pixels)
            {
                const double x = p.dx;
                const double y = -p.dy;
                const double sourceX = x * c - y * s;
                const double sourceY = x * s + y * c;
                const auto column = static_cast<uint32_t>(
                    std::floor((sourceX + kBoardPixels / 2) * texelsPerPixel));
                const auto row = static_cast<uint32_t>(
                    std::floor((-sourceY + kBoardPixels / 2) * texelsPerPixel));
                const bool shown = (picture.pixelRgba(column, row, 0) >> 24) != 0;
                const bool wanted = p.bed.number == number && p.bed.multiplier == ring.multiplier;
                lit += shown;
                if (shown != wanted && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << p.dx << ", " << p.dy << " of bed " << p.bed.number
                                  << " x" << p.bed.multiplier << (shown ? " is lit" : " is dark");
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(lit, 100);
        }
    }
}

} // namespace
