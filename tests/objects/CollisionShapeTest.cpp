/*
 * Exercises collision shapes against the real world singletons: the category bits a shape gives
 * its volume, triangle queries by box, lights and decals cast onto the triangles, and the upkeep
 * done before drawing. Most tests take triangles from floorTiles, which shape() turns into mesh
 * bytes and reads back, and attached() ties the result to a new brush. The singletons outlive a
 * single test, so the fixture destroys them before and after each one. Anything that produces
 * light vertices runs inside frame().
 */
#include "base/BcFrameClock.h"
#include "base/BcMemoryStream.h"
#include "objects/Brush.h"
#include "objects/GsBrushManager.h"
#include "objects/GsObjectCollisionShape.h"
#include "scene/GsDecalProjector.h"
#include "scene/GsLight.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsTimedDecal.h"
#include "tests/render/FrameTestSupport.h"
#include "tools/CollisionMeshBuilder.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsZoneTrackingManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace
{

// Square floor tiles of `size` facing up at height 0, `count` x `count` centred on the
// origin, two triangles each, split along the diagonal x = z of each tile.
std::vector<tools::CollisionTriangle> floorTiles(int count, float size)
{
    // Count 2 and size 10 start at -10, giving tiles from -10 to 0 and 0 to 10. An even count puts
    // a tile corner on the origin, an odd count a tile centre; the box and decal tests rely on
    // which of the two they get.
    std::vector<tools::CollisionTriangle> out;
    const float start = -0.5f * static_cast<float>(count) * size;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
        {
            const float x0 = start + static_cast<float>(i) * size, x1 = x0 + size;
            const float z0 = start + static_cast<float>(j) * size, z1 = z0 + size;
            const BcVector3 a(x0, 0.0f, z0), b(x1, 0.0f, z0), c(x1, 0.0f, z1), d(x0, 0.0f, z1);
            // Both triangles are wound so that (second - first) x (third - first) points along +y.
            // Swapping two corners would turn the floor over, and the decal cases that expect a
            // facing triangle would find none.
            out.push_back({{a, d, c}, ""});
            out.push_back({{a, c, b}, ""});
        }
    return out;
}

// Collision shapes read from meshes the builder makes, owned here as a zone owns them, on
// a headless device so that lights and decals can draw.
class CollisionShapeTest : public FrameTest
{
protected:
    CollisionShapeTest()
    {
        // Start from new singletons, so that nothing registered by an earlier test is found by
        // this one.
        resetWorld();
        white = shader({}, {{"map textures/white.tga"}});
    }
    ~CollisionShapeTest() override
    {
        // Shapes go first, while their brushes and the broad phase still exist. Left to the
        // implicit member destruction, they would be destroyed after this body, when resetWorld()
        // has already taken the singletons away.
        shapes.clear();
        GsObjectRegistry::instance()->releaseObjects();
        resetWorld();
    }
    static void resetWorld()
    {
        GsBrushManager::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        GsProximitySet::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    // Writes the built mesh to bytes and reads it back, so each test also passes through the file
    // format. The fixture keeps ownership. The returned pointer stays good when the vector grows,
    // because the vector moves the owning pointers and not the shapes.
    GsObjectCollisionShape* shape(const std::vector<tools::CollisionTriangle>& triangles,
                                  const tools::CollisionMeshOptions& options = {})
    {
        // Held in a named local because the stream is given a pointer to these bytes, which have
        // to last until read() is done.
        const std::string bytes =
            tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles, options));
        BcMemoryStream stream(bytes.data(), bytes.size());
        shapes.push_back(std::make_unique<GsObjectCollisionShape>());
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void. After a failed read the caller still gets the shape.
        EXPECT_TRUE(shapes.back()->read(stream, "Club\\"));
        return shapes.back().get();
    }

    // A brush at `position` turned by `yaw` about y, carrying a shape of `triangles`.
    GsObjectCollisionShape* attached(const std::vector<tools::CollisionTriangle>& triangles,
                                     uint32_t flags, const BcVector3& position = {0, 0, 0},
                                     float yaw = 0.0f)
    {
        // The number is the shape count before shape() adds one, so the first call makes brush0 if
        // no shape exists yet. Each call adds a shape, which keeps the names distinct within a
        // test.
        auto* brush = new Brush(BcString().format("brush%zu", shapes.size()), position,
                                {0.0f, yaw, 0.0f}, 0);
        GsObjectCollisionShape* part = shape(triangles);
        part->attachToObject(flags, brush);
        return part;
    }

    // The box is in offsets from the centre, not in world positions: radius 4 gives -4 to 4 on
    // each axis wherever the centre is. The alpha of 0.8 is what the decal test later sees scaled.
    GsDecalProjector projector(const BcVector3& centre, float radius)
    {
        GsDecalProjector p;
        p.centre = centre;
        p.radius = radius;
        p.box = BcBox({-radius, -radius, -radius}, {radius, radius, radius});
        p.colour = {1.0f, 0.5f, 0.25f, 0.8f};
        p.setShader(white);
        return p;
    }

    // Emptied by hand in the destructor. Its size also numbers the brushes, so removing shapes
    // during a test could repeat a name.
    std::vector<std::unique_ptr<GsObjectCollisionShape>> shapes;
    RcShader* white = nullptr;
};

TEST_F(CollisionShapeTest, VolumeFlagsFollowTheShapeFlagsAndTheSwitch)
{
    struct Case
    {
        uint32_t flags;
        uint32_t volume;
    };
    // The volume bits are translated from the shape flags, not masked out of them: 0x7 gives 0,
    // and 0x108 gives 0x102, which has a bit the flags lack. Bits above 0x3FF add nothing, so all
    // 32 bits set give the same 0x1BE.
    const Case cases[] = {{0x3FF, 0x1BE}, {0x7, 0x0}, {0x108, 0x102}, {0xFFFFFFFFu, 0x1BE}};
    for (const Case& c : cases)
    {
        GsObjectCollisionShape* part = attached(floorTiles(1, 10.0f), c.flags);
        ASSERT_NE(part->volume(), nullptr);
        EXPECT_EQ(part->volume()->categoryBits(), c.volume) << std::hex << c.flags;
        // Switching off clears both the category and the mask, and switching on must bring back
        // the same value in both. The shape therefore has to remember its flags apart from what
        // the volume currently holds.
        part->disableCollision();
        EXPECT_EQ(part->volume()->categoryBits(), 0u);
        EXPECT_EQ(part->volume()->collisionMask(), 0u);
        part->enableCollision();
        EXPECT_EQ(part->volume()->categoryBits(), c.volume);
        EXPECT_EQ(part->volume()->collisionMask(), c.volume);
    }
    // A shape that was never attached has no volume and switches nothing.
    GsObjectCollisionShape* loose = shape(floorTiles(1, 10.0f));
    loose->enableCollision();
    EXPECT_EQ(loose->volume(), nullptr);
}

TEST_F(CollisionShapeTest, BoxQueriesCollectEachTriangleOnceAndKeepTheLastPastTheCap)
{
    GsObjectCollisionShape* part = shape(floorTiles(20, 10.0f)); // 800 triangles
    GsMeshCollisionShape* mesh = part->meshShape();
    struct Case
    {
        BcBox box;
        int32_t count;
    };
    // The floor runs from -100 to 100 on x and z, so the 200 box takes in all 800 triangles and
    // meets the cap of 512. The other boxes stay far below it.
    const Case cases[] = {
        // Round the origin: both triangles of the two tiles whose diagonal meets it, one of
        // each of the other two.
        {BcBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}), 6},
        {BcBox({6.0f, -1.0f, 1.0f}, {7.0f, 1.0f, 2.0f}), 1},          // inside one triangle
        {BcBox({2.0f, 5.0f, 2.0f}, {3.0f, 6.0f, 3.0f}), 0},           // above the floor
        {BcBox({-200.0f, -1.0f, -200.0f}, {200.0f, 1.0f, 200.0f}), 512}, // capped
    };
    for (const Case& c : cases)
    {
        const int32_t count = mesh->collectTrianglesInBox(c.box);
        EXPECT_EQ(count, c.count);
        // Gathers pointers, so a triangle reported twice would leave the set smaller than the
        // count. This also holds for the capped query, whose last slot is overwritten again and
        // again.
        std::set<const GsWorldTriangle*> seen;
        for (int32_t i = 0; i < count; ++i)
        {
            // A static call: the results belong to no particular mesh, so they have to be read
            // before the next collecting query replaces them.
            const GsWorldTriangle* t = GsMeshCollisionShape::collectedTriangle(i);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(c.box.intersectsTriangle(t->vertex(0), t->vertex(1), t->vertex(2)));
            seen.insert(t);
        }
        EXPECT_EQ(static_cast<int32_t>(seen.size()), count);
    }
    // In a mesh of one leaf the walk reports the triangles in their order: past the cap each
    // further one overwrote the last entry, which ends as the last triangle.
    tools::CollisionMeshOptions oneLeaf;
    // Far above the 800 triangles, so the leaf limit gives the builder no cause to split the mesh.
    oneLeaf.leafTriangles = 100000;
    GsMeshCollisionShape* flat = shape(floorTiles(20, 10.0f), oneLeaf)->meshShape();
    ASSERT_EQ(flat->collectTrianglesInBox(cases[3].box), 512);
    // Subtracting the start of the mesh's array gives the triangle's index. This works only
    // because the collected entries point into that array and are not copies.
    const auto index = [flat](int32_t i)
    { return GsMeshCollisionShape::collectedTriangle(i) - flat->triangles().data(); };
    for (int32_t i = 0; i < 511; ++i)
        ASSERT_EQ(index(i), i);
    // Slots 0 to 510 hold triangles 0 to 510. Triangles 511 to 799 then each land in slot 511, so
    // 799 is the one left there.
    EXPECT_EQ(index(511), static_cast<std::ptrdiff_t>(flat->triangles().size()) - 1);
}

TEST_F(CollisionShapeTest, LightTrianglesInBoxHandsTheLightEveryTriangleOfTheBox)
{
    GsMeshCollisionShape* mesh = shape(floorTiles(10, 10.0f))->meshShape();
    GsLight light;
    light.setShader(white);
    light.position = {3.0f, 5.0f, -4.0f};
    light.setRadius(20.0f);
    // Has to follow the position and radius, from which the bounds come. With radius 20 round a
    // height of 5 the box runs from -15 to 25 in y and so cuts the floor at 0.
    light.updateBounds();
    frame(
        [&]
        {
            light.updateTransform(BcMatrix4::identity());
            EXPECT_TRUE(mesh->lightTrianglesInBox(light.box(), light));
            const int32_t touching = mesh->collectTrianglesInBox(light.box());
            // Stops here if the box met no triangle, since the upper limit below would then say
            // nothing useful.
            ASSERT_GT(touching, 0);
            // The light draws those of them its square reaches, three vertices each.
            EXPECT_GT(light.vertexCount(), 0);
            EXPECT_LE(light.vertexCount(), touching * 3);
            EXPECT_EQ(light.vertexCount() % 3, 0);
        });
}

TEST_F(CollisionShapeTest, DecalsAreProjectedOntoFacingTrianglesAndClippedToThem)
{
    // This is pi/4, an eighth of a full turn. The corners of the projector's square then lie on
    // the x and z axes, so a radius of 4 reaches 4 x sqrt(2), about 5.66, instead of 4.
    const float kQuarter = 0.78539816f;
    struct Case
    {
        const char* what;
        std::vector<tools::CollisionTriangle> floor;
        uint32_t flags;
        BcVector3 brushPosition;
        float yaw;
        BcVector3 centre; // world
        BcVector3 direction;
        float rotation;
        float radius;
        std::size_t polygons;
        float reach; // the largest |x| or |z| of a decal point in the brush's space
    };
    // Faces up, with legs of 4 along x and z. A projector of radius 10 at (1, 3, 1) covers it
    // entirely, so clipping can leave nothing but the triangle.
    const std::vector<tools::CollisionTriangle> oneTriangle = {
        {{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 0.0f}}, ""}};
    // The direction is compared with the triangle normals, which point up: (0, 1, 0) faces the
    // floor and (0, -1, 0) does not. The grazing direction has a dot product of about 0.04 with
    // them, positive yet still refused, so facing needs more than a positive sign. For the moved
    // brush, the world centre (100, 1, 50) becomes (0, 1, 0) in its own space, and a quarter turn
    // maps the square onto itself, so the reach stays 4.
    const Case cases[] = {
        {"across two triangles", floorTiles(1, 20.0f), 0x4, {0, 0, 0}, 0.0f, {0, 1, 0}, {0, 1, 0},
         0.0f, 4.0f, 2, 4.0f},
        {"turned a quarter", floorTiles(1, 20.0f), 0x4, {0, 0, 0}, 0.0f, {0, 1, 0}, {0, 1, 0},
         kQuarter, 4.0f, 2, 4.0f * std::sqrt(2.0f)},
        {"larger than the triangle", oneTriangle, 0x4, {0, 0, 0}, 0.0f, {1, 3, 1}, {0, 1, 0}, 0.0f,
         10.0f, 1, 4.0f},
        {"moved and turned brush", floorTiles(1, 20.0f), 0x4, {100, 0, 50}, 1.5707964f,
         {100, 1, 50}, {0, 1, 0}, 0.0f, 4.0f, 2, 4.0f},
        {"no triangle faces it", floorTiles(1, 20.0f), 0x4, {0, 0, 0}, 0.0f, {0, 1, 0},
         {0, -1, 0}, 0.0f, 4.0f, 0, 0.0f},
        {"grazing", floorTiles(1, 20.0f), 0x4, {0, 0, 0}, 0.0f, {0, 1, 0},
         BcVector3(1.0f, 0.04f, 0.0f).normalised(), 0.0f, 4.0f, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GsObjectCollisionShape* part = attached(c.floor, c.flags, c.brushPosition, c.yaw);
        GsDecalProjector p = projector(c.centre, c.radius);
        GsDecal decal;
        decal.polygons.resize(3); // emptied by the projection
        part->buildDecal(p, decal, c.direction, 0.5f, c.rotation);
        // Checked for every case, including those that yield no polygon: shader and colour are set
        // whether or not a triangle is hit. The fourth argument scales alpha alone, 0.8 x 0.5 =
        // 0.4.
        EXPECT_EQ(decal.shader(), white);
        EXPECT_EQ(decal.colour, RcColour(1.0f, 0.5f, 0.25f, 0.4f));
        ASSERT_EQ(decal.polygons.size(), c.polygons);
        float reach = 0.0f;
        std::vector<RcVertex> points;
        for (const GsDecalPolygon& polygon : decal.polygons)
        {
            EXPECT_GE(polygon.count(), 3);
            for (const RcVertex& v : polygon.vertices)
            {
                EXPECT_NEAR(v.position.y, 0.0f, 1e-4f);
                reach = std::max({reach, std::fabs(v.position.x), std::fabs(v.position.z)});
                // The texture spans the projector's square, so clipping to a triangle can only
                // narrow the range of coordinates. The margin allows for rounding.
                EXPECT_GE(v.texCoord0.x, -1e-4f);
                EXPECT_LE(v.texCoord0.x, 1.0f + 1e-4f);
                EXPECT_GE(v.texCoord0.y, -1e-4f);
                EXPECT_LE(v.texCoord0.y, 1.0f + 1e-4f);
                points.push_back(v);
            }
        }
        if (std::string(c.what) == "larger than the triangle")
        {
            // Clipped to the triangle itself: its three corners, nothing outside.
            for (const RcVertex& v : points)
                EXPECT_TRUE(v.position.x >= -1e-3f && v.position.z >= -1e-3f &&
                            v.position.x + v.position.z <= 4.0f + 1e-3f);
            EXPECT_NEAR(reach, 4.0f, 1e-3f);
        }
        else
        {
            EXPECT_NEAR(reach, c.reach, 1e-3f);
        }
        // Both polygons of a decal across two triangles share the centre and the axes: points
        // at one place have one texture coordinate.
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j)
                if ((points[i].position - points[j].position).length() < 1e-4f)
                {
                    EXPECT_NEAR(points[i].texCoord0.x, points[j].texCoord0.x, 1e-4f);
                    EXPECT_NEAR(points[i].texCoord0.y, points[j].texCoord0.y, 1e-4f);
                }
    }
}

TEST_F(CollisionShapeTest, AShapeWithoutImpactMarksLeavesTheDecalAsItWas)
{
    GsObjectCollisionShape* part = attached(floorTiles(1, 20.0f), 0x3FB); // all but 0x4
    GsDecal decal;
    // Marker values: the projection test shows that a successful call empties the list, so two
    // remaining polygons mean this call stopped before that step.
    decal.polygons.resize(2);
    decal.colour = {0.1f, 0.2f, 0.3f, 0.4f};
    part->buildDecal(projector({0, 1, 0}, 4.0f), decal, {0, 1, 0}, 1.0f, 0.0f);
    EXPECT_EQ(decal.polygons.size(), 2u);
    EXPECT_EQ(decal.shader(), nullptr);
    EXPECT_EQ(decal.colour, RcColour(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(CollisionShapeTest, DrawingPlacesTheSphereAndFreesExpiredDecals)
{
    GsObjectCollisionShape* part = attached(floorTiles(2, 10.0f), 0x4, {30.0f, 0.0f, 0.0f});
    const float now = static_cast<float>(BcFrameClock::instance()->gameTime());
    struct Mark
    {
        float start;
        bool kept;
    };
    // Ages of 0, 100, 7 and 9 seconds. Keeping 7 and freeing 9 places the lifetime between those
    // two.
    const Mark marks[] = {{now, true}, {now - 100.0f, false}, {now - 7.0f, true}, {now - 9.0f, false}};
    std::vector<GsTimedDecal*> made;
    for (const Mark& m : marks)
    {
        GsTimedDecal& decal = part->addDecal();
        decal.startTime = m.start;
        decal.setActive(1);
        made.push_back(&decal);
    }
    // Added at the front: newest first.
    EXPECT_EQ(part->decalList().front().get(), made.back());
    BcMatrix4 world;
    world.setIdentity();
    world.setTranslation({30.0f, 0.0f, 0.0f});
    part->updateForDraw(world);
    std::vector<GsTimedDecal*> left;
    for (const auto& decal : part->decalList())
        left.push_back(decal.get());
    // The list ran 3, 2, 1, 0, and dropping 3 and 1 leaves 2, 0. The pointers in made to freed
    // decals dangle by now, so they may not be followed.
    EXPECT_EQ(left, (std::vector<GsTimedDecal*>{made[2], made[0]}));

    EXPECT_EQ(part->boundingSphere().center(), BcVector3(30.0f, 0.0f, 0.0f));
    BcBox box;
    part->worldBox(box);
    // Half the diagonal of the world box, the smallest radius that reaches the box's corners from
    // its middle.
    EXPECT_FLOAT_EQ(part->boundingSphere().radius(), (box.maximum() - box.minimum()).length() * 0.5f);
}

TEST_F(CollisionShapeTest, OnlyDynamicLightShapesTakeTheLightsNearThem)
{
    GsLight light;
    light.setShader(white);
    light.position = {0.0f, 5.0f, 0.0f};
    light.setRadius(20.0f);
    light.type = 2;
    light.updateBounds();
    // The set keeps the address of this local light, so it must be removed before the function
    // ends. An ASSERT added in between could return early and skip that.
    GsProximitySet::instance()->addItem(&light);
    struct Case
    {
        uint32_t flags;
        float alpha;
        bool lit;
    };
    // Flag 0x2 decides whether the shape looks for lights at all; the last case has the flag but a
    // light with zero alpha, which must add no vertices.
    const Case cases[] = {{0x2, 1.0f, true}, {0x4, 1.0f, false}, {0x2, 0.0f, false}};
    for (const Case& c : cases)
    {
        GsObjectCollisionShape* part = attached(floorTiles(2, 10.0f), c.flags);
        auto* brush = part->owner();
        // Showing the brush is what enters a 0x2 shape into the proximity set, so it comes before
        // the check and before the draw.
        brush->setZoneHidden(false);
        EXPECT_EQ(part->inProximitySet(), (c.flags & 0x2) != 0);
        light.colour.setAlpha(c.alpha);
        uint32_t vertices = 0;
        frame(
            [&]
            {
                RcFreeformState& state = *RcFreeformBatcher::instance()->state();
                // The batcher's count is a running total, so only the difference across
                // updateForDraw() tells what this shape added.
                const uint32_t before = state.vertexCount;
                part->updateForDraw(BcMatrix4::identity());
                vertices = state.vertexCount - before;
            });
        EXPECT_EQ(vertices > 0, c.lit) << std::hex << c.flags << " alpha " << c.alpha;
        // Takes this shape out of the set again, so that it is not among the candidates when the
        // next case runs.
        brush->setZoneHidden(true);
        EXPECT_FALSE(part->inProximitySet());
    }
    GsProximitySet::instance()->removeItem(&light);
}

} // namespace
