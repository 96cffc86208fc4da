#include "base/BcMemoryStream.h"
#include "objects/Brush.h"
#include "objects/GsBrushManager.h"
#include "objects/GsObjectCollisionShape.h"
#include "scene/GsMeshCollisionShape.h"
#include "tools/CollisionMeshBuilder.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZoneTrackingManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class BrushTest : public testing::Test
{
protected:
    ~BrushTest() override
    {
        m_shapes.clear();
        GsObjectRegistry::instance()->releaseObjects();
        GsBrushManager::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    // A collision brush read from a one-triangle mesh, owned by the test as a zone would be.
    GsObjectCollisionShape* shape()
    {
        std::vector<tools::CollisionTriangle> triangles(1);
        triangles[0].corners[0] = {0.0f, 0.0f, 0.0f};
        triangles[0].corners[1] = {0.0f, 0.0f, 4.0f};
        triangles[0].corners[2] = {4.0f, 0.0f, 0.0f};
        const std::string bytes = tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
        BcMemoryStream stream(bytes.data(), bytes.size());
        m_shapes.push_back(std::make_unique<GsObjectCollisionShape>());
        EXPECT_TRUE(m_shapes.back()->read(stream, "Club\\"));
        return m_shapes.back().get();
    }

    std::vector<std::unique_ptr<GsObjectCollisionShape>> m_shapes;
};

TEST(ObjectCollisionShapeTest, VolumeFlagsFollowTheCollisionTypesBitByBit)
{
    const struct
    {
        uint32_t collision;
        uint32_t volume;
    } cases[] = {
        {0x1, 0x0},   {0x2, 0x0},   {0x4, 0x0},    {0x8, 0x2},   {0x10, 0x4},
        {0x20, 0x8},  {0x40, 0x10}, {0x80, 0x20},  {0x100, 0x100}, {0x200, 0x80},
        {0xFFFFFFFFu, 0x1BE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GsObjectCollisionShape::volumeFlags(c.collision), c.volume) << c.collision;
}

TEST_F(BrushTest, CollisionFollowsTheOnBitAndTheBrushMovesItsVolumes)
{
    auto* brush = new Brush("door", {10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0);
    GsObjectCollisionShape* hull = shape();
    hull->attachToObject(GsObjectCollisionShape::kZoneTrace | GsObjectCollisionShape::kCamera,
                         brush);
    ASSERT_NE(hull->volume(), nullptr);
    EXPECT_EQ(hull->volume()->categoryBits(), 0x108u);
    EXPECT_FLOAT_EQ(hull->volume()->worldBox().minimum().x, 9.0f); // mesh box is 1 unit larger
    EXPECT_EQ(brush->collisionShapes(), std::vector<GsObjectCollisionShape*>{hull});

    brush->setOn(false);
    brush->setOn(false); // registered once
    EXPECT_EQ(GsBrushManager::instance()->count(), 1u);
    GsBrushManager::instance()->updateAll();
    EXPECT_EQ(hull->volume()->categoryBits(), 0u);
    brush->setOn(true);
    brush->transform()->position = {20.0f, 0.0f, 0.0f};
    GsBrushManager::instance()->updateAll();
    EXPECT_EQ(hull->volume()->categoryBits(), 0x108u);
    EXPECT_FLOAT_EQ(hull->volume()->worldBox().minimum().x, 10.0f + 9.0f);

    // The brush going leaves the part with its zone, out of the broad phase.
    brush->release();
    EXPECT_EQ(GsBrushManager::instance()->count(), 0u);
    EXPECT_EQ(hull->owner(), nullptr);
    EXPECT_EQ(hull->volume(), nullptr);
    EXPECT_EQ(GsCollisionBroadPhase::instance()->volumeCount(), 0u);
}

TEST_F(BrushTest, ANamedObjectIsABrushOnlyWhenItIsOne)
{
    new Brush("wall", {}, {}, 0);
    new GsMessageTarget("notABrush");
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    EXPECT_TRUE(Brush::existsByName(registry->objectName("wall")));
    EXPECT_NE(Brush::findByName(registry->objectName("wall")), nullptr);
    EXPECT_FALSE(Brush::existsByName(registry->objectName("notABrush")));
    EXPECT_FALSE(Brush::existsByName(registry->objectName("missing")));
}

} // namespace
