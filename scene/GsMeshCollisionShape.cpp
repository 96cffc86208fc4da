/*
 * Loads, saves and assembles a collision mesh and its octree. read() empties the mesh, fills the
 * arrays and then builds the nodes recursively, checking each count before it allocates and each
 * index before the mesh is accepted; the queries index the arrays without a test and rely on this.
 * write() produces the same layout, so the two sides must change together. A mesh built in code
 * takes setGeometry() first and setOctree() second, which set the back links that read() sets as
 * it goes.
 */
#include "scene/GsMeshCollisionShape.h"

#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "base/BcStream.h"
#include "base/BcString.h"
#include "scene/GsVisWorld.h"

namespace
{
// Smallest record sizes in the file, for checking counts against the bytes left.
constexpr uint64_t kVertexBytes = 12;
constexpr uint64_t kTriangleBytes = 60;
constexpr uint64_t kPlaneBytes = 16;
// An item with an empty triangle list: plane index 4, box 24, triangle count 4.
constexpr uint64_t kItemBytes = 32;
constexpr uint64_t kIndexBytes = 4;

// Serves both reading and writing, so the two directions share one field order.
void serialiseBox(BcStream& stream, BcBox& box)
{
    serialiseVector3(stream, box.minimum());
    serialiseVector3(stream, box.maximum());
}

// serialiseBox() wants a box it may write to, so a const box goes through a copy.
void writeBox(BcStream& stream, const BcBox& box)
{
    BcBox copy = box;
    serialiseBox(stream, copy);
}

// Reads a count and a capacity; the count must fit both the capacity and the bytes left.
bool readCount(BcStream& stream, uint64_t itemBytes, uint32_t& count)
{
    uint32_t capacity = 0;
    readFromStream(stream, &count);
    readFromStream(stream, &capacity);
    // The test against the bytes left comes before the caller resizes, so a damaged count fails
    // here and not in a huge allocation. With 120 bytes left, 10 vertices of 12 bytes fit and 11
    // do not.
    return !stream.failed() && count <= capacity && stream.checkCount(count, itemBytes);
}
} // namespace

void GsMeshCollisionShape::worldBox(const BcMatrix4& placement, BcBox& out) const
{
    if (!m_octree)
    {
        BcVector3 position;
        placement.translation(position);
        out = BcBox(position, position);
        return;
    }
    // Works on a copy: the octree's own box has to stay in mesh space for the queries.
    out = m_octree->box;
    out.transform(placement);
}

// The query counter is left running. Records read later start at stamp 0 and so count as not yet
// handled.
void GsMeshCollisionShape::clear()
{
    m_octree.reset();
    m_vertices.clear();
    m_triangles.clear();
    m_planes.clear();
}

// Octree items name planes and triangles by index, so an octree set earlier does not match new
// arrays; set the octree afterwards. The triangles are pointed at this mesh whatever link they
// came with.
void GsMeshCollisionShape::setGeometry(std::vector<BcVector3> vertices,
                                       std::vector<GsMeshPlane> planes,
                                       std::vector<GsWorldTriangle> triangles)
{
    m_vertices = std::move(vertices);
    m_planes = std::move(planes);
    m_triangles = std::move(triangles);
    for (GsWorldTriangle& triangle : m_triangles)
        triangle.m_mesh = this;
}

void GsMeshCollisionShape::setOctree(std::unique_ptr<GsCollisionOctreeNode> root)
{
    m_octree = std::move(root);
    if (m_octree)
        adoptNode(*m_octree);
}

// Items link to their node by plain address. That holds because nodes are owned through unique_ptr
// and do not move when the ownership does.
void GsMeshCollisionShape::adoptNode(GsCollisionOctreeNode& node)
{
    node.mesh = this;
    for (GsCollisionOctreeItem& item : node.items)
        item.node = &node;
    for (auto& child : node.children)
        if (child)
            adoptNode(*child);
}

bool GsMeshCollisionShape::read(BcStream& stream)
{
    clear();
    bool good = readArrays(stream);
    if (good)
    {
        // Null stands for any failure, so a block without a root counts as damaged; even an empty
        // mesh has one.
        m_octree = readNode(stream, 0);
        good = m_octree != nullptr && !stream.failed();
    }
    if (good)
        return true;
    // Drops the arrays and links filled before the damage was met, so no half-read mesh is left to
    // query.
    clear();
    logError("GsMeshCollisionShape: the collision-mesh block is damaged; the mesh is left "
             "empty\n");
    return false;
}

// The order matters beyond the layout: the vertices must be in place before readTriangle() can
// check its vertex indices against them.
bool GsMeshCollisionShape::readArrays(BcStream& stream)
{
    uint32_t count = 0;
    if (!readCount(stream, kVertexBytes, count))
        return false;
    m_vertices.resize(count);
    for (BcVector3& vertex : m_vertices)
        serialiseVector3(stream, vertex);

    if (!readCount(stream, kTriangleBytes, count))
        return false;
    m_triangles.resize(count);
    for (GsWorldTriangle& triangle : m_triangles)
        if (!readTriangle(stream, triangle))
            return false;

    if (!readCount(stream, kPlaneBytes, count))
        return false;
    m_planes.resize(count);
    for (GsMeshPlane& plane : m_planes)
    {
        readFromStream(stream, &plane.plane.a);
        readFromStream(stream, &plane.plane.b);
        readFromStream(stream, &plane.plane.c);
        readFromStream(stream, &plane.plane.d);
    }
    if (stream.failed())
        return false;

    // Planes come after the triangles that name them, so their indices are checked here.
    const std::size_t planeCount = m_planes.size();
    for (const GsWorldTriangle& triangle : m_triangles)
    {
        if (triangle.m_facePlane >= planeCount)
            return false;
        for (uint32_t edge : triangle.m_edgePlane)
            if (edge >= planeCount)
                return false;
    }
    return true;
}

// Record order: box, vertex indices, face plane, edge planes, group flag, then the group's name
// only when the flag is not 0. The plane indices are left for readArrays() to check.
bool GsMeshCollisionShape::readTriangle(BcStream& stream, GsWorldTriangle& triangle)
{
    serialiseBox(stream, triangle.m_box);
    for (uint32_t& index : triangle.m_vertex)
        readFromStream(stream, &index);
    readFromStream(stream, &triangle.m_facePlane);
    for (uint32_t& index : triangle.m_edgePlane)
        readFromStream(stream, &index);
    int32_t hasGroup = 0;
    readFromStream(stream, &hasGroup);
    // The mesh link and the stamp are not part of the record, so they are set afresh.
    triangle.m_mesh = this;
    triangle.m_queryStamp = 0;
    triangle.m_group = nullptr;
    if (hasGroup != 0)
    {
        BcString name;
        name.read(stream);
        // If the lookup gives null the triangle simply has no group, and write() then stores flag
        // 0 without a name.
        triangle.m_group = GsVisWorld::instance()->findGroup(name);
    }
    if (stream.failed())
        return false;
    for (uint32_t index : triangle.m_vertex)
        if (index >= m_vertices.size())
            return false;
    return true;
}

// The root has depth 0, so a node at depth 32 is still read and one at 33 is refused, which bounds
// the recursion. Null means damage and is passed up by every level; unique_ptr frees the nodes
// built so far.
std::unique_ptr<GsCollisionOctreeNode> GsMeshCollisionShape::readNode(BcStream& stream, int depth)
{
    if (depth > kMaxOctreeDepth)
        return nullptr;
    auto node = std::make_unique<GsCollisionOctreeNode>();
    node->mesh = this;
    serialiseBox(stream, node->box);
    int32_t leaf = 0;
    readFromStream(stream, &leaf);
    readFromStream(stream, &node->spare);
    node->leaf = leaf != 0;
    if (stream.failed())
        return nullptr;
    if (node->leaf)
    {
        uint32_t itemCount = 0;
        readFromStream(stream, &itemCount);
        if (stream.failed() || !stream.checkCount(itemCount, kItemBytes))
            return nullptr;
        node->items.resize(itemCount);
        for (GsCollisionOctreeItem& item : node->items)
        {
            item.node = node.get();
            if (!readItem(stream, item))
                return nullptr;
        }
        return node;
    }
    for (auto& child : node->children)
    {
        int32_t present = 0;
        readFromStream(stream, &present);
        if (stream.failed())
            return nullptr;
        // An absent child is not an error: its slot stays null and the queries treat that octant
        // as empty.
        if (present == 0)
            continue;
        child = readNode(stream, depth + 1);
        if (!child)
            return nullptr;
    }
    return node;
}

bool GsMeshCollisionShape::readItem(BcStream& stream, GsCollisionOctreeItem& item)
{
    readFromStream(stream, &item.plane);
    serialiseBox(stream, item.box);
    uint32_t triangleCount = 0;
    readFromStream(stream, &triangleCount);
    if (stream.failed() || !stream.checkCount(triangleCount, kIndexBytes))
        return false;
    item.triangles.resize(triangleCount);
    for (uint32_t& index : item.triangles)
        readFromStream(stream, &index);
    // The octree follows the arrays in the block, so both sizes are final here.
    if (stream.failed() || item.plane >= m_planes.size())
        return false;
    for (uint32_t index : item.triangles)
        if (index >= m_triangles.size())
            return false;
    return true;
}

bool GsMeshCollisionShape::write(BcStream& stream) const
{
    // Count and capacity are written alike, which meets the rule in readCount() that the count may
    // not exceed the capacity.
    const auto writeCount = [&stream](std::size_t count)
    {
        writeToStream(stream, static_cast<uint32_t>(count));
        writeToStream(stream, static_cast<uint32_t>(count));
    };
    writeCount(m_vertices.size());
    for (const BcVector3& vertex : m_vertices)
    {
        BcVector3 copy = vertex;
        serialiseVector3(stream, copy);
    }
    writeCount(m_triangles.size());
    for (const GsWorldTriangle& triangle : m_triangles)
    {
        writeBox(stream, triangle.m_box);
        for (uint32_t index : triangle.m_vertex)
            writeToStream(stream, index);
        writeToStream(stream, triangle.m_facePlane);
        for (uint32_t index : triangle.m_edgePlane)
            writeToStream(stream, index);
        writeToStream(stream, static_cast<int32_t>(triangle.m_group ? 1 : 0));
        if (triangle.m_group)
            triangle.m_group->name.string().write(stream);
    }
    writeCount(m_planes.size());
    for (const GsMeshPlane& plane : m_planes)
    {
        writeToStream(stream, plane.plane.a);
        writeToStream(stream, plane.plane.b);
        writeToStream(stream, plane.plane.c);
        writeToStream(stream, plane.plane.d);
    }
    if (m_octree)
        writeNode(stream, *m_octree);
    else
    {
        // An empty mesh still writes a root: an empty leaf.
        GsCollisionOctreeNode empty;
        writeNode(stream, empty);
    }
    // Single writes are not checked; this relies on the stream keeping its failed state to the
    // end.
    return !stream.failed();
}

void GsMeshCollisionShape::writeNode(BcStream& stream, const GsCollisionOctreeNode& node) const
{
    writeBox(stream, node.box);
    writeToStream(stream, static_cast<int32_t>(node.leaf ? 1 : 0));
    writeToStream(stream, node.spare);
    if (node.leaf)
    {
        writeToStream(stream, static_cast<uint32_t>(node.items.size()));
        for (const GsCollisionOctreeItem& item : node.items)
        {
            writeToStream(stream, item.plane);
            writeBox(stream, item.box);
            writeToStream(stream, static_cast<uint32_t>(item.triangles.size()));
            for (uint32_t index : item.triangles)
                writeToStream(stream, index);
        }
        return;
    }
    for (const auto& child : node.children)
    {
        // A present child is marked -1 while the leaf flag uses 1; readNode() takes anything but 0
        // as true for both.
        writeToStream(stream, static_cast<int32_t>(child ? -1 : 0));
        if (child)
            writeNode(stream, *child);
    }
}
