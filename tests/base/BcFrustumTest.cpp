/*
 * Exercises BcFrustum from three starting points: freshly built, set from eight corners, and set
 * from a camera with a projection. Plane normals point outwards, so an inside point has a negative
 * distance, and a box counts as outside once it lies wholly on the positive side of a plane. The
 * random test checks the culling answer against a clip-space test computed separately.
 */
#include "base/BcFrustum.h"
#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(BcFrustum, IsAClassOfItsOwnIdentityChain)
{
    BcFrustum f;
    EXPECT_EQ(f.classId(), BcFrustum::staticClassId());
    EXPECT_EQ(f.parentClassId(), nullptr);
    EXPECT_STREQ(f.className(), "");
    EXPECT_EQ(f.sizeOf(), sizeof(BcFrustum));
}

TEST(BcFrustum, AFreshFrustumHasEveryPlaneFacingZ)
{
    const BcFrustum f;
    for (int i = 0; i < 6; ++i)
    {
        const BcPlane& p = f.plane(i);
        EXPECT_TRUE(p.a == 0 && p.b == 0 && p.c == 1 && p.d == 0);
    }
    // This box spans z from 0.5 to 2, wholly in front of the plane z = 0, so it is rejected.
    EXPECT_TRUE(f.isBoxOutside(BcBox({0, 0, 0.5f}, {1, 1, 2})));
    EXPECT_FALSE(f.isBoxOutside(BcBox({0, 0, -1}, {1, 1, 1}))); // straddles the plane
}

TEST(BcFrustum, PlanesFromCornersFaceOutwards)
{
    // Corners 0 ... 3 on the near face, 4 ... 7 on the far face, wound as the planes expect.
    const BcVector3 corners[8] = {{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1},
                                  {-4, -4, 9}, {-4, 4, 9}, {4, 4, 9}, {4, -4, 9}};
    BcFrustum f;
    f.setFromCorners(corners);
    const BcVector3 inside(0, 0, 5);
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(f.plane(i).distance(inside), 0.0f) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.corner(i), corners[i]);
    EXPECT_FALSE(f.isBoxOutside(BcBox({-0.5f, -0.5f, 4}, {0.5f, 0.5f, 6})));
    EXPECT_FALSE(
        f.isBoxOutside(BcBox({-0.5f, -0.5f, 8}, {0.5f, 0.5f, 12}))); // straddles the far plane
    EXPECT_TRUE(f.isBoxOutside(BcBox({-0.5f, -0.5f, 10}, {0.5f, 0.5f, 12})));
    // At z = 2.5 the frustum reaches only x = 1 + 3 * 1.5 / 8 = 1.56, so a box starting at x = 3
    // is beyond a side plane although its depth is in range.
    EXPECT_TRUE(f.isBoxOutside(BcBox({3, -0.5f, 1.5f}, {4, 0.5f, 2.5f})));
}

TEST(BcFrustum, PlanesFromTheViewAgreeWithClipSpaceOverRandomPoints)
{
    // A perspective projection (z from 1 to 100, w = z) and a moved, turned camera.
    BcMatrix4 projection;
    const float n = 1.0f, far = 100.0f;
    projection.set(1.5f, 0, 0, 0, 0, 2.0f, 0, 0, 0, 0, (far + n) / (far - n), 1, 0, 0,
                   -2 * far * n / (far - n), 0);
    BcMatrix4 camera;
    camera.setEulerTranslation({0.2f, -0.7f, 0.1f}, {3, 4, -5});
    // Points are row vectors here, so the world-to-camera step stands on the left and is applied
    // before the projection.
    const BcMatrix4 clip = camera.inverse().multiply(projection);

    BcFrustum f;
    f.setFromView(camera, projection);
    TestRandom random(13);
    int inside = 0, outside = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const BcVector3 p = random.vector(-60, 60);
        const BcVector4 c = BcVector4(p.x, p.y, p.z, 1).transform(clip);
        const float margin = 1e-3f * std::fabs(c.w) + 1e-3f;
        // A positive slack means the point is past that clip plane. Behind the camera w is
        // negative, so x - w or -x - w is positive and the point counts as outside.
        const float slack[6] = {c.x - c.w, -c.x - c.w, -c.y - c.w,
                                c.y - c.w, c.z - c.w,  -c.z - c.w};
        bool out = false, near = false;
        for (float s : slack)
        {
            out = out || s > 0;
            near = near || std::fabs(s) < margin;
        }
        // So close to a plane, rounding may tip the two calculations to different sides, so such
        // points are not compared.
        if (near)
            continue;
        // A box whose two corners coincide turns the box test into a point test.
        EXPECT_EQ(f.isBoxOutside(BcBox(p, p)), out) << i;
        (out ? outside : inside) += 1;
    }
    // Guards the loop itself: without enough points on both sides, agreement would prove little.
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 1000);
}

} // namespace
