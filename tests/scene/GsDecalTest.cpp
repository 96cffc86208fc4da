/*
 * Checks how decals are drawn, aged, clipped and projected, and how the atmosphere's phase follows
 * game time. Drawing is checked by reading the vertices a decal appends to the shared freeform
 * batch during a test frame. The time-dependent tests hold a GameClock, which puts the frame clock
 * on a virtual counter, so that time moves only when the test runs frames. The remaining tests
 * check plane clipping vertex by vertex and the projector's share in its shader's reference count.
 */
#include "scene/GsDecal.h"
#include "base/BcFrameClock.h"
#include "scene/GsAtmosphere.h"
#include "scene/GsDecalProjector.h"
#include "scene/GsTimedDecal.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/render/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

GsDecalPolygon polygonOf(const std::vector<BcVector3>& corners)
{
    GsDecalPolygon polygon;
    for (const BcVector3& corner : corners)
    {
        RcVertex v{};
        v.position = corner;
        // Texture coordinates copy x and z, so a test can tell from them which source vertex a
        // result came from, or that none was copied.
        v.texCoord0 = {corner.x, corner.z};
        polygon.vertices.push_back(v);
    }
    return polygon;
}

std::vector<BcVector3> positionsOf(const GsDecalPolygon& polygon)
{
    std::vector<BcVector3> out;
    for (const RcVertex& v : polygon.vertices)
        out.push_back(v.position);
    return out;
}

// The frame clock on the virtual counter, stepped in frames of 100 ms.
class GameClock
{
public:
    GameClock()
    {
        // The switch comes first so that the new frame clock starts on the virtual counter; the
        // destructor removes that clock before the real counter returns.
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->reset();
    }
    ~GameClock()
    {
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }
    // Runs frames until the game time reaches `seconds`.
    void runTo(double seconds) const
    {
        // The slack of 1e-4 allows for tenths of a second not adding up exactly; without it, a sum
        // just short of the target would cost one more frame. Time only runs forwards, so a target
        // already passed runs no frame.
        while (BcFrameClock::instance()->gameTime() < seconds - 1e-4)
        {
            sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 10);
            BcFrameClock::instance()->step();
        }
    }
};

class DecalTest : public FrameTest
{
protected:
    DecalTest() { white = shader({}, {{"map textures/white.tga"}}); }

    // The vertices the decal adds to the freeform batch.
    std::vector<RcVertex> drawn(GsDecal& decal)
    {
        std::vector<RcVertex> out;
        frame(
            [&]
            {
                RcFreeformState& state = *RcFreeformBatcher::instance()->state();
                // Counting from here leaves out vertices that the batch already held.
                const uint32_t first = state.vertexCount;
                decal.draw();
                out.assign(state.vertices + first, state.vertices + state.vertexCount);
            });
        return out;
    }

    RcShader* white = nullptr;
};

TEST_F(DecalTest, PolygonsAreDrawnAsFansInThePackedColour)
{
    GsDecal decal;
    EXPECT_EQ(decal.blendMode, GsDecal::kPlain);
    EXPECT_GE(decal.polygons.capacity(), 16u);
    decal.polygons.push_back(polygonOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}));
    decal.polygons.push_back(polygonOf({{5, 0, 5}, {6, 0, 5}, {6, 0, 6}, {5, 0, 6}}));
    decal.polygons.push_back(polygonOf({{9, 0, 9}, {8, 0, 9}})); // clipped to an edge
    decal.polygons.push_back(polygonOf({}));
    decal.colour = {1.0f, 0.5f, 0.0f, 0.5f};

    EXPECT_TRUE(drawn(decal).empty()) << "no shader, nothing drawn";

    decal.setShader(white);
    const std::vector<RcVertex> plain = drawn(decal);
    // (0, 1, 2) of the triangle, then (0, 1, 2) and (0, 2, 3) of the quad.
    const std::vector<BcVector3> expected = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {5, 0, 5}, {6, 0, 5},
                                             {6, 0, 6}, {5, 0, 5}, {6, 0, 6}, {5, 0, 6}};
    // A polygon of n vertices gives n - 2 triangles, here 1 + 2 and so 9 vertices; the polygons
    // with two vertices and with none add nothing.
    ASSERT_EQ(plain.size(), expected.size());
    for (size_t i = 0; i < plain.size(); ++i)
    {
        EXPECT_EQ(plain[i].position, expected[i]) << i;
        EXPECT_EQ(plain[i].colour, 0x80FF8000u) << i;
        EXPECT_EQ(plain[i].texCoord0.x, expected[i].x) << i;
    }

    // Blend mode 2: (1, 0.5, 0) at alpha 0.5 draws as (0.5, 0.25, 0) at full alpha.
    decal.blendMode = GsDecal::kPremultiplied;
    const std::vector<RcVertex> premultiplied = drawn(decal);
    ASSERT_EQ(premultiplied.size(), expected.size());
    for (const RcVertex& v : premultiplied)
        EXPECT_EQ(v.colour, 0xFF804000u);
}

TEST(TimedDecal, DrawsAtFullAlphaForItsLifetimeThenFadesAndTurnsInactive)
{
    const GameClock clock;
    GsTimedDecal timed;
    EXPECT_EQ(timed.isActive(), 0);
    EXPECT_EQ(timed.lifetime, 6.0f);
    EXPECT_EQ(timed.fadeTime, 2.0f);
    timed.decal().colour = {0.2f, 0.4f, 0.6f, 1.0f};
    timed.alpha = 0.8f;
    timed.startTime = 10.0f;
    timed.update();
    EXPECT_EQ(timed.decal().colour.alpha(), 1.0f) << "inactive: untouched";

    timed.setActive(1);
    // Start 10 plus lifetime 6 puts the fade from 16 to 18, with alpha 0.8 * (1 - (17 - 16) / 2) =
    // 0.4 at 17. At 18 the decal turns inactive without a new alpha, so the colour keeps the 0.2
    // from the update at 17.5.
    const struct
    {
        double time;
        int32_t active;
        float alpha;
    } cases[] = {{12.0, 1, 0.8f}, {16.0, 1, 0.8f}, {17.0, 1, 0.4f},
                 {17.5, 1, 0.2f}, {18.0, 0, 0.2f}, {19.0, 0, 0.2f}};
    for (const auto& c : cases)
    {
        clock.runTo(c.time);
        timed.update();
        EXPECT_EQ(timed.isActive(), c.active) << c.time;
        EXPECT_NEAR(timed.decal().colour.alpha(), c.alpha, 1e-5f) << c.time;
        EXPECT_EQ(timed.decal().colour.red(), 0.2f);
    }
}

TEST(DecalClip, KeepsTheBackSideOfAConvexPolygon)
{
    const GsDecalPolygon square = polygonOf({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
    // A point's signed distance is its dot product with the normal plus the fourth value, and the
    // positive side is cut away. The plane (1, 0, 0, -0.95) has the corners at x = 1 only 0.05 in
    // front, so they stay uncut; (1, 0, 0, 0) has them 1 in front, and new corners appear at x =
    // 0.
    const struct
    {
        const char* name;
        BcPlane plane;
        std::vector<BcVector3> kept;
    } cases[] = {
        {"wholly behind", {0, 1, 0, -5}, {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}},
        {"wholly in front", {0, 1, 0, 5}, {}},
        {"cut through the middle", {1, 0, 0, 0}, {{-1, 0, -1}, {0, 0, -1}, {0, 0, 1}, {-1, 0, 1}}},
        {"within the tolerance",
         {1, 0, 0, -0.95f},
         {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}},
        {"an edge on the plane", {1, 0, 0, -1}, {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}},
    };
    for (const auto& c : cases)
    {
        // Starts with a stale vertex to show that the output is replaced and not appended to.
        GsDecalPolygon out = polygonOf({{7, 7, 7}});
        clipPolygonToPlane(square, c.plane, out);
        EXPECT_EQ(positionsOf(out), c.kept) << c.name;
        // Neither the stale vertex's 7 nor the source's -1 and 1 may show up here.
        for (const RcVertex& v : out.vertices)
            EXPECT_EQ(v.texCoord0.x, 0.0f) << c.name << ": only positions are written";
    }
    GsDecalPolygon out = polygonOf({{7, 7, 7}});
    clipPolygonToPlane(polygonOf({}), {1, 0, 0, 0}, out);
    EXPECT_TRUE(out.vertices.empty());
}

TEST(DecalProjector, StartsAtItsDefaultsAndCountsItsShader)
{
    GsDecalProjector projector;
    EXPECT_EQ(projector.centre, BcVector3(0, 0, 0));
    EXPECT_EQ(projector.radius, 64.0f);
    EXPECT_EQ(projector.box.minimum(), BcVector3(-64, -64, -64));
    EXPECT_EQ(projector.box.maximum(), BcVector3(64, 64, 64));
    EXPECT_EQ(projector.colour, RcColour(1, 1, 1, 1));
    RcShader* shader = new RcShader();
    // The test's own reference, which brings the count to 1 and is held until the release() at the
    // end.
    shader->addRef();
    projector.setShader(shader);
    EXPECT_EQ(shader->references(), 2);
    {
        GsDecalProjector other;
        other.setShader(shader);
        EXPECT_EQ(shader->references(), 3);
    }
    EXPECT_EQ(shader->references(), 2);
    projector.setShader(nullptr);
    EXPECT_EQ(shader->references(), 1);
    shader->release();
}

TEST(Atmosphere, ThePhaseFollowsTheGameClock)
{
    const GameClock clock;
    GsAtmosphere atmosphere;
    EXPECT_EQ(atmosphere.setting2, 100.0f);
    EXPECT_EQ(atmosphere.setting3, 4096.0f);
    EXPECT_EQ(atmosphere.setting5, 512.0f);
    EXPECT_EQ(atmosphere.setting7, 0.4f);
    EXPECT_EQ(atmosphere.flag, 1);
    atmosphere.phaseRate = 2.5f;
    EXPECT_EQ(atmosphere.advancePhase(), 0);
    clock.runTo(10.0);
    EXPECT_EQ(atmosphere.advancePhase(), 25);
    EXPECT_EQ(atmosphere.phase, 25);
    // The phase follows the total time, 10.2 * 2.5 = 25.5. Rounding only the step of 0.5 to its
    // even neighbour 0 would leave it at 25.
    clock.runTo(10.2);
    EXPECT_EQ(atmosphere.advancePhase(), 26); // 25.5 to the even neighbour
}

} // namespace
