/*
 * Turns loose triangles into a collision mesh and serialises meshes and vis worlds to byte
 * strings. addTriangle fills a Geometry with shared vertices, planes and triangles that refer to
 * each other by index. buildNode then divides a cube around them into an octree whose leaves list
 * triangle indices. The finished arrays and the tree are handed to the mesh together, so indices
 * must not change once the tree is built.
 */
#include "tools/CollisionMeshBuilder.h"

#include "base/BcMemoryStream.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsVisWorld.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace tools
{
namespace
{

// Applies to face planes only; vertices are matched by exact coordinates.
constexpr float kPlaneTolerance = 1e-5f;

// Working state of one build. `triangles` and `corners` run in parallel, so one index serves both.
// `planes` mixes face and edge planes, and `facePlanes` lists which of them are faces; like
// `vertexIndex`, it is a lookup that does not go into the mesh.
struct Geometry
{
    std::vector<BcVector3> vertices;
    std::vector<GsMeshPlane> planes;
    std::vector<GsWorldTriangle> triangles;
    // The corners of each kept triangle, for the octree's overlap tests.
    std::vector<std::array<BcVector3, 3>> corners;
    std::map<std::tuple<float, float, float>, uint32_t> vertexIndex;
    std::vector<uint32_t> facePlanes;
};

// Corners become one vertex only when all three coordinates compare equal; nearly equal points
// stay separate.
uint32_t addVertex(Geometry& g, const BcVector3& v)
{
    const auto key = std::make_tuple(v.x, v.y, v.z);
    const auto found = g.vertexIndex.find(key);
    if (found != g.vertexIndex.end())
        return found->second;
    const auto index = static_cast<uint32_t>(g.vertices.size());
    g.vertices.push_back(v);
    g.vertexIndex.emplace(key, index);
    return index;
}

uint32_t addPlane(Geometry& g, const BcPlane& plane)
{
    g.planes.push_back({plane, 0});
    return static_cast<uint32_t>(g.planes.size() - 1);
}

// Face planes are shared by every triangle that lies in them, so the octree's items can
// group triangles by plane.
uint32_t addFacePlane(Geometry& g, const BcPlane& plane)
{
    // Searches the face planes alone, so a triangle never takes another's edge plane as its face.
    // The first match wins, and the triangle then uses that earlier plane rather than its own.
    for (uint32_t index : g.facePlanes)
        if (g.planes[index].plane.equalsWithin(plane, kPlaneTolerance))
            return index;
    const uint32_t index = addPlane(g, plane);
    g.facePlanes.push_back(index);
    return index;
}

void addTriangle(Geometry& g, const CollisionTriangle& source)
{
    const BcVector3* p = source.corners;
    const BcPlane face(p[0], p[1], p[2]);
    // Dropped before anything is added, so a triangle without area leaves no vertices or planes
    // behind.
    if (face.normal().lengthSquared() < 0.5f)
        return;
    // The face plane first: a mesh's first plane is its first triangle's face, which is the
    // plane a mirror brush reflects in.
    const uint32_t facePlane = addFacePlane(g, face);
    uint32_t vertices[3];
    uint32_t edges[3];
    for (int i = 0; i < 3; ++i)
    {
        vertices[i] = addVertex(g, p[i]);
        // The cross product points away from the triangle: with the normal along +z and an edge
        // along +x, the inside lies towards +y and the result towards -y.
        const BcVector3 along = p[(i + 1) % 3] - p[i];
        edges[i] = addPlane(g, BcPlane(along.cross(face.normal()), p[i]));
    }
    // The name is resolved here and the triangle gets the group pointer, so the groups must be in
    // the vis world before the mesh is built.
    GsVisWorldGroup* group =
        source.group.empty() ? nullptr : GsVisWorld::instance()->findGroup(source.group.c_str());
    GsWorldTriangle triangle(vertices, facePlane, edges, group);
    BcBox box;
    box.setEmptyFloatMax();
    for (int i = 0; i < 3; ++i)
        box.addPoint(p[i]);
    triangle.setBox(box);
    g.triangles.push_back(triangle);
    g.corners.push_back({p[0], p[1], p[2]});
}

// The overlap of two boxes: on an axis, 0..10 limited to 4..20 gives 4..10.
BcBox clipped(const BcBox& box, const BcBox& limit)
{
    return BcBox(
        {std::max(box.minimum().x, limit.minimum().x), std::max(box.minimum().y, limit.minimum().y),
         std::max(box.minimum().z, limit.minimum().z)},
        {std::min(box.maximum().x, limit.maximum().x), std::min(box.maximum().y, limit.maximum().y),
         std::min(box.maximum().z, limit.maximum().z)});
}

// Makes one item per distinct face plane among the triangles. An item's box covers its triangles'
// boxes cut to the cell, since a triangle may reach far beyond the leaf.
void fillLeaf(const Geometry& g, GsCollisionOctreeNode& node, const std::vector<uint32_t>& tris)
{
    node.leaf = true;
    for (uint32_t t : tris)
    {
        const uint32_t plane = g.triangles[t].facePlaneIndex();
        auto item =
            std::find_if(node.items.begin(), node.items.end(),
                         [plane](const GsCollisionOctreeItem& i) { return i.plane == plane; });
        if (item == node.items.end())
        {
            GsCollisionOctreeItem fresh;
            fresh.plane = plane;
            fresh.box.setEmptyFloatMax();
            node.items.push_back(fresh);
            // push_back may move the items, so the iterator is taken anew.
            item = node.items.end() - 1;
        }
        item->triangles.push_back(t);
        item->box.addBox(clipped(g.triangles[t].box(), node.box));
    }
}

// Splits a cell into eight until it has few enough triangles, is at the depth limit, or would give
// cells below the minimum size. With a minimum of 2, a side of 4 may still be halved but 3.9 may
// not. A triangle is passed to every octant it touches, so several leaves can list it; the depth
// limit ends the recursion when splitting does not thin them out.
std::unique_ptr<GsCollisionOctreeNode> buildNode(const Geometry& g, const BcBox& box,
                                                 const std::vector<uint32_t>& tris, int depth,
                                                 const CollisionMeshOptions& options)
{
    auto node = std::make_unique<GsCollisionOctreeNode>();
    node->box = box;
    const BcVector3 size = box.maximum() - box.minimum();
    const float smallest = std::min({size.x, size.y, size.z});
    if (tris.size() <= options.leafTriangles || depth >= options.maximumDepth ||
        smallest * 0.5f < options.minimumCellSize)
    {
        fillLeaf(g, *node, tris);
        return node;
    }
    node->leaf = false;
    for (int i = 0; i < 8; ++i)
    {
        const BcBox octant = GsCollisionOctreeNode::octant(box, i);
        std::vector<uint32_t> inside;
        for (uint32_t t : tris)
            if (octant.intersectsTriangle(g.corners[t][0], g.corners[t][1], g.corners[t][2]))
                inside.push_back(t);
        // Octants that no triangle touches get no child node.
        if (!inside.empty())
            node->children[i] = buildNode(g, octant, inside, depth + 1, options);
    }
    return node;
}

// A cube around the points, one unit larger on every side.
BcBox rootBox(const std::vector<BcVector3>& vertices)
{
    BcBox bounds;
    bounds.setEmptyFloatMax();
    for (const BcVector3& v : vertices)
        bounds.addPoint(v);
    const BcVector3 size = bounds.maximum() - bounds.minimum();
    // The longest side sets the cube: points spanning 10 by 4 by 2 give a half side of 6.
    const float half = std::max({size.x, size.y, size.z}) * 0.5f + 1.0f;
    const BcVector3 centre = bounds.center();
    const BcVector3 reach(half, half, half);
    return BcBox(centre - reach, centre + reach);
}

} // namespace

std::unique_ptr<GsMeshCollisionShape>
buildCollisionMesh(const std::vector<CollisionTriangle>& triangles,
                   const CollisionMeshOptions& options)
{
    Geometry g;
    for (const CollisionTriangle& triangle : triangles)
        addTriangle(g, triangle);
    auto mesh = std::make_unique<GsMeshCollisionShape>();
    const BcBox box = rootBox(g.vertices);
    std::vector<uint32_t> all(g.triangles.size());
    for (uint32_t i = 0; i < all.size(); ++i)
        all[i] = i;
    // Must run before the moves below, because buildNode reads the triangles and corners in `g`.
    // Without triangles the mesh gets a null octree.
    auto root = g.triangles.empty() ? nullptr : buildNode(g, box, all, 0, options);
    mesh->setGeometry(std::move(g.vertices), std::move(g.planes), std::move(g.triangles));
    mesh->setOctree(std::move(root));
    return mesh;
}

std::string writeCollisionMesh(const GsMeshCollisionShape& mesh)
{
    BcMemoryStream stream;
    mesh.write(stream);
    return std::string(stream.bytes().begin(), stream.bytes().end());
}

std::string writeFloorMesh(float x0, float x1, float y)
{
    // Both triangles wind so that they face +y, which needs x0 below x1; equal values leave no
    // area, and both are dropped. They share the diagonal and the face plane, giving four vertices
    // and seven planes: one face and six edges.
    std::vector<CollisionTriangle> triangles(2);
    triangles[0].corners[0] = {x0, y, -50.0f};
    triangles[0].corners[1] = {x0, y, 50.0f};
    triangles[0].corners[2] = {x1, y, 50.0f};
    triangles[1].corners[0] = {x0, y, -50.0f};
    triangles[1].corners[1] = {x1, y, 50.0f};
    triangles[1].corners[2] = {x1, y, -50.0f};
    return writeCollisionMesh(*buildCollisionMesh(triangles));
}

std::string writeVisWorld(const GsVisWorld& world)
{
    BcMemoryStream stream;
    world.write(stream);
    return std::string(stream.bytes().begin(), stream.bytes().end());
}

} // namespace tools
