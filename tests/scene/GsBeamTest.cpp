/*
 * Draws beams, line strips, billboards and flares through a real perspective camera and checks
 * them against geometry worked out independently in the tests. Some tests read back the vertices a
 * draw call adds to the freeform batch, and others compare the finished frame with a polygon
 * projected by the fixture. Both ways use the fixture's one camera, which has to be placed before
 * drawing and left there until the expected points are projected. The flare test reads the
 * renderer's flare queue instead.
 */
#include "scene/GsBeam.h"
#include "base/BcDisplaySystem.h"
#include "base/BcMatrix4.h"
#include "render/RcRenderer.h"
#include "scene/GsAxialBillboard.h"
#include "scene/GsBillboard.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "scene/GsFlareSprite.h"
#include "scene/GsLineStrip.h"
#include "scene/GsSpriteSettings.h"
#include "tests/render/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Colours are packed as alpha, red, green, blue from the top byte down. wrongPixels compares with
// these two exactly, so a blended grey is wrong both inside and outside the polygon.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A screen point in pixels of the 64 x 48 frame.
struct Pixel
{
    // Fractional, with y growing downwards from the top of the frame.
    float x;
    float y;
};

// Frames drawn through a perspective camera made current on the display system;
// a white bitmap for the primitives.
class CameraFrameTest : public FrameTest
{
protected:
    CameraFrameTest()
    {
        // Culling is off so that quads show whichever way they wind. The call must come before the
        // next line, which takes the last entry of groups.
        RcShader* white = shader({"cull none"}, {{"map textures/white.tga"}});
        group.assign(groups.back().get());
        bitmap = std::make_unique<GsBitmap>();
        bitmap->setShaderGroup(group);
        (void)white;
        camera.setPerspective(60.0f, 64.0f / 48.0f, 1.0f, 5000.0f);
        BcDisplaySystem::instance()->setCamera(&camera);
    }
    ~CameraFrameTest() override
    {
        // The display system was given a pointer to the camera member. This body runs before the
        // members are destroyed, so the pointer is cleared while the camera still exists.
        BcDisplaySystem::instance()->setCamera(nullptr);
        // Some tests leave mirroring on, and it lives in the renderer rather than in the fixture.
        RcRenderer::instance()->setMirrored(0);
    }

    // The camera at `eye` turned by the Euler angles (it looks along its z axis).
    void place(const BcVector3& angles, const BcVector3& eye)
    {
        BcMatrix4 m;
        m.setEulerTranslation(angles, eye);
        camera.setTransform(m);
    }

    // Where a world point lands on the frame.
    Pixel project(const BcVector3& p) const
    {
        // Points are row vectors, so the view comes first in the product and the projection
        // second. The camera's transform places it in the world, hence the inverse.
        const BcMatrix4 view = camera.transform().inverse();
        const BcMatrix4 m = view.multiply(camera.projection());
        // Multiplies the point, with an implied fourth component of 1, by one column of the
        // matrix; row 3 adds the translation.
        const auto column = [&](float BcVector4::*c)
        { return p.x * (m[0].*c) + p.y * (m[1].*c) + p.z * (m[2].*c) + (m[3].*c); };
        const float w = column(&BcVector4::w);
        // Dividing by w gives -1 to 1 across the frame. A point on the view axis has 0 for both,
        // which lands at x = 32, y = 24; y is flipped because rows count downwards. A point with w
        // = 0 has no place on the frame.
        return {(column(&BcVector4::x) / w + 1.0f) * 0.5f * kWidth,
                (1.0f - column(&BcVector4::y) / w) * 0.5f * kHeight};
    }

    // The vertices `draw` adds to the freeform batch, drawn in a frame through
    // the camera.
    std::vector<RcVertex> captured(const std::function<void()>& draw)
    {
        std::vector<RcVertex> out;
        frame(
            [&]
            {
                camera.apply();
                RcFreeformState& state = *RcFreeformBatcher::instance()->state();
                // Whatever is already in the batch is left out by remembering the count here. The
                // range holds only if the draw function appends and does not empty the batch.
                const uint32_t first = state.vertexCount;
                draw();
                out.assign(state.vertices + first, state.vertices + state.vertexCount);
            });
        return out;
    }

    // Pixels inside the convex polygon shrunk by `margin` that are not lit, plus
    // pixels outside it grown by `margin` that are.
    static int wrongPixels(const sys::HeadlessPresenter& shown, const std::vector<Pixel>& polygon,
                           float margin)
    {
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                // Pixels within the margin of an edge are not judged, which absorbs rounding and
                // the choice of sample point. With a margin of 1, a distance of 0.5 is skipped and
                // 1.5 must be white.
                const float inside =
                    signedInside(polygon, static_cast<float>(x), static_cast<float>(y));
                const uint32_t pixel = shown.pixel(x, y);
                if (inside > margin && pixel != kWhite)
                    ++wrong;
                else if (inside < -margin && pixel != kBlack)
                    ++wrong;
            }
        return wrong;
    }
    // The smallest distance to the polygon's edges, positive inside (either
    // winding).
    static float signedInside(const std::vector<Pixel>& polygon, float x, float y)
    {
        // Sums to twice the signed area, whose sign tells the winding; multiplying by it below
        // makes inside positive for either direction.
        float area = 0.0f;
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const Pixel& a = polygon[i];
            const Pixel& b = polygon[(i + 1) % polygon.size()];
            area += a.x * b.y - b.x * a.y;
        }
        const float sign = area > 0.0f ? 1.0f : -1.0f;
        float nearest = 1e9f;
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const Pixel& a = polygon[i];
            const Pixel& b = polygon[(i + 1) % polygon.size()];
            const float ex = b.x - a.x, ey = b.y - a.y;
            // The cross product over the edge length is the distance to the edge's line. For the
            // square from (0, 0) to (10, 10), the point (3, 5) gives 5, 7, 5 and 3, so the result
            // is 3. Taking the smallest works only for convex polygons, and an edge of no length
            // would divide by zero.
            const float d = sign * (ex * (y - a.y) - ey * (x - a.x)) / std::hypot(ex, ey);
            nearest = std::min(nearest, d);
        }
        return nearest;
    }
    // Signed area of a triangle's projection: its winding on the frame.
    float winding(const RcVertex& a, const RcVertex& b, const RcVertex& c) const
    {
        const Pixel p = project(a.position), q = project(b.position), r = project(c.position);
        // Twice the signed area, of which the callers use only the sign. It depends on the
        // camera's present transform, so the camera must not move between capturing and this call.
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    }

    RcResourcePointer group;
    std::unique_ptr<GsBitmap> bitmap;
    GsCamera camera;
};

TEST_F(CameraFrameTest, StripSegmentsShareJointVerticesAndTheTextureRunsOn)
{
    place({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -300.0f});
    GsLineStrip strip;
    EXPECT_EQ(strip.colour, 0xFFFFFFFFu);
    EXPECT_EQ(strip.textureLength, 0.0f);
    strip.setBitmap(bitmap.get());
    strip.colour = 0x80FF0000u;
    const BcVector3 points[4] = {{-60, 0, 0}, {-20, 10, 0}, {20, -10, 5}, {60, 0, 0}};
    const std::vector<RcVertex> v = captured(
        [&]
        {
            for (int i = 0; i < 3; ++i)
            {
                strip.start() = points[i];
                strip.end() = points[i + 1];
                // The second argument is 0 to begin a chain and 1 to continue from the end
                // vertices kept by the previous draw.
                strip.draw(0.5f, i > 0 ? 1 : 0);
            }
        });
    // Six vertices a segment: (q0, q1, q3), (q0, q3, q2).
    ASSERT_EQ(v.size(), 18u);
    for (int k = 0; k < 3; ++k)
    {
        // q0 and q3 each occur twice in the six vertices, so q2 is found only at offset 5.
        const RcVertex& q0 = v[6 * k];
        const RcVertex& q1 = v[6 * k + 1];
        const RcVertex& q3 = v[6 * k + 2];
        const RcVertex& q2 = v[6 * k + 5];
        SCOPED_TRACE(k);
        // With a texture length of 0 each segment takes one whole texture, so segment k runs from
        // k to k + 1.
        EXPECT_FLOAT_EQ(q0.texCoord0.x, static_cast<float>(k));
        EXPECT_FLOAT_EQ(q2.texCoord0.x, static_cast<float>(k));
        EXPECT_FLOAT_EQ(q1.texCoord0.x, static_cast<float>(k + 1));
        EXPECT_FLOAT_EQ(q3.texCoord0.x, static_cast<float>(k + 1));
        EXPECT_EQ(q0.texCoord0.y, 1.0f);
        EXPECT_EQ(q2.texCoord0.y, 0.0f);
        EXPECT_EQ(q1.colour, 0x80FF0000u);
        // The band is 32 wide across the segment, at right angles to it and to the
        // eye.
        const BcVector3 side = q1.position - points[k + 1];
        EXPECT_NEAR(side.length(), 16.0f, 1e-3f);
        EXPECT_NEAR(side.dot(points[k + 1] - points[k]), 0.0f, 1e-2f);
        EXPECT_NEAR(side.dot(camera.eye() - points[k]), 0.0f, 1e-1f);
        if (k > 0)
        {
            // The joint: this segment starts in the previous segment's end vertices.
            EXPECT_EQ(std::memcmp(&q0, &v[6 * (k - 1) + 1], sizeof(RcVertex)), 0);
            EXPECT_EQ(std::memcmp(&q2, &v[6 * (k - 1) + 2], sizeof(RcVertex)), 0);
        }
    }
    EXPECT_EQ(std::memcmp(&strip.lastUpperVertex(), &v[13], sizeof(RcVertex)), 0);
    EXPECT_EQ(std::memcmp(&strip.lastLowerVertex(), &v[14], sizeof(RcVertex)), 0);
}

TEST_F(CameraFrameTest, TheTextureRepeatsOverItsLengthAndAlphaIsClamped)
{
    place({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -300.0f});
    GsLineStrip strip;
    strip.setBitmap(bitmap.get());
    strip.textureLength = 10.0f;
    strip.start() = {0, 0, 0};
    strip.end() = {25, 0, 0};
    const struct
    {
        float alpha;
        uint32_t colour;
    } alphas[] = {
        {1.5f, 0xFFFFFFFFu}, {-0.5f, 0x00FFFFFFu}, {0.2f, 0x33FFFFFFu}, {0.5f, 0x80FFFFFFu}};
    for (const auto& a : alphas)
    {
        strip.setAlpha(a.alpha);
        EXPECT_EQ(strip.colour, a.colour) << a.alpha;
    }
    const std::vector<RcVertex> v = captured(
        [&]
        {
            strip.draw(1.0f, 0);
            strip.start() = {25, 0, 0};
            // The direction (-12.5, 0, -150) is parallel to the line from the start to the eye,
            // (-25, 0, -300), so their cross product is zero.
            strip.end() = {12.5f, 0, -150}; // pointing straight at the eye: no side
            strip.draw(1.0f, 1);
            strip.start() = strip.end() = {5, 5, 5}; // no length
            strip.draw(1.0f, 0);
        });
    ASSERT_EQ(v.size(), 18u);
    // 25 units at 10 per repeat make 2.5. The next segment is about 150.5 long and carries on from
    // there to about 17.55.
    EXPECT_FLOAT_EQ(v[1].texCoord0.x, 2.5f);
    EXPECT_FLOAT_EQ(v[7].texCoord0.x, 2.5f + std::hypot(12.5f, 150.0f) / 10.0f);
    EXPECT_EQ(v[7].position, v[8].position) << "collapsed to a line";
    EXPECT_EQ(v[12].position, v[14].position);
    // The third draw begins a new chain, so its coordinate restarts at 0 and a length of 0 adds
    // nothing.
    EXPECT_EQ(v[13].texCoord0.x, 0.0f);
    // Normalising a zero-length side without a guard would put NaN into these positions.
    for (const RcVertex& vertex : v)
        EXPECT_FALSE(std::isnan(vertex.position.x) || std::isnan(vertex.position.y));
}

TEST_F(CameraFrameTest, ABeamCoversABandOfItsWidthAlongTheProjectedSegment)
{
    place({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -200.0f});
    GsBeam beam;
    beam.setBitmap(bitmap.get());
    const BcVector3 a(-60.0f, -30.0f, 0.0f), b(50.0f, 25.0f, 0.0f);
    beam.start() = a;
    beam.end() = b;
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            camera.apply();
            beam.draw(0.5f, 0);
        });
    // The band: 16 units either side of the segment in the plane facing the eye.
    const BcVector3 across = (b - a).cross(camera.eye() - a).normalised() * 16.0f;
    const std::vector<Pixel> band = {project(a + across), project(b + across), project(b - across),
                                     project(a - across)};
    EXPECT_EQ(wrongPixels(shown, band, 1.0f), 0);
    // A polygon too thin to hold any pixel a full margin inside would let wrongPixels accept an
    // empty frame; the count of lit pixels rules that out.
    int lit = 0;
    for (uint32_t pixel : shown.frame())
        lit += pixel == kWhite;
    EXPECT_GT(lit, 150);
}

TEST_F(CameraFrameTest, ABillboardOfSizeOneCoversTheProjected128UnitSquareFromAnyTurn)
{
    const BcVector3 turns[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.7f, 0.0f},  {0.4f, 0.0f, 0.0f},
                               {0.0f, 0.0f, 0.8f}, {0.3f, -1.2f, 0.5f}, {-0.6f, 2.5f, -1.0f}};
    GsSpriteSettings settings;
    settings.setBitmap(bitmap.get());
    for (const BcVector3& turn : turns)
    {
        SCOPED_TRACE(::testing::Message() << turn.x << " " << turn.y << " " << turn.z);
        place(turn, {10.0f, 20.0f, 30.0f});
        const BcMatrix4& m = camera.transform();
        // 250 units ahead and 20 to the side, so that a sprite wrongly centred on the frame would
        // not match.
        const BcVector3 at = camera.eye() + m.getZAxis() * 250.0f + m.getXAxis() * 20.0f;
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                camera.apply();
                GsBillboard::draw(settings, at, {1.0f, 1.0f}, 0.0f);
            });
        // The square is spanned by the camera's own axes, 64 units each way, so it lies parallel
        // to the image plane and projects as a square even off centre.
        const BcVector3 x = m.getXAxis() * 64.0f, y = m.getYAxis() * 64.0f;
        const std::vector<Pixel> square = {project(at - x + y), project(at + x + y),
                                           project(at + x - y), project(at - x - y)};
        EXPECT_EQ(wrongPixels(shown, square, 1.0f), 0);
        EXPECT_NEAR(square[1].x - square[0].x, square[2].y - square[1].y, 1.0f)
            << "a square on the frame";
    }
}

TEST_F(CameraFrameTest, BillboardCornersTurnSizeColourAndMirroredWinding)
{
    place({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f});
    GsSpriteSettings settings;
    settings.setBitmap(bitmap.get());
    settings.red = 0x10;
    settings.green = 0x20;
    settings.blue = 0x30;
    settings.setAlpha(-0.25f);
    const BcVector3 at(5.0f, 6.0f, 7.0f);
    const std::vector<RcVertex> turned = captured(
        [&] {
            GsBillboard::draw(settings, at, {2.0f, 0.5f}, 0.5f);
        });
    ASSERT_EQ(turned.size(), 6u);
    // Corner 0 (top left) turned by -0.5 in the camera's plane.
    const BcMatrix4& m = camera.transform();
    // Size 2 by 0.5 makes half extents of 128 and 32. Turning (-128, 32) by -0.5 gives about (-97,
    // 89) along the camera's x and y axes.
    const float x = -128.0f, y = 32.0f, c = std::cos(-0.5f), s = std::sin(-0.5f);
    const BcVector3 corner0 = at + m.getXAxis() * (x * c - y * s) + m.getYAxis() * (x * s + y * c);
    EXPECT_NEAR((turned[0].position - corner0).length(), 0.0f, 1e-3f);
    EXPECT_EQ(turned[0].texCoord0.x, 0.0f);
    EXPECT_EQ(turned[0].texCoord0.y, 1.0f);
    EXPECT_EQ(turned[0].colour, 0x00102030u) << "a fade below 0 stays transparent";

    settings.setAlpha(1.0f);
    const std::vector<RcVertex> plain = captured(
        [&] {
            GsBillboard::draw(settings, at, {1.0f, 1.0f}, 0.0f);
        });
    // Set after the camera's apply, as a reflection view does.
    const std::vector<RcVertex> mirrored = captured(
        [&]
        {
            RcRenderer::instance()->setMirrored(1);
            GsBillboard::draw(settings, at, {1.0f, 1.0f}, 0.0f);
        });
    ASSERT_EQ(plain.size(), 6u);
    ASSERT_EQ(mirrored.size(), 6u);
    for (int t = 0; t < 2; ++t)
    {
        const float before = winding(plain[3 * t], plain[3 * t + 1], plain[3 * t + 2]);
        const float after = winding(mirrored[3 * t], mirrored[3 * t + 1], mirrored[3 * t + 2]);
        // A negative product means opposite signs, so each triangle must have been reversed. The
        // projection does not know about mirroring, so the difference can come only from the
        // vertex order.
        EXPECT_LT(before * after, 0.0f) << "triangle " << t;
    }
}

TEST_F(CameraFrameTest, AxialBillboardsFollowTheirAnglesInWhite)
{
    GsSpriteSettings settings;
    settings.setBitmap(bitmap.get());
    // Black in the settings must not reach the vertices: the expected colour below is white with
    // only the alpha, 0x80, taken from them.
    settings.red = settings.green = settings.blue = 0;
    settings.setAlpha(0.5f);
    const BcVector3 angles(0.3f, 1.1f, -0.4f), at(1.0f, 2.0f, 3.0f);
    const std::vector<RcVertex> v = captured(
        [&]
        {
            RcRenderer::instance()->setMirrored(1); // axial quads never reverse
            GsAxialBillboard::draw(settings, at, {1.0f, 0.5f}, angles);
        });
    ASSERT_EQ(v.size(), 6u);
    BcMatrix4 m;
    m.setEulerTranslation(angles, at);
    // addQuadArray: (0, 1, 2), (1, 3, 2).
    const BcVector3 corners[4] = {
        BcVector3(-64, 32, 0).transformed(m), BcVector3(64, 32, 0).transformed(m),
        BcVector3(-64, -32, 0).transformed(m), BcVector3(64, -32, 0).transformed(m)};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR((v[i].position - corners[order[i]]).length(), 0.0f, 1e-4f) << i;
        EXPECT_EQ(v[i].colour, 0x80FFFFFFu);
    }
}

TEST_F(CameraFrameTest, AFlareSpriteQueuesASquareFacingTheCamera)
{
    place({0.2f, -0.7f, 0.1f}, {0.0f, 0.0f, 0.0f});
    GsFlareSprite flare;
    flare.size = 10.0f;
    const BcVector3 at(30.0f, 40.0f, 50.0f);
    frame(
        [&]
        {
            camera.apply();
            flare.submit(at);
            // A failed ASSERT leaves only this lambda, which still keeps flare(0) from being read
            // on an empty queue; the test then goes on after the frame.
            ASSERT_EQ(RcRenderer::instance()->flareCount(), 1u);
            const RcFlareItem& item = RcRenderer::instance()->flare(0);
            EXPECT_EQ(item.sprite, &flare);
            // Corners are local offsets of half the size, 5 units. The item's transform supplies
            // the position and the camera's axes.
            EXPECT_EQ(item.corners[0], BcVector3(-5.0f, 5.0f, 0.0f));
            EXPECT_EQ(item.corners[3], BcVector3(5.0f, -5.0f, 0.0f));
            BcVector3 placed;
            item.transform.translation(placed);
            EXPECT_EQ(placed, at);
            EXPECT_EQ(item.transform.getZAxis(), camera.transform().getZAxis());
            EXPECT_EQ(item.transform.getXAxis(), camera.transform().getXAxis());
        });
    BcDisplaySystem::instance()->setCamera(nullptr);
    // The count afterwards must be 0, so the flare queued in the first frame must be gone as well.
    frame([&] { flare.submit(at); });
    EXPECT_EQ(RcRenderer::instance()->flareCount(), 0u) << "no camera, no flare";
}

TEST_F(CameraFrameTest, NothingIsDrawnWithoutABitmapShader)
{
    place({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -100.0f});
    GsSpriteSettings settings;
    GsBeam beam;
    beam.end() = {10.0f, 0.0f, 0.0f};
    const std::vector<RcVertex> v = captured(
        [&]
        {
            GsBillboard::draw(settings, {0, 0, 0}, {1, 1}, 0.0f);
            GsAxialBillboard::draw(settings, {0, 0, 0}, {1, 1}, {0, 0, 0});
            beam.draw(1.0f, 0);
        });
    EXPECT_TRUE(v.empty());
    // The end vertices are worked out even when nothing is added to the batch; one segment takes
    // the coordinate from 0 to 1.
    EXPECT_FLOAT_EQ(beam.lastUpperVertex().texCoord0.x, 1.0f) << "the chain still moves on";
}

} // namespace
