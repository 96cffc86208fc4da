/*
 * Checks how a skeleton turns the rotation and position of its bones into local, world and
 * skinning matrices. The tests set the bones by hand, call update, and then read the matrices. An
 * update visits bones in index order and builds each on its parent's world matrix as it stands at
 * that moment, so parents belong before their children. Bind pose and bone lengths are taken from
 * a posed skeleton and change what later updates produce.
 */
#include "models/GsSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float kTolerance = 1e-5f;

// A quaternion holds the sine and cosine of half the angle: a quarter turn gives z and w of about
// 0.7071, and angle 0 gives the identity (0, 0, 0, 1).
BcQuaternion aboutZ(float angle)
{
    return {0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)};
}

BcVector3 translationOf(const BcMatrix4& m)
{
    BcVector3 t;
    m.translation(t);
    return t;
}

void expectNear(const BcVector3& actual, const BcVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Root at (10, 0, 0) turned a quarter about z; child one unit along x from it.
void poseTwoBones(GsSkeleton& s)
{
    // The bones must exist before they can be addressed by index.
    s.setBoneCount(2);
    s.bone(0).setName("root");
    s.bone(0).rotation() = aboutZ(static_cast<float>(M_PI / 2));
    s.bone(0).position() = {10.0f, 0.0f, 0.0f};
    s.bone(1).setName("child");
    s.bone(1).setParentIndex(0);
    s.bone(1).rotation() = aboutZ(0.0f);
    s.bone(1).position() = {1.0f, 0.0f, 0.0f};
}

TEST(GsBone, PlaceholderNamesInAnyCase)
{
    // The whole name has to match, so "unused1" is an ordinary bone.
    const struct
    {
        const char* name;
        bool unused;
    } cases[] = {{"unused", true}, {"UNUSED", true}, {"UnUsEd", true},
                 {"unused1", false}, {"", false},     {"spine", false}};
    for (const auto& c : cases)
    {
        GsBone bone;
        bone.setName(c.name);
        EXPECT_EQ(bone.isUnused(), c.unused) << c.name;
    }
}

TEST(GsBone, StartsAsRootWithIdentityMatrices)
{
    const GsBone bone;
    EXPECT_FALSE(bone.hasParent());
    EXPECT_EQ(bone.parentIndex(), -1);
    // A length of -1 stands for a bone without a measured length, whose position is then used as
    // it is.
    EXPECT_EQ(bone.length(), -1.0f);
    EXPECT_EQ(bone.worldMatrix(), BcMatrix4::identity());
    EXPECT_EQ(bone.skinMatrix(), BcMatrix4::identity());
    EXPECT_EQ(bone.blendPosition(), BcVector3(0.0f, 0.0f, 0.0f));
}

TEST(GsSkeleton, UpdateChainsParentsFirst)
{
    GsSkeleton s;
    poseTwoBones(s);
    s.update();
    // A root's position is applied unchanged.
    expectNear(translationOf(s.bone(0).worldMatrix()), {10.0f, 0.0f, 0.0f});
    // The child's offset along x turns with the root: a row vector p x M under the
    // quaternion's matrix goes from x to -y.
    expectNear(translationOf(s.bone(1).worldMatrix()), {10.0f, -1.0f, 0.0f});
    // No bind pose captured: the skinning matrix is the world matrix.
    expectNear(translationOf(s.bone(1).skinMatrix()), {10.0f, -1.0f, 0.0f});
}

TEST(GsSkeleton, BindPoseGivesIdentitySkinningUntilTheBonesMove)
{
    GsSkeleton s;
    poseTwoBones(s);
    s.update();
    // The bind pose comes from the world matrices of the update before it. The next update
    // combines its inverse with the unchanged world matrices, which cancels to the identity.
    s.captureBindPose();
    s.update();
    for (uint32_t i = 0; i < 2; ++i)
    {
        const BcMatrix4& skin = s.bone(i).skinMatrix();
        for (int r = 0; r < 4; ++r)
        {
            EXPECT_NEAR(skin[r].x, BcMatrix4::identity()[r].x, kTolerance);
            EXPECT_NEAR(skin[r].y, BcMatrix4::identity()[r].y, kTolerance);
            EXPECT_NEAR(skin[r].z, BcMatrix4::identity()[r].z, kTolerance);
            EXPECT_NEAR(skin[r].w, BcMatrix4::identity()[r].w, kTolerance);
        }
    }
    // Moving the root by 5 along x moves the skinned child by the same.
    s.bone(0).position() = {15.0f, 0.0f, 0.0f};
    s.update();
    // The child's world position goes from (10, -1, 0) to (15, -1, 0) with the same rotation, so
    // only the difference of 5 along x is left in the skinning matrix.
    expectNear(translationOf(s.bone(1).skinMatrix()), {5.0f, 0.0f, 0.0f});
}

TEST(GsSkeleton, BoneLengthsKeepTheBindDistanceAlongTheAnimatedDirection)
{
    const struct
    {
        BcVector3 animated;
        BcVector3 expected;
    } cases[] = {
        {{0.0f, 5.0f, 0.0f}, {0.0f, 2.0f, 0.0f}},
        {{3.0f, 4.0f, 0.0f}, {1.2f, 1.6f, 0.0f}},
        {{0.0f, 0.0f, -0.5f}, {0.0f, 0.0f, -2.0f}},
    };
    // The bind distance is 2, and the animated offset gives only the direction. For (3, 4, 0), of
    // length 5, the factor is 2 / 5, which gives (1.2, 1.6, 0). A short offset is stretched the
    // same way: 0.5 becomes 2.
    for (const auto& c : cases)
    {
        GsSkeleton s(2);
        s.bone(0).rotation() = aboutZ(0.0f);
        s.bone(0).position() = {7.0f, 0.0f, 0.0f};
        s.bone(1).setParentIndex(0);
        s.bone(1).rotation() = aboutZ(0.0f);
        s.bone(1).position() = {2.0f, 0.0f, 0.0f};
        s.update();
        s.measureBoneLengths();
        // The root has no parent to measure a distance from, so it keeps -1.
        EXPECT_EQ(s.bone(0).length(), -1.0f);
        EXPECT_FLOAT_EQ(s.bone(1).length(), 2.0f);

        // Without a length the root is not rescaled: it moves from 7 to 3 exactly as set.
        s.bone(0).position() = {3.0f, 0.0f, 0.0f};
        s.bone(1).position() = c.animated;
        s.update();
        expectNear(translationOf(s.bone(0).worldMatrix()), {3.0f, 0.0f, 0.0f});
        expectNear(translationOf(s.bone(1).localMatrix()), c.expected);
    }
}

TEST(GsSkeleton, PlaceholderBonesKeepTheirMatrices)
{
    GsSkeleton s;
    poseTwoBones(s);
    // Without this name the child would get the world position (10, -1, 0) seen in the tests
    // above. As a placeholder it is passed over by both the update and the bind pose capture.
    s.bone(1).setName("Unused");
    s.update();
    EXPECT_EQ(s.bone(1).worldMatrix(), BcMatrix4::identity());
    EXPECT_EQ(s.bone(1).skinMatrix(), BcMatrix4::identity());
    s.captureBindPose();
    EXPECT_EQ(s.bone(1).inverseBindMatrix(), BcMatrix4::identity());
}

TEST(GsSkeleton, AParentStoredAfterItsChildGivesLastUpdatesWorld)
{
    GsSkeleton s(2);
    s.bone(0).setParentIndex(1);
    s.bone(0).rotation() = aboutZ(0.0f);
    s.bone(0).position() = {1.0f, 0.0f, 0.0f};
    s.bone(1).rotation() = aboutZ(0.0f);
    s.bone(1).position() = {5.0f, 0.0f, 0.0f};
    s.update();
    // The parent's world matrix was still the identity when the child was visited.
    expectNear(translationOf(s.bone(0).worldMatrix()), {1.0f, 0.0f, 0.0f});
    // Now the parent's world matrix from the first update is there to build on: 5 + 1 = 6. The
    // child thus lags one update behind its parent.
    s.update();
    expectNear(translationOf(s.bone(0).worldMatrix()), {6.0f, 0.0f, 0.0f});
}

TEST(GsSkeleton, ABoneThatIsItsOwnParentBuildsOnItsLastWorldMatrix)
{
    GsSkeleton s(1);
    s.bone(0).setParentIndex(0);
    s.bone(0).rotation() = aboutZ(0.0f);
    s.bone(0).position() = {1.0f, 0.0f, 0.0f};
    s.update();
    // The first update builds on the identity and gives 1, the second builds on that result and
    // gives 2, so the bone drifts by its own offset with each update.
    s.update();
    expectNear(translationOf(s.bone(0).worldMatrix()), {2.0f, 0.0f, 0.0f});
}

TEST(GsSkeleton, AParentIndexOutsideTheSkeletonCountsAsARoot)
{
    GsSkeleton s(1);
    // The only valid index here is 0, so 7 names no bone and the position is applied unchanged.
    s.bone(0).setParentIndex(7);
    s.bone(0).rotation() = aboutZ(0.0f);
    s.bone(0).position() = {1.0f, 2.0f, 3.0f};
    s.update();
    expectNear(translationOf(s.bone(0).worldMatrix()), {1.0f, 2.0f, 3.0f});
}

TEST(GsSkeleton, FindsTheFirstBoneOfANameInAnyCase)
{
    GsSkeleton s(3);
    s.bone(0).setName("pelvis");
    s.bone(1).setName("Hand_R");
    s.bone(2).setName("hand_r");
    EXPECT_EQ(s.findBone("HAND_R"), 1);
    EXPECT_EQ(s.findBone("pelvis"), 0);
    EXPECT_EQ(s.findBone("foot"), -1);
    // Even the name taken from bone 2 finds bone 1, because the comparison ignores case and the
    // lower index wins.
    EXPECT_EQ(s.findBoneByName(s.bone(2).name()), 1);
}

TEST(GsSkeleton, CopiesAreDeep)
{
    GsSkeleton original;
    poseTwoBones(original);
    original.bone(1).setLength(3.0f);
    GsSkeleton copy;
    copy.copyFrom(original);
    ASSERT_EQ(copy.boneCount(), 2u);
    EXPECT_EQ(copy.bone(1).nameString(), "child");
    EXPECT_EQ(copy.bone(1).parentIndex(), 0);
    EXPECT_EQ(copy.bone(1).length(), 3.0f);
    // Both a changed bone and a changed bone count in the copy must leave the original as it was.
    copy.bone(0).position() = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(original.bone(0).position(), BcVector3(10.0f, 0.0f, 0.0f));
    copy.setBoneCount(0);
    EXPECT_EQ(original.boneCount(), 2u);
}

} // namespace
