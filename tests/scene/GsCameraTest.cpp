/*
 * Checks the camera's projection, eye point, screen-to-world mapping and view volume against
 * values worked out by hand, and the vertices that the debug drawing functions queue for the
 * renderer. The camera tests set a projection and a transform, apply the camera, plainly or
 * mirrored in a plane, and read the outcome from the camera and from the singletons it updates.
 * The drawing tests read the renderer's line queue, which is shared state and has to be empty
 * before lines are counted.
 */
#include "base/BcBox.h"
#include "render/RcRenderer.h"
#include "render/RcShaderManager.h"
#include "scene/GsCamera.h"
#include "scene/GsDebugDraw.h"
#include "scene/GsGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// drawDebugLines() is called here for its side effect of emptying the line queue. The renderer is
// a singleton, so lines left over from one test would otherwise be counted by the next.
class GsCameraTest : public ::testing::Test
{
protected:
    GsCameraTest() { RcRenderer::instance()->drawDebugLines(); }
    ~GsCameraTest() override { RcRenderer::instance()->drawDebugLines(); }

    // Vectors multiply from the left, so row 2 holds what a point's z adds to the result and row 3
    // what is added whatever its position.
    static void expectRow(const BcMatrix4& m, int row, float x, float y, float z, float w)
    {
        EXPECT_NEAR(m[row].x, x, 1e-5f) << "row " << row;
        EXPECT_NEAR(m[row].y, y, 1e-5f) << "row " << row;
        EXPECT_NEAR(m[row].z, z, 1e-5f) << "row " << row;
        EXPECT_NEAR(m[row].w, w, 1e-5f) << "row " << row;
    }
    static void expectNear(const BcVector3& a, const BcVector3& b, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

TEST_F(GsCameraTest, ProjectionIsIdentityUntilSetThenFollowsTheBounds)
{
    GsCamera camera;
    EXPECT_TRUE(camera.projection() == BcMatrix4::identity());

    camera.setPerspective(90.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
    // The bounds lie on the near plane: half the height is 1 * tan(45 degrees) = 1, and the aspect
    // ratio widens it to 4/3.
    EXPECT_NEAR(camera.top(), 1.0f, 1e-5f);
    EXPECT_NEAR(camera.bottom(), -1.0f, 1e-5f);
    EXPECT_NEAR(camera.right(), 4.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(camera.left(), -4.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 90.0f);
    const BcMatrix4& p = camera.projection();
    // With near n = 1 and far f = 1000, x scales by 1 / (4/3) = 0.75, row 2 has (f + n) / (f - n)
    // and row 3 has -2fn / (f - n). The 1 at the end of row 2 copies z into w for the perspective
    // divide.
    expectRow(p, 0, 0.75f, 0.0f, 0.0f, 0.0f);
    expectRow(p, 1, 0.0f, 1.0f, 0.0f, 0.0f);
    expectRow(p, 2, 0.0f, 0.0f, 1001.0f / 999.0f, 1.0f);
    expectRow(p, 3, 0.0f, 0.0f, -2000.0f / 999.0f, 0.0f);

    // Depth runs from -1 at the near distance to 1 at the far distance.
    for (const auto& [distance, depth] : {std::pair{1.0f, -1.0f}, std::pair{1000.0f, 1.0f}})
    {
        const BcVector4 clip = BcVector4(0.0f, 0.0f, distance, 1.0f).transform(p);
        EXPECT_NEAR(clip.z / clip.w, depth, 1e-4f) << distance;
    }

    // An off-centre frustum shifts the third row.
    camera.setFrustum(0.0f, 2.0f, 0.0f, 1.0f, 1.0f, 3.0f);
    // Bounds 0 to 2 and 0 to 1 give -(2 + 0) / (2 - 0) = -1 and -(1 + 0) / (1 - 0) = -1; a
    // symmetric frustum has 0 in both places.
    expectRow(camera.projection(), 2, -1.0f, -1.0f, 2.0f, 1.0f);
}

TEST_F(GsCameraTest, ReflectedApplyMirrorsTheEyeAndKeepsTheSavedTransform)
{
    GsCamera camera;
    camera.setPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    BcMatrix4 placed;
    placed.setIdentity();
    placed.setTranslation({3.0f, 5.0f, -2.0f});
    camera.setTransform(placed);

    camera.applyReflected(BcPlane(0.0f, 1.0f, 0.0f, 0.0f));
    expectNear(camera.eye(), {3.0f, -5.0f, -2.0f});
    EXPECT_TRUE(camera.savedTransform() == placed);
    EXPECT_EQ(GsGraphics::instance()->isReflected(), 1);
    EXPECT_EQ(RcShaderManager::instance()->currentView()->clearDepth, 0);
    // The view matrix is the inverse of the mirrored transform.
    const BcVector3 eyeInView =
        camera.eye().transformed(RcShaderManager::instance()->currentView()->view);
    expectNear(eyeInView, {0.0f, 0.0f, 0.0f});

    // A plane off the origin (y = 1) mirrors about that height.
    camera.setTransform(placed);
    // The plane is y - 1 = 0, so height 5 becomes 2 * 1 - 5 = -3.
    camera.applyReflected(BcPlane(0.0f, 1.0f, 0.0f, -1.0f));
    expectNear(camera.eye(), {3.0f, -3.0f, -2.0f});

    // The eye stays mirrored after applyReflected(), so the saved transform is put back before the
    // plain apply, which also resets the reflected flag.
    camera.setTransform(camera.savedTransform());
    camera.apply();
    expectNear(camera.eye(), {3.0f, 5.0f, -2.0f});
    EXPECT_EQ(GsGraphics::instance()->isReflected(), 0);
    EXPECT_TRUE(RcRenderer::instance()->debugProjection() == camera.projection());
}

TEST_F(GsCameraTest, ScreenCentreLiesOnTheForwardAxisAndCornersBoundTheViewVolume)
{
    GsCamera camera;
    camera.setPerspective(90.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
    BcMatrix4 turned;
    turned.setRotationY(0.7f);
    turned.setTranslation({1.0f, 2.0f, 3.0f});
    camera.setTransform(turned);
    const RcViewport full;
    for (float distance : {1.0f, 7.5f, 400.0f})
    {
        const BcVector3 point = camera.screenToWorld(full, 640.0f, 480.0f, {0.0f, 0.0f, distance});
        expectNear(point, camera.eye() + turned.getZAxis() * distance, 1e-3f);
    }
    // The top-right pixel corner lies on the ray through the near-plane corner.
    const BcVector3 corner = camera.screenToWorld(full, 640.0f, 480.0f, {320.0f, 240.0f, 1.0f});
    // The offset (320, 240) from the centre is half of 640 by 480, so the ray passes through (4/3,
    // 1, 1). It is normalised because the third argument is the distance along the ray, not the
    // depth.
    const BcVector3 expected =
        BcVector3(4.0f / 3.0f, 1.0f, 1.0f).normalised().transformed(turned);
    expectNear(corner, expected);

    // Points inside the applied volume are inside every plane; one behind the eye is not.
    camera.setTransform(BcMatrix4::identity());
    camera.apply();
    const BcFrustum& volume = camera.viewVolume();
    // The plane normals point out of the volume, so a positive distance to one plane is enough to
    // reject a point, and a point on a plane counts as inside.
    auto inside = [&](const BcVector3& p)
    {
        for (int i = 0; i < 6; ++i)
            if (volume.plane(i).distance(p) > 0.0f)
                return false;
        return true;
    };
    EXPECT_TRUE(inside({0.0f, 0.0f, 10.0f}));
    // At depth 10 the volume reaches 13.33 sideways and 10 upwards, so (12, 9) is inside while a
    // height of 12 is not.
    EXPECT_TRUE(inside({12.0f, 9.0f, 10.0f}));
    EXPECT_FALSE(inside({0.0f, 0.0f, -1.0f}));
    EXPECT_FALSE(inside({0.0f, 12.0f, 10.0f}));
    EXPECT_FALSE(inside({0.0f, 0.0f, 1001.0f}));
}

struct LineCase
{
    const char* name;
    void (*queue)();
    std::vector<std::pair<BcVector3, BcVector3>> lines;
};

TEST_F(GsCameraTest, DebugPrimitivesQueueTheirLinesInTheirColour)
{
    const std::vector<LineCase> cases = {
        {"line", [] { debugDrawLine({1, 2, 3}, {4, 5, 6}, 1, 0, 0); }, {{{1, 2, 3}, {4, 5, 6}}}},
        {"ray", [] { debugDrawRay({1, 1, 1}, {0, 1, 0}, 3, 1, 0, 0); }, {{{1, 1, 1}, {1, 4, 1}}}},
        {"ray of length 0",
         [] { debugDrawRay({1, 1, 1}, {0, 1, 0}, 0, 1, 0, 0); },
         {{{1, 1, 1}, {1, 1, 1}}}},
        {"cross",
         [] { debugDrawCross({0, 0, 0}, 1, 1, 0, 0); },
         {{{-1, 0, 0}, {1, 0, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 0, 1}}}},
    };
    RcRenderer* renderer = RcRenderer::instance();
    for (const LineCase& c : cases)
    {
        renderer->drawDebugLines();
        c.queue();
        const auto& queued = renderer->debugLines();
        ASSERT_EQ(queued.size(), c.lines.size() * 2) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i)
        {
            expectNear(queued[2 * i].position, c.lines[i].first);
            expectNear(queued[2 * i + 1].position, c.lines[i].second);
            // Packed as alpha, red, green, blue with full alpha, so (1, 0, 0) becomes 0xFFFF0000.
            EXPECT_EQ(queued[2 * i].colour, 0xFFFF0000u) << c.name;
            EXPECT_EQ(queued[2 * i + 1].colour, 0xFFFF0000u) << c.name;
        }
    }
}

TEST_F(GsCameraTest, DebugBoxQueuesTwelveAxisEdges)
{
    RcRenderer* renderer = RcRenderer::instance();
    const BcBox box({-1.0f, 0.0f, 2.0f}, {3.0f, 5.0f, 4.0f});
    debugDrawBox(box, 0.0f, 1.0f, 1.0f);
    const auto& queued = renderer->debugLines();
    ASSERT_EQ(queued.size(), 24u);
    int along[3] = {0, 0, 0};
    for (size_t i = 0; i < queued.size(); i += 2)
    {
        const BcVector3 a = queued[i].position;
        const BcVector3 b = queued[i + 1].position;
        // Each edge runs the box's full extent on one axis and joins two of its corners.
        const BcVector3 d = b - a;
        // The first axis with a difference decides: from (-1, 0, 2) to (3, 0, 2), d is (4, 0, 0)
        // and counts under x.
        const int axis = d.x != 0.0f ? 0 : (d.y != 0.0f ? 1 : 2);
        ++along[axis];
        for (const BcVector3& end : {a, b})
        {
            EXPECT_TRUE(end.x == -1.0f || end.x == 3.0f);
            EXPECT_TRUE(end.y == 0.0f || end.y == 5.0f);
            EXPECT_TRUE(end.z == 2.0f || end.z == 4.0f);
        }
        EXPECT_EQ(queued[i].colour, 0xFF00FFFFu);
    }
    EXPECT_EQ(along[0], 4);
    EXPECT_EQ(along[1], 4);
    EXPECT_EQ(along[2], 4);

    // A box of no size queues twelve lines of length zero.
    renderer->drawDebugLines();
    debugDrawBox(BcBox({1, 1, 1}, {1, 1, 1}), 1, 1, 1);
    ASSERT_EQ(renderer->debugLines().size(), 24u);
    for (const auto& v : renderer->debugLines())
        expectNear(v.position, {1, 1, 1});
}

} // namespace
