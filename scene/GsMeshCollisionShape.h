#pragma once

#include "base/BcBox.h"
#include "base/BcVector3.h"
#include "scene/GsCollisionOctreeNode.h"
#include "scene/GsCollisionShape.h"
#include "scene/GsMeshPlane.h"
#include "scene/GsWorldTriangle.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcStream;
class GsLight;
struct GsCollisionHit;

// A triangle mesh of level collision: vertices, planes and triangles in the mesh's own space
// and an octree over the triangles. Each query takes a new stamp; planes and triangles keep
// the stamp of the query that last handled them, so each is tested once per query although
// several leaves share them. Queries of one mesh do not nest.
//
// Block layout (4-byte little-endian values): vertex count and capacity, the vertices;
// triangle count and capacity, the triangle records; plane count and capacity, the planes;
// then the octree depth first from the root. See the reader for the records.
class GsMeshCollisionShape : public GsCollisionShape
{
public:
    // Deeper octrees are refused: no builder makes one, and a damaged file could nest on.
    static constexpr int kMaxOctreeDepth = 32;

    GsMeshCollisionShape() = default;
    ~GsMeshCollisionShape() override = default;
    GsMeshCollisionShape(const GsMeshCollisionShape&) = delete;
    GsMeshCollisionShape& operator=(const GsMeshCollisionShape&) = delete;

    int kind() const override { return kMesh; }
    // The octree root's box transformed by the placement; a mesh without an octree gives the
    // placement's position.
    void worldBox(const BcMatrix4& placement, BcBox& out) const override;

    // Reads one collision-mesh block, replacing what the mesh held. Triangles find their
    // group by name in the vis world. A damaged block (counts beyond the bytes left or below
    // the count, indices out of range, octree deeper than kMaxOctreeDepth, a short stream)
    // leaves the mesh empty and logs an error; returns false then.
    bool read(BcStream& stream);
    // Writes the block; false when the stream failed.
    bool write(BcStream& stream) const;
    // Empties the mesh.
    void clear();

    // Does a box or sphere shape at `otherPlacement` touch the mesh at `meshPlacement`?
    bool intersectsBox(const BcMatrix4& meshPlacement, const BcVector3& halfExtents,
                       const BcMatrix4& otherPlacement);
    bool intersectsSphere(const BcMatrix4& meshPlacement, float radius,
                          const BcMatrix4& otherPlacement);
    // Casts the segment start -> end (mesh space) against the triangles. Unless `twoSided`,
    // triangles whose plane faces away from the segment are passed through. With `hit`, the
    // nearest hit no farther than hit->distance is written there.
    bool castSegment(const BcVector3& start, const BcVector3& end, GsCollisionHit* hit,
                     bool twoSided);

    // The triangles touching `box` (mesh space) into the shared result list, which the next
    // query of any mesh replaces. Past kMaxCollected the last entry is overwritten by each
    // further triangle, so the list keeps the first 511 and the last found. Returns the
    // number listed.
    static constexpr int32_t kMaxCollected = 512;
    int32_t collectTrianglesInBox(const BcBox& box);
    static GsWorldTriangle* collectedTriangle(int32_t index);
    // Hands every triangle touching `box` to the light; false as soon as the light refuses
    // one (the rest are not visited).
    bool lightTrianglesInBox(const BcBox& box, GsLight& light);

    const std::vector<BcVector3>& vertices() const { return m_vertices; }
    const std::vector<GsWorldTriangle>& triangles() const { return m_triangles; }
    const std::vector<GsMeshPlane>& planes() const { return m_planes; }
    const GsCollisionOctreeNode* octree() const { return m_octree.get(); }
    uint32_t queryStamp() const { return m_queryStamp; }

    // Builders fill the mesh through these: arrays first, then the octree, whose nodes are
    // adopted with their mesh and item links set.
    void setGeometry(std::vector<BcVector3> vertices, std::vector<GsMeshPlane> planes,
                     std::vector<GsWorldTriangle> triangles);
    void setOctree(std::unique_ptr<GsCollisionOctreeNode> root);

private:
    bool readArrays(BcStream& stream);
    bool readTriangle(BcStream& stream, GsWorldTriangle& triangle);
    std::unique_ptr<GsCollisionOctreeNode> readNode(BcStream& stream, int depth);
    bool readItem(BcStream& stream, GsCollisionOctreeItem& item);
    void writeNode(BcStream& stream, const GsCollisionOctreeNode& node) const;
    void adoptNode(GsCollisionOctreeNode& node);

    // Mesh queries.
    template <class TriangleTest>
    bool walkForShape(const GsCollisionOctreeNode& node, const BcBox& queryBox, TriangleTest& test);
    bool testLeafWithSegment(const GsCollisionOctreeNode& leaf, const BcVector3& start,
                             const BcVector3& end, GsCollisionHit* hit, bool twoSided);
    const GsCollisionOctreeNode* cellAt(const BcVector3& point, BcBox& cell) const;

    std::unique_ptr<GsCollisionOctreeNode> m_octree;
    uint32_t m_queryStamp = 0;
    std::vector<BcVector3> m_vertices;
    std::vector<GsWorldTriangle> m_triangles;
    std::vector<GsMeshPlane> m_planes;
};
