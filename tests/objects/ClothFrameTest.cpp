/*
 * Draws simulated cloths into a small headless frame and checks the pixels, or the batched
 * vertices, that come out. The fixture builds the level, shader, bitmaps and camera afresh around
 * a virtual clock, and takes them down in its destructor. A test places the camera, makes a cloth
 * and calls drawFrame, which advances time, moves the cloth and draws it. What is shown is then
 * compared with project, which works out independently where a world point should land. The camera
 * must be placed before either of the two is used.
 */
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMatrix4.h"
#include "base/BcRandom.h"
#include "objects/Cloth.h"
#include "objects/ClothStrand.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/render/FrameTestSupport.h"
#include "tests/world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{

// A fractional position on the frame with y growing downwards. The centre of pixel (x, y) lies at
// (x + 0.5, y + 0.5).
struct Pixel
{
    float x;
    float y;
};

// Cloths drawn on the headless 64 x 48 frame through a perspective camera, with a white
// bitmap, in a one-zone level lit by a white ambient light only, on a virtual clock.
class ClothFrameTest : public FrameTest
{
protected:
    ClothFrameTest()
    {
        // The singletons outlive a test, so what an earlier one left in them is dropped before the
        // level is built.
        resetWorld();
        // The clock turns virtual before the frame clock is made anew, so the first step already
        // reads virtual time.
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->step();
        randomSeed(11);
        level = std::make_unique<StripLevel>();
        level->addZone(new GsZone("zone0"));
        GsZone* zone = level->zoneAt(0);
        zone->ambientColour = {1.0f, 1.0f, 1.0f, 1.0f};
        // With the directional light black, the white ambient alone sets the vertex colours. That
        // gives the plain white that lit() looks for.
        zone->lightColour = {0.0f, 0.0f, 0.0f, 1.0f};

        // Without culling, a triangle shows whichever way it winds, so the pixel tests do not
        // depend on which side faces the camera.
        shader({"cull none"}, {{"map textures/white.tga"}});
        group.assign(groups.back().get());
        front.setShaderGroup(group);
        back.setShaderGroup(group);
        camera.setPerspective(60.0f, 64.0f / 48.0f, 1.0f, 5000.0f);
        BcDisplaySystem::instance()->setCamera(&camera);
    }
    ~ClothFrameTest() override
    {
        // The display system was given the address of a member, so it must let go before the
        // camera is destroyed.
        BcDisplaySystem::instance()->setCamera(nullptr);
        for (int32_t i = 0; i < level->zoneCount(); ++i)
            level->zoneAt(i)->clearTypedLists();
        // Objects are released while the zones and the level still exist; the zones follow, then
        // the level, then the singletons.
        GsObjectRegistry::instance()->releaseObjects();
        level->releaseZones();
        level.reset();
        resetWorld();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void resetWorld()
    {
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    // `strands` strands of `points` points pinned at the top from (-half, 100, 0) to
    // (half, 100, 0), settled.
    Cloth* hangingCloth(uint32_t strands, uint32_t points, float half, uint32_t ropeMode,
                        GsBitmap* backBitmap, const char* wind = "0")
    {
        // n strands have n - 1 gaps: four strands with half = 30 stand 60 / 3 = 20 apart. A lone
        // strand has no gap and would divide by zero.
        const float spacing = strands > 1 ? 2.0f * half / static_cast<float>(strands - 1) : 0.0f;
        auto* cloth = new Cloth("cloth", 0, ropeMode, &front, backBitmap, points, 10.0f,
                                BcBox({-1000, -1000, -1000}, {1000, 1000, 1000}),
                                GsScriptValue(BcString(wind)), {0.0f, 0.0f, 1.0f}, -980.0f, 0.0f,
                                4, 8.0f);
        for (uint32_t i = 0; i < strands; ++i)
            cloth->addStrand(spacing);
        // Strand numbers in the list start at 1. It names eight, so a ninth strand would be left
        // unpinned.
        cloth->pinStrandsAlongLine(0, {-half, 100.0f, 0.0f}, {half, 100.0f, 0.0f},
                                   "1 2 3 4 5 6 7 8");
        cloth->settle();
        return cloth;
    }

    // The angles are in radians; eye is the camera's position in the world.
    void place(const BcVector3& angles, const BcVector3& eye)
    {
        BcMatrix4 m;
        m.setEulerTranslation(angles, eye);
        camera.setTransform(m);
    }

    // Follows a point through the inverse camera transform, the projection and the divide by w to
    // frame pixels. x / w from -1 to 1 becomes 0 to 64, and y is flipped so that 1 lands on row 0.
    // The point must lie in front of the camera, or w is no use as a divisor.
    Pixel project(const BcVector3& p) const
    {
        const BcMatrix4 view = camera.transform().inverse();
        const BcMatrix4 m = view.multiply(camera.projection());
        // Points are row vectors with the translation in row 3, so one output component is a sum
        // down one column. The member pointer picks that column.
        const auto column = [&](float BcVector4::*c)
        { return p.x * (m[0].*c) + p.y * (m[1].*c) + p.z * (m[2].*c) + (m[3].*c); };
        const float w = column(&BcVector4::w);
        return {(column(&BcVector4::x) / w + 1.0f) * 0.5f * kWidth,
                (1.0f - column(&BcVector4::y) / w) * 0.5f * kHeight};
    }

    // One frame of `ms` in which the zone is drawn: the cloth's render hook, then its draw.
    const sys::HeadlessPresenter& drawFrame(Cloth* cloth, double ms = 25.0)
    {
        // Milliseconds become clock ticks: 25 ms is a fortieth of the frequency.
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms * static_cast<double>(sys::HighResolutionClock::frequency()) / 1000.0));
        // The frame clock must step after the virtual clock has moved and before the cloth
        // updates, since the cloth takes its elapsed time from it.
        BcFrameClock::instance()->step();
        cloth->updateRenderItems();
        return frame(
            [&]
            {
                camera.apply();
                cloth->draw();
            });
    }

    // Colour only: the cloth's vertex colours carry no alpha, which a shader without
    // blending writes through to the frame.
    static bool lit(const sys::HeadlessPresenter& shown, int x, int y)
    {
        return near(shown.pixel(x, y) & 0x00FFFFFFu, 0x00FFFFFFu, 8);
    }
    // Exact black, not merely "not lit": a grey pixel on an edge is neither, so tests must ask for
    // the one they mean.
    static bool dark(const sys::HeadlessPresenter& shown, int x, int y)
    {
        return (shown.pixel(x, y) & 0x00FFFFFFu) == 0u;
    }
    static int litCount(const sys::HeadlessPresenter& shown)
    {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += lit(shown, x, y);
        return count;
    }

    std::unique_ptr<StripLevel> level;
    // Both bitmaps share this group. Cloths keep working with the bitmaps' addresses, and members
    // die after the destructor's body, which is why that body releases the objects first.
    RcResourcePointer group;
    GsBitmap front;
    GsBitmap back;
    GsCamera camera;
};

TEST_F(ClothFrameTest, APinnedClothHangsBelowItsPins)
{
    // The eye is level with the middle of a cloth that hangs from 100 to about 50, and 110 units
    // away from its plane.
    place({0.0f, 0.0f, 0.0f}, {0.0f, 75.0f, -110.0f});
    Cloth* cloth = hangingCloth(4, 6, 30.0f, 0, &back);
    const sys::HeadlessPresenter& shown = drawFrame(cloth);
    float bottom = 100.0f;
    for (const auto& s : cloth->strands())
        bottom = std::min(bottom, s->positions.back().y);
    // Six points make five segments of 10, so the full length is 50 and the lowest point must be
    // under 55.
    EXPECT_LT(bottom, 100.0f - 0.9f * 50.0f) << "hangs nearly its full length";

    const Pixel topLeft = project({-30.0f, 100.0f, 0.0f});
    const Pixel bottomRight = project({30.0f, bottom, 0.0f});
    int wrong = 0;
    int inside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Pixels within one pixel of the outline count as neither within nor outside, so
            // rounding at the edges cannot fail the test.
            const bool within = px > topLeft.x + 1 && px < bottomRight.x - 1 &&
                                py > topLeft.y + 1 && py < bottomRight.y - 1;
            const bool outside = px < topLeft.x - 1 || px > bottomRight.x + 1 ||
                                 py < topLeft.y - 1 || py > bottomRight.y + 1;
            if (within)
                ++inside;
            if ((within && !lit(shown, x, y)) ||
                (outside && !dark(shown, x, y)))
                ++wrong;
        }
    // Keeps the check below from passing on a rectangle with hardly any pixels in it.
    EXPECT_GT(inside, 250);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ClothFrameTest, WindSwaysTheClothOutOfItsPlane)
{
    // Looking along -x at the cloth's edge.
    place({0.0f, std::numbers::pi_v<float> / 2.0f, 0.0f}, {110.0f, 75.0f, 0.0f});
    // The rest means nothing if the camera does not look along -x, so the test stops here when the
    // angle is taken differently.
    ASSERT_NEAR(camera.transform().getZAxis().x, -1.0f, 1e-5f);
    Cloth* calm = hangingCloth(4, 6, 30.0f, 0, &back);
    Cloth* windy = hangingCloth(4, 6, 30.0f, 0, &back, "900");
    const int edgeOn = litCount(drawFrame(calm));
    EXPECT_LT(edgeOn, 2 * kHeight) << "edge-on, at most a thin line";

    // The side of the screen that +z lands on.
    const float plane = project({0.0f, 75.0f, 0.0f}).x;
    // Makes distances from the plane positive on the side the wind blows towards, whichever way +z
    // runs on the screen.
    const float sign = project({0.0f, 75.0f, 20.0f}).x > plane ? 1.0f : -1.0f;
    std::vector<int> counts;
    for (int frame = 0; frame < 20; ++frame)
    {
        const sys::HeadlessPresenter& shown = drawFrame(windy);
        int count = 0, behind = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (lit(shown, x, y))
                {
                    ++count;
                    // Allows a pixel and a half for the line's own thickness. With plane at 32 and
                    // sign 1, column 30 gives -1.5 and passes, while column 29 gives -2.5 and
                    // counts.
                    behind += (static_cast<float>(x) + 0.5f - plane) * sign < -1.5f;
                }
        EXPECT_EQ(behind, 0) << "frame " << frame << ": nothing against the wind";
        counts.push_back(count);
    }
    EXPECT_GT(*std::max_element(counts.begin(), counts.end()), edgeOn + 40)
        << "the cloth is blown out of its plane";
    EXPECT_NE(*std::max_element(counts.begin(), counts.end()),
              *std::min_element(counts.begin(), counts.end()))
        << "and moves from frame to frame";
}

TEST_F(ClothFrameTest, RopesDrawOneBandPerStrandAndRungsJoinThem)
{
    place({0.0f, 0.0f, 0.0f}, {0.0f, 75.0f, -110.0f});
    Cloth* ropes = hangingCloth(3, 6, 40.0f, 1, nullptr);
    const sys::HeadlessPresenter& shown = drawFrame(ropes);
    // A row half way down, between two points of the strands.
    const int row = static_cast<int>(project({0.0f, 75.0f, 0.0f}).y);
    std::vector<float> centres;
    int start = -1;
    // Runs one column past the frame so that a band touching the right edge is still closed. The
    // width test comes first and keeps lit() from reading that column.
    for (int x = 0; x <= kWidth; ++x)
    {
        const bool on = x < kWidth && lit(shown, x, row);
        if (on && start < 0)
            start = x;
        if (!on && start >= 0)
        {
            // x is one past the band's last pixel: a band over columns 10 to 13 gives (10 + 14) /
            // 2 = 12, its middle in the coordinates project uses.
            centres.push_back(0.5f * static_cast<float>(start + x));
            start = -1;
        }
    }
    // An assert, because the loop below indexes three centres.
    ASSERT_EQ(centres.size(), 3u) << "one band per strand";
    const float xs[3] = {-40.0f, 0.0f, 40.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(centres[static_cast<size_t>(i)], project({xs[i], 75.0f, 0.0f}).x, 1.5f) << i;

    // With a back bitmap the rungs run across at every point.
    Cloth* ladder = hangingCloth(3, 6, 40.0f, 1, &back);
    const ClothStrand& middle = *ladder->strands()[1];
    const sys::HeadlessPresenter& joined = drawFrame(ladder);
    // Read after drawFrame, since the frame's steps may have moved the point the rung hangs from.
    const int rung = static_cast<int>(project(middle.positions[2]).y);
    // The height given here does not matter: with an unturned camera the column depends on x and
    // depth alone.
    const int left = static_cast<int>(project({-40.0f, 0.0f, 0.0f}).x);
    const int right = static_cast<int>(project({40.0f, 0.0f, 0.0f}).x);
    for (int x = left; x <= right; ++x)
        EXPECT_TRUE(lit(joined, x, rung)) << x;
}

TEST_F(ClothFrameTest, SurfaceSidesWindOppositeWaysInTheirOwnColours)
{
    place({0.0f, 0.0f, 0.0f}, {0.0f, 75.0f, -110.0f});
    GsZone* zone = level->zoneAt(0);
    zone->lightDirection = {0.0f, 0.0f, -1.0f};
    zone->lightColour = {1.0f, 0.0f, 0.0f, 1.0f};
    zone->ambientColour = {0.0f, 0.0f, 0.2f, 1.0f};
    // The cast gives both list entries the same type, without which the loop could not deduce one.
    for (GsBitmap* backBitmap : {&back, static_cast<GsBitmap*>(nullptr)})
    {
        SCOPED_TRACE(backBitmap ? "two-sided" : "one-sided");
        Cloth* cloth = hangingCloth(3, 4, 20.0f, 0, backBitmap);
        // drawFrame is not used here, so the colours have to be worked out explicitly before
        // drawing.
        cloth->updateShading();
        std::vector<RcVertex> v;
        frame(
            [&]
            {
                camera.apply();
                RcFreeformState& state = *RcFreeformBatcher::instance()->state();
                // Vertices already in the batch are skipped, and the cloth's own are copied out
                // inside the callback, so the checks need not rely on the buffer after the frame
                // ends.
                const uint32_t first = state.vertexCount;
                cloth->draw();
                v.assign(state.vertices + first, state.vertices + state.vertexCount);
            });
        // Two strand pairs, three segments, two triangles each, for every side drawn.
        const size_t side = 2 * 3 * 2 * 3;
        ASSERT_EQ(v.size(), backBitmap ? 2 * side : side);
        for (size_t k = 0; k < v.size(); ++k)
        {
            const bool isBack = k >= side;
            // The strand and point the vertex was made from.
            int strandIndex = -1, point = -1;
            // The position is compared exactly, which works because the settled points are
            // distinct and are not moved between drawing and this search.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 4; ++j)
                    if (cloth->strands()[static_cast<size_t>(i)]->positions[static_cast<size_t>(j)] ==
                        v[k].position)
                    {
                        strandIndex = i;
                        point = j;
                    }
            ASSERT_GE(strandIndex, 0) << k;
            const ClothStrand& s = *cloth->strands()[static_cast<size_t>(strandIndex)];
            // Texture coordinates span the cloth from 0 to 1: 0, 0.5, 1 across three strands, and
            // 0, 1/3, 2/3, 1 down four points.
            EXPECT_FLOAT_EQ(v[k].texCoord0.x, static_cast<float>(strandIndex) / 2.0f) << k;
            EXPECT_FLOAT_EQ(v[k].texCoord0.y, static_cast<float>(point) / 3.0f) << k;
            const uint32_t expected = isBack ? s.backColours[static_cast<size_t>(point)]
                                             : s.frontColours[static_cast<size_t>(point)];
            EXPECT_EQ(v[k].colour, expected) << k;
            // The front faces the light squarely and gets full red plus the ambient blue, 0.2 *
            // 255 = 51 = 0x33. The back is turned away and keeps the ambient alone.
            EXPECT_EQ(v[k].colour, isBack ? 0x00000033u : 0x00FF0033u) << k;
        }
        for (size_t t = 0; t < v.size() / 3; ++t)
        {
            const Pixel a = project(v[3 * t].position), b = project(v[3 * t + 1].position),
                        c = project(v[3 * t + 2].position);
            // Twice the triangle's signed area on the screen. (0, 0), (1, 0), (0, 1) gives +1, and
            // swapping two corners gives -1.
            const float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // Seen from the lit front, front triangles run one way and back ones the other.
            EXPECT_GT(t < side / 3 ? winding : -winding, 0.0f) << "triangle " << t;
        }
    }
}

TEST_F(ClothFrameTest, AClothWhoseBitmapDidNotLoadMovesButDrawsNothing)
{
    place({0.0f, 0.0f, 0.0f}, {0.0f, 75.0f, -110.0f});
    GsBitmap missing; // no shaders: as when its file did not load
    auto* cloth = new Cloth("cloth", 0, 0, &missing, &missing, 4, 10.0f,
                            BcBox({-1000, -1000, -1000}, {1000, 1000, 1000}),
                            GsScriptValue(BcString("0")), {0, 0, 1}, -980.0f, 0.0f, 4, 4.0f);
    cloth->addStrand(20.0f);
    cloth->addStrand(20.0f);
    // Pinning the top point lays the strand out upwards from it, so point 3 starts at 130. The
    // cloth is not settled, which leaves the fall to the frame's own steps.
    cloth->setPoint(0, 0, {-10.0f, 100.0f, 0.0f});
    const float before = cloth->strands()[0]->positions[3].y;
    EXPECT_EQ(litCount(drawFrame(cloth)), 0);
    EXPECT_LT(cloth->strands()[0]->positions[3].y, before) << "the strand falls from its pin";
}

} // namespace
