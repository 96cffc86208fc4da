#include "tests/objects/ModelObjectTestSupport.h"

#include "base/BcDisplaySystem.h"
#include "game/match/AimOverlay.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovGameState.h"
#include "objects/GsCameraPoint.h"
#include "objects/StaticCamera.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "scene/GsBitmap.h"
#include "scene/GsCullable.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace
{

// What the player does while a human aims: draws the thrower's crosshair in the zone walk.
class CrosshairHolder : public GsCullable
{
public:
    explicit CrosshairHolder(HumanThrower& thrower) : m_thrower(thrower) {}
    void draw() override { m_thrower.crosshair->draw(); }

private:
    HumanThrower& m_thrower;
};

struct Rect
{
    float left, top, right, bottom;
    // 1 when the pixel's centre lies inside by at least `margin`, -1 when outside by at least
    // `margin`, 0 on the edge band.
    int side(int x, int y, float margin = 1.0f) const
    {
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        if (cx > left + margin && cx < right - margin && cy > top + margin && cy < bottom - margin)
            return 1;
        if (cx < left - margin || cx > right + margin || cy < top - margin ||
            cy > bottom + margin)
            return -1;
        return 0;
    }
};

// The thrower's power meter and crosshair on a headless 640 x 480 frame, one pixel to a unit
// of the virtual screen. The power-meter bitmap is one dark grey that adds to what is under
// it, so every piece shows even where pieces overlap; the crosshair is opaque red.
class AimFrameTest : public ModelObjectTest
{
protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    static constexpr float kFieldOfView = 0.5f; // radians
    static constexpr uint32_t kRed = 0xFFFF0000u;

    AimFrameTest()
    {
        renderer->init(nullptr, kScreenWidth, kScreenHeight, 0, 0, 1, 0, 0);
        StaticCamera::destroyInstance();
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        write("textures/meter.tga", solidTga(8, 8, 30, 30, 30, 255));
        write("Shaders/PowerMeter/PowerMeter.shader",
              tools::writeShaderScript(
                  {{"meter", {"cull none"}, {{{"map textures/meter.tga", "blendfunc add"}}}}}));
        write("Shaders/Crosshair/Crosshair.shader",
              tools::writeShaderScript({{"crosshair", {"cull none"}, {{{"map textures/red.tga"}}}}}));
        m_thrower.loadPowerMeter();
        BcResourceManager::instance()->loadRequested();
        m_thrower.aiming = 1;
    }
    ~AimFrameTest() override
    {
        BcDisplaySystem::instance()->setCamera(nullptr);
        StaticCamera::destroyInstance();
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        HumanThrower::smoothedTension = 0.0f;
    }

    // The power meter alone on a frame.
    const sys::HeadlessPresenter& meterFrame()
    {
        return frame([&] { m_thrower.draw(); });
    }

    static std::vector<uint32_t> pixels(const sys::HeadlessPresenter& shown)
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                out.push_back(shown.pixel(x, y));
        return out;
    }

    HumanThrower m_thrower;
};

TEST_F(AimFrameTest, TheMeterShowsThePowerTheBackSwingAndAHitOfTheSweetSpot)
{
    ASSERT_NE(m_thrower.powerMeterBitmap(), nullptr);
    ASSERT_NE(m_thrower.crosshair->bitmap(), nullptr);
    HumanThrower& t = m_thrower;
    // At rest (no power, no back-swing, no release) the frame the others are compared with.
    const std::vector<uint32_t> rest = pixels(meterFrame());
    const uint32_t background = rest[0];
    int drawn = 0;
    for (uint32_t p : rest)
        drawn += p != background;
    EXPECT_GT(drawn, 80 * 80); // the dial at least

    // Strokes, a frame drawn after each step: (button held, vertical movement, seconds).
    struct Step
    {
        int32_t held;
        float y;
        float seconds;
    };
    const Step steps[] = {
        {1, 100, 0.02f}, {1, 100, 0.02f}, {1, 110, 0.02f}, {1, 0, 0.02f}, // lets go at 0.72
        {0, 0, 0.5f},    {1, 25, 0.02f},  {1, 0, 0.02f},  {1, 0, 0.02f},  // holds at 0.15
        {0, 0, 0.5f},    {1, 250, 0.02f}, {1, 250, 0.02f},                  // reaches 1
        {0, 0, 0.5f},    {1, 100, 0.02f}, {1, 0, 0.02f},                    // lets go at 0.3
    };
    const Rect lamp{45.0f, 385.0f, 115.0f, 455.0f};
    int hits = 0, lamps = 0, releases = 0;
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        t.released = 0;
        t.mouseThrow(0.0f, steps[i].y, steps[i].held, steps[i].seconds);
        const float power = t.power;
        const float markTop = 338.0f + (t.sweetSpot - t.sweetSpotHalfWidth) * 135.0f;
        const float markBottom = markTop + t.sweetSpotHalfWidth * 2.0f * 135.0f;
        const bool hit = t.released && std::fabs(power - t.sweetSpot) <= t.sweetSpotHalfWidth;
        std::vector<Rect> changed;
        if (power > 0.0f)
            changed.push_back({59.0f, 338.0f, 101.0f, 338.0f + power * 135.0f});
        if (t.backSwing)
            changed.push_back(lamp);
        if (hit)
            changed.push_back({61.6f, markBottom - 0.9259f * (markBottom - markTop), 96.6f,
                               markBottom});
        hits += hit;
        lamps += t.backSwing;
        releases += t.released;

        const std::vector<uint32_t> shown = pixels(meterFrame());
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
            {
                int inside = -1;
                for (const Rect& r : changed)
                    inside = std::max(inside, r.side(x, y));
                const bool differs = shown[static_cast<size_t>(y * kScreenWidth + x)] !=
                                     rest[static_cast<size_t>(y * kScreenWidth + x)];
                wrongInside += inside == 1 && !differs;
                wrongOutside += inside == -1 && differs;
            }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);

        // Down the middle of the bar, below the lamp's rows, the fill ends at
        // 338 + power x 135.
        int lastFilled = -1;
        for (int y = 300; y < 385; ++y)
            if (shown[static_cast<size_t>(y * kScreenWidth + 80)] !=
                rest[static_cast<size_t>(y * kScreenWidth + 80)])
                lastFilled = y;
        if (power > 0.0f && 338.0f + power * 135.0f < 384.0f)
        {
            EXPECT_NEAR(lastFilled + 1, 338.0f + power * 135.0f, 1.0f);
        }
    }
    // Every kind of frame came up: a release in the sweet spot, back-swings, releases outside.
    EXPECT_EQ(hits, 1);
    EXPECT_GE(lamps, 4);
    EXPECT_EQ(releases, 3);
}

TEST_F(AimFrameTest, NothingIsDrawnWhileNoHumanAimsOrWithTheSecondControlOption)
{
    HumanThrower& t = m_thrower;
    t.power = 0.5f;
    t.backSwing = 1;
    for (int32_t option : {0, 1})
        for (int32_t aiming : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << "option " << option << ", aiming " << aiming);
            t.controlOption = option;
            t.aiming = aiming;
            const std::vector<uint32_t> shown = pixels(meterFrame());
            int drawn = 0;
            for (uint32_t p : shown)
                drawn += p != shown[0];
            if (option == 0 && aiming)
            {
                EXPECT_GT(drawn, 80 * 80);
            }
            else
            {
                EXPECT_EQ(drawn, 0);
            }
        }
}

TEST_F(AimFrameTest, TheNeedleLeansWithTheDrift)
{
    HumanThrower& t = m_thrower;
    const std::vector<uint32_t> upright = pixels(meterFrame());
    // Leaning by drift x 20 degrees about its foot at (78.5, 475): the top of the needle moves
    // sideways by 140 x sin(angle), right for a positive drift.
    for (float drift : {0.5f, -0.5f})
    {
        SCOPED_TRACE(drift);
        t.drift = drift;
        const std::vector<uint32_t> leaning = pixels(meterFrame());
        const float angle = drift * 20.0f * std::numbers::pi_v<float> / 180.0f;
        const float topX = 78.5f + 130.0f * std::sin(angle);
        const float topY = 475.0f - 130.0f * std::cos(angle);
        // Just outside the upright needle and the bar, the leaning needle adds its grey.
        const int x = static_cast<int>(topX + (drift > 0 ? 12.0f : -12.0f));
        const int y = static_cast<int>(topY);
        const size_t at = static_cast<size_t>(y * kScreenWidth + x);
        EXPECT_NE(leaning[at], upright[at]) << x << "," << y;
    }
}

// The crosshair seen through the board camera, which the thrower keeps 100 units in front of
// its aim.
class CrosshairFrameTest : public AimFrameTest
{
protected:
    CrosshairFrameTest()
    {
        makeLevel(1);
        GsCameraPoint p;
        p.name = GsObjectRegistry::instance()->objectName("BoardCamHuman@z1");
        p.position = {0.0f, 150.0f, 300.0f};
        p.rotation = {0.0f, std::numbers::pi_v<float>, 0.0f}; // looking towards the board
        p.fieldOfView = kFieldOfView;
        p.range = 500.0f;
        StaticCamera::instance()->setPoints(p);
        m_match.cameras = new MatchCameraSet(&m_match);
        m_match.cameras->currentView = 0;
        m_thrower.owner = &m_match;
    }
    ~CrosshairFrameTest() override
    {
        m_holder.leaveTree();
        m_thrower.owner = nullptr;
    }

    ZezovGameState m_match;
    CrosshairHolder m_holder{m_thrower};
};

TEST_F(CrosshairFrameTest, TheCrosshairCoversTheAimPointOnlyWhileAHumanAims)
{
    BcMatrix4 placement = BcMatrix4::identity();
    HumanThrower& t = m_thrower;
    t.tension = 0.5f;
    HumanThrower::smoothedTension = 0.5f;
    struct Case
    {
        BcVector3 aim;
        int32_t aiming;
    };
    const Case cases[] = {
        {{0.0f, 170.0f, 1.5f}, 1}, {{-15.0f, 150.0f, 1.5f}, 1},
        {{12.0f, 185.0f, 1.5f}, 0}, {{12.0f, 185.0f, 1.5f}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.aim.x << "," << c.aim.y << " aiming " << c.aiming);
        t.aimPoint = c.aim;
        t.aiming = c.aiming;
        placement.setTranslation(c.aim);
        m_holder.place(&zone(0), placement,
                       BcBox(BcVector3(-3.0f, -3.0f, -3.0f), BcVector3(3.0f, 3.0f, 3.0f)));
        m_level->refreshCurrentZone();
        advance(0.05);
        ASSERT_EQ(t.update(), 0);
        const BcVector3 eye = m_match.cameras->view(0)->cameras[0].eye();
        EXPECT_NEAR(eye.x, c.aim.x, 1e-4);
        EXPECT_NEAR(eye.y, c.aim.y, 1e-4);
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                // The thrower's draw shows or hides the crosshair for the walk that follows.
                t.draw();
                m_match.cameras->view(0)->render();
            });
        // The board camera fills the left half: the aim lies straight ahead of it.
        int redLeft = kScreenWidth, redRight = -1;
        for (int x = 0; x < kScreenWidth / 2; ++x)
            if (near(shown.pixel(x, kScreenHeight / 2), kRed, 0))
            {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            }
        if (!c.aiming)
        {
            EXPECT_EQ(redRight, -1);
            continue;
        }
        EXPECT_TRUE(near(shown.pixel(160, 240), kRed, 0));
        // The square is the pulse's half size across, seen from 97.5 units away.
        const float unitsPerPixel =
            std::tan(kFieldOfView / 2.0f) * 97.5f / (static_cast<float>(kScreenHeight) / 2.0f);
        const float expectedWidth = 2.0f * t.crosshair->halfSize / unitsPerPixel;
        EXPECT_NEAR(static_cast<float>(redRight - redLeft + 1), expectedWidth, 2.5f);
    }
}

} // namespace
