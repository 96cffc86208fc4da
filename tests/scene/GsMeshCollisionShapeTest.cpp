/*
 * Checks how a collision mesh is read from and written to its binary block. Byte strings, either
 * laid out by hand or produced by the mesh builder, go through readBytes into a
 * GsMeshCollisionShape, and the tests then inspect its vertices, triangles, planes and octree or
 * write it back and compare bytes. Triangle groups are looked up by name in the shared GsVisWorld
 * while reading, so setUpGroups has to run before a mesh is read or built. Damaged blocks must
 * make the read fail and leave the mesh empty.
 */
#include "scene/GsMeshCollisionShape.h"

#include "base/BcMemoryStream.h"
#include "tests/scene/CollisionTestSupport.h"
#include "tests/support/TempDirectory.h"
#include "tools/BinaryWriter.h"
#include "tools/CollisionMeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using collisiontest::floorSquare;
using collisiontest::randomTriangles;
using collisiontest::readText;

// The stream is local to the call, so a temporary string can be passed directly as the bytes.
bool readBytes(GsMeshCollisionShape& mesh, const std::string& bytes)
{
    BcMemoryStream stream(bytes.data(), bytes.size());
    return mesh.read(stream);
}

// Minimum corner first, then maximum, with the same value on all three axes: six floats, 24 bytes.
// The offset sum for the bad plane index relies on that size.
void box(tools::BinaryWriter& out, float lo, float hi)
{
    out.f32(lo).f32(lo).f32(lo).f32(hi).f32(hi).f32(hi);
}

// One triangle in the plane z = 0 with its three edge planes, and a root node written by
// `root` (a leaf with one item unless replaced).
std::string handMadeMesh(uint32_t vertexIndex = 2, uint32_t itemTriangle = 0,
                         const std::function<void(tools::BinaryWriter&)>& root = nullptr)
{
    tools::BinaryWriter out;
    // Arrays start with their count and then their capacity. The two differ here, 3 and 4, so that
    // writing the mesh back shows which one is kept.
    out.u32(3).u32(4);
    out.f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(1).f32(0);
    out.u32(1).u32(1);
    box(out, 0.0f, 1.0f);
    // Three vertex indices, then the face plane index 0 and the edge plane indices 1, 2 and 3, in
    // the order the planes are written below.
    out.u32(0).u32(1).u32(vertexIndex).u32(0).u32(1).u32(2).u32(3);
    out.u32(1).string("GLASS");
    out.u32(4).u32(4);
    out.f32(0).f32(0).f32(1).f32(0);  // face
    out.f32(0).f32(-1).f32(0).f32(0); // edge y = 0
    // The slanted edge x + y = 1, with a unit normal pointing away from the corner at the origin,
    // which lies at distance -0.7071.
    out.f32(0.7071068f).f32(0.7071068f).f32(0).f32(-0.7071068f);
    out.f32(-1).f32(0).f32(0).f32(0); // edge x = 0
    if (root)
        root(out);
    else
    {
        // Node box, leaf flag 1, spare word 77 and item count 1; then the item's plane 0, its box,
        // its triangle count 1 and the triangle index.
        box(out, -1.0f, 2.0f);
        out.u32(1).u32(77).u32(1);
        out.u32(0);
        box(out, 0.0f, 1.0f);
        out.u32(1).u32(itemTriangle);
    }
    return out.bytes();
}

TEST(GsMeshCollisionShapeTest, ReadsTheLayoutFieldByField)
{
    collisiontest::setUpGroups();
    const std::string bytes = handMadeMesh();
    GsMeshCollisionShape mesh;
    ASSERT_TRUE(readBytes(mesh, bytes));
    ASSERT_EQ(mesh.vertices().size(), 3u);
    ASSERT_EQ(mesh.triangles().size(), 1u);
    ASSERT_EQ(mesh.planes().size(), 4u);
    const GsWorldTriangle& t = mesh.triangles()[0];
    EXPECT_EQ(t.vertex(1).x, 1.0f);
    EXPECT_EQ(t.facePlane().c, 1.0f);
    EXPECT_EQ(t.edgePlane(2).a, -1.0f);
    EXPECT_EQ(t.mesh(), &mesh);
    // The group is found without regard to case.
    EXPECT_EQ(t.group(), GsVisWorld::instance()->findGroup("glass"));
    ASSERT_NE(mesh.octree(), nullptr);
    EXPECT_TRUE(mesh.octree()->leaf);
    EXPECT_EQ(mesh.octree()->spare, 77u);
    ASSERT_EQ(mesh.octree()->items.size(), 1u);
    // Items point back to the node that holds them, so the pointer has to match the node's final
    // address after reading.
    EXPECT_EQ(mesh.octree()->items[0].node, mesh.octree());
    EXPECT_EQ(mesh.octree()->items[0].triangles[0], 0u);
    // Written back the same, but with the capacity equal to the count and the group's own
    // spelling of its name.
    std::string expected = bytes;
    // Byte 4 is the low byte of the vertex capacity, just after the four-byte count; it goes from
    // 4 to 3. The group name is replaced by one of equal length, so nothing else moves.
    expected[4] = 3;
    expected.replace(expected.find("GLASS"), 5, "glass");
    EXPECT_EQ(tools::writeCollisionMesh(mesh), expected);
}

TEST(GsMeshCollisionShapeTest, InteriorNodesWithoutChildrenAndMissingGroups)
{
    collisiontest::setUpGroups();
    // Emptying the vis world after the set-up leaves "GLASS" without a match; the read must still
    // succeed.
    GsVisWorld::instance()->clear();
    GsMeshCollisionShape mesh;
    ASSERT_TRUE(readBytes(mesh, handMadeMesh(2, 0,
                                             [](tools::BinaryWriter& out)
                                             {
                                                 box(out, -1.0f, 2.0f);
                                                 out.u32(0).u32(0);
                                                 // One zero word for each of the eight children means
                                                 // absent, and no node data follows it.
                                                 for (int i = 0; i < 8; ++i)
                                                     out.u32(0);
                                             })));
    EXPECT_FALSE(mesh.octree()->leaf);
    for (const auto& child : mesh.octree()->children)
        EXPECT_EQ(child, nullptr);
    // With no groups in the vis world the triangle has none.
    EXPECT_EQ(mesh.triangles()[0].group(), nullptr);
}

TEST(GsMeshCollisionShapeTest, BuilderMeshesSurviveWriteThenRead)
{
    collisiontest::setUpGroups();
    TestRandom random(23);
    for (int round = 0; round < 4; ++round)
    {
        // 50, 200, 350 and 500 random triangles plus the floor. From the second round on there are
        // enough that the root must have been split.
        auto triangles = randomTriangles(random, 50 + 150 * round, 30.0f, 6.0f);
        for (const auto& t : floorSquare(40.0f, -5.0f, "Wall"))
            triangles.push_back(t);
        auto built = tools::buildCollisionMesh(triangles);
        ASSERT_NE(built->octree(), nullptr);
        const std::string bytes = tools::writeCollisionMesh(*built);
        GsMeshCollisionShape copy;
        ASSERT_TRUE(readBytes(copy, bytes));
        // Byte equality holds because the builder's output already went through the same writer,
        // which stores capacity equal to count.
        EXPECT_EQ(tools::writeCollisionMesh(copy), bytes);
        ASSERT_EQ(copy.triangles().size(), built->triangles().size());
        for (std::size_t i = 0; i < copy.triangles().size(); ++i)
            EXPECT_EQ(copy.triangles()[i].group(), built->triangles()[i].group());
        if (round > 0)
        {
            EXPECT_FALSE(copy.octree()->leaf);
        }
    }
}

TEST(GsMeshCollisionShapeTest, BuilderKeepsCellsLargeAndGroupsItemsByPlane)
{
    collisiontest::setUpGroups();
    TestRandom random(5);
    auto built = tools::buildCollisionMesh(randomTriangles(random, 400, 20.0f, 3.0f));
    // Held in a std::function and captured by reference so that the lambda can call itself for the
    // children.
    std::function<void(const GsCollisionOctreeNode&)> check = [&](const GsCollisionOctreeNode& node)
    {
        const BcVector3 size = node.box.maximum() - node.box.minimum();
        // The shortest side counts, so a cell may not become a thin slab either.
        EXPECT_GE(std::min({size.x, size.y, size.z}), 2.0f);
        for (const GsCollisionOctreeItem& item : node.items)
            for (uint32_t t : item.triangles)
                EXPECT_EQ(built->triangles()[t].facePlaneIndex(), item.plane);
        for (const auto& child : node.children)
            if (child)
                check(*child);
    };
    check(*built->octree());
    // Each edge plane faces away from the triangle's third corner.
    for (const GsWorldTriangle& t : built->triangles())
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(t.edgePlane(i).distance(t.vertex((i + 2) % 3)), 0.0f);
}

TEST(GsMeshCollisionShapeTest, DamagedBlocksGiveAnEmptyMesh)
{
    TempDirectory dir;
    // The read failures are logged to error.log in the working directory, so the test moves into a
    // temporary one and reads the log from there at the end.
    ScopedWorkingDirectory inside(dir.path());
    collisiontest::setUpGroups();
    TestRandom random(8);
    const std::string valid =
        tools::writeCollisionMesh(*tools::buildCollisionMesh(randomTriangles(random, 60, 10, 4)));
    // The last entry has count equal to capacity, so it passes that comparison; but 0x10000000
    // vertices of 12 bytes would need 3 GiB, and the block ends after 8 bytes.
    std::vector<std::string> cases = {
        handMadeMesh(3),                             // vertex index out of range
        handMadeMesh(2, 1),                          // item names a triangle that does not exist
        tools::BinaryWriter().u32(5).u32(4).bytes(), // count above capacity
        tools::BinaryWriter().u32(0x10000000).u32(0x10000000).bytes(), // beyond the bytes
    };
    // Plane indices beyond the plane count.
    std::string badPlane = handMadeMesh();
    // Offset 88: 12 bytes for the vertex count, vertex capacity and triangle count (the vertices
    // lie between them), 36 for three vertices, 4 for the triangle capacity, 24 for the box and 12
    // for the vertex indices. That is the face plane index, and 9 exceeds the four planes.
    badPlane[12 + 36 + 4 + 24 + 12] = 9;
    cases.push_back(badPlane);
    // Octree nesting without end: interior nodes whose child 0 is present, 40 deep.
    cases.push_back(handMadeMesh(2, 0,
                                 [](tools::BinaryWriter& out)
                                 {
                                     for (int depth = 0; depth < 40; ++depth)
                                     {
                                         box(out, -1.0f, 2.0f);
                                         // The nonzero child word announces a node straight after
                                         // it, which the next pass of the loop writes.
                                         out.u32(0).u32(0).i32(-1);
                                     }
                                 }));
    // Every cut of a valid block.
    for (std::size_t cut = 0; cut < valid.size(); cut += 7)
        cases.push_back(valid.substr(0, cut));
    // The cuts step by 7 bytes from the empty block and stop short of the full length, so the
    // valid block itself is not among the cases.
    for (const std::string& bytes : cases)
    {
        GsMeshCollisionShape mesh;
        EXPECT_FALSE(readBytes(mesh, bytes));
        EXPECT_EQ(mesh.octree(), nullptr);
        EXPECT_TRUE(mesh.triangles().empty() && mesh.vertices().empty() && mesh.planes().empty());
        // An empty mesh answers every query without a hit.
        EXPECT_FALSE(mesh.castSegment({0, 5, 0}, {0, -5, 0}, nullptr, true));
        EXPECT_FALSE(mesh.intersectsSphere(BcMatrix4::identity(), 10.0f, BcMatrix4::identity()));
    }
    EXPECT_NE(readText(dir.path() + "/error.log").find("GsMeshCollisionShape"), std::string::npos);
}

} // namespace
