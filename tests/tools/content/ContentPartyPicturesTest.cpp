#include "tools/content/ContentPartyPictures.h"
#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "models/GsAnimLibrary.h"
#include "objects/GsBrushManager.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCameraPoint.h"
#include "objects/StaticCamera.h"
#include "scene/GsBrushCollisionTypes.h"
#include "scene/GsBrushRenderTypes.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "tests/render/FrameTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/content/ContentBoard.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsWorldObjectManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace
{

using content::ContentBoard;
using content::ContentPartyPictures;

// The party board lookup's own cases, at points of the board space (x squeezed by 0.75, y up,
// one unit half the screen height), and what each scores.
const struct
{
    double x, y;
    int number, multiplier;
} kLookups[] = {
    {0, 0.01, 50, 1}, {0, 0.05, 25, 1}, {0, 0.5, 20, 1},  {0, 0.4, 20, 3},
    {0, 0.66, 20, 2}, {0, -0.5, 3, 1},  {0.375, 0, 6, 1}, {-0.375, 0, 11, 1},
    {0, 0.7, -1, -1}, {0, 0.2, 20, 1},  {0.3, 0.3, 4, 1}, {-0.3, -0.3, 16, 1},
};

// Board space to pixels from the centre of the 640 x 480 screen (y down).
double pixelX(double x)
{
    return x * 320.0;
}

double pixelY(double y)
{
    return -y * 240.0;
}

TEST(ContentPartyBoard, TheBoardScoresAsThePartyLookupDoes)
{
    const content::ContentImage board = ContentPartyPictures::drawBoard();
    ASSERT_EQ(board.width(), 512);
    for (const auto& c : kLookups)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        int number = 0, multiplier = 0;
        ContentPartyPictures::bedAt(pixelX(c.x), pixelY(c.y), number, multiplier);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(multiplier, c.multiplier);
        // The picture is drawn 512 x 512 pixels at the screen's centre.
        const int column = static_cast<int>(std::floor(256.0 + pixelX(c.x)));
        const int row = static_cast<int>(std::floor(256.0 + pixelY(c.y)));
        EXPECT_EQ(board.at(column, row), ContentBoard::bedColour(c.number, c.multiplier));
    }
    // A radius of exactly 0.02 is the outer bull and exactly 0.69 a miss.
    int number = 0, multiplier = 0;
    ContentPartyPictures::bedAt(0, -0.02 * 240.0, number, multiplier);
    EXPECT_EQ(number, 25);
    ContentPartyPictures::bedAt(0, -0.69 * 240.0, number, multiplier);
    EXPECT_EQ(number, -1);
}

// The highlights light segment 20's bed of their ring, which the game turns onto the others.
TEST(ContentPartyBoard, HighlightsLightTheTwentyOfTheirRing)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    const struct
    {
        const char* ring;
        double litRadius, darkRadius;
    } rings[] = {{"treble", 0.405, 0.5}, {"double", 0.665, 0.405}, {"single", 0.5, 0.665}};
    for (const auto& r : rings)
    {
        SCOPED_TRACE(r.ring);
        const std::string tga = GeneratedContent::readFile(
            content.path() + "/Textures/PartyGames/Common/highlight_" + r.ring + ".tga");
        ASSERT_GE(tga.size(), 18u + 256u * 256u * 4u);
        // Alpha of the texel at a board radius straight up (the 20) or turned to the 1.
        const auto alphaAt = [&](double radius, double turn)
        {
            const int column = static_cast<int>(128.0 + std::sin(turn) * radius * 120.0);
            const int row = static_cast<int>(128.0 - std::cos(turn) * radius * 120.0);
            return static_cast<unsigned char>(
                tga[18 + (static_cast<std::size_t>(row) * 256 + column) * 4 + 3]);
        };
        EXPECT_GT(alphaAt(r.litRadius, 0.0), 0);
        EXPECT_EQ(alphaAt(r.darkRadius, 0.0), 0);
        EXPECT_EQ(alphaAt(r.litRadius, 3.14159265 / 10.0), 0);
    }
}

// The side panel cuts a digit sheet into ten columns, one row per drawing: every cell holds
// ink, and no two digits look alike.
TEST(ContentPartyBoard, DigitSheetsHoldEveryDigitInItsCell)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    const struct
    {
        const char* sheet;
        int drawings;
    } sheets[] = {{"Common/chalk_numbers", 4},
                  {"Clock/ATC_numbers", 1},
                  {"Cricket/BD_cricket_score_numbers", 1},
                  {"Fives/fives_numbers", 1}};
    for (const auto& s : sheets)
    {
        SCOPED_TRACE(s.sheet);
        const std::string tga =
            GeneratedContent::readFile(content.path() + "/Textures/PartyGames/" + s.sheet + ".tga");
        ASSERT_GE(tga.size(), 18u + 256u * 256u * 4u);
        for (int drawing = 0; drawing < s.drawings; ++drawing)
        {
            std::set<std::string> cells;
            for (int digit = 0; digit < 10; ++digit)
            {
                // The cell's alpha mask, texel by texel.
                std::string mask;
                for (int y = drawing * 256 / s.drawings; y < (drawing + 1) * 256 / s.drawings; ++y)
                    for (int x = digit * 256 / 10; x < (digit + 1) * 256 / 10; ++x)
                        mask +=
                            tga[18 + (static_cast<std::size_t>(y) * 256 + x) * 4 + 3] ? '#' : '.';
                EXPECT_NE(mask.find('#'), std::string::npos) << digit;
                cells.insert(mask);
            }
            EXPECT_EQ(cells.size(), 10u) << "drawing " << drawing;
        }
    }
}

// The front end's and the party's levels load, with the camera points their screens name.
class ContentLevelsReadBack : public FrameTest
{
protected:
    ContentLevelsReadBack() { resetWorld(); }
    ~ContentLevelsReadBack() override
    {
        resetWorld();
        BcFrameClock::destroyInstance();
        BcTimer::destroyInstance();
    }

    static void resetWorld()
    {
        GsCameraManager::destroyInstance();
        StaticCamera::destroyInstance();
        GsBrushManager::destroyInstance();
        GsVisManager::destroyInstance();
        GsVisWorld::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        GsProximitySet::destroyInstance();
        GsBrushRenderTypes::destroyInstance();
        GsBrushCollisionTypes::destroyInstance();
        BcResourceManager::destroyInstance();
        GsAnimLibrary::destroyInstance();
        GsMessageRegistry::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsWorldObjectManager::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }
};

TEST_F(ContentLevelsReadBack, FrontEndAndPartyLoadWithTheirCameraPoints)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    ScopedWorkingDirectory cwd(content.path());
    const struct
    {
        const char* level;
        const char* point;
    } cases[] = {{"FrontEnd", "PlayerEditMain@z1"}, {"Party", "PartyMain@z1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        auto level = std::make_unique<GsLevel>();
        level->setName(BcString(c.level));
        level->load();
        EXPECT_GE(level->zoneCount(), 1);
        const BcPooledString name = GsObjectRegistry::instance()->objectName(BcString(c.point));
        EXPECT_NE(StaticCamera::instance()->findPoint(name), nullptr);
        level->unload();
        level.reset();
        resetWorld();
    }
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

} // namespace
