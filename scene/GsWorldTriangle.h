#pragma once

#include "base/BcBox.h"
#include "base/BcPlane.h"
#include "base/BcVector3.h"

#include <cstdint>

class GsMeshCollisionShape;
class GsVisWorldGroup;

// A triangle of a collision mesh: indices of its vertices, of its own plane and of its three
// outward edge planes in the mesh's arrays, its box and its surface group.
class GsWorldTriangle
{
public:
    // A point lies within the outline when its distance to each edge plane is at most this.
    static constexpr float kOutlineTolerance = 0.000001f;

    GsWorldTriangle() = default;
    GsWorldTriangle(const uint32_t vertices[3], uint32_t facePlane, const uint32_t edgePlanes[3],
                    GsVisWorldGroup* group);

    // The position of vertex 0, 1 or 2.
    const BcVector3& vertex(int i) const;
    const BcPlane& facePlane() const;
    const BcPlane& edgePlane(int i) const;
    // True when `point` lies within the triangle's outline.
    bool outlineContains(const BcVector3& point) const;

    uint32_t vertexIndex(int i) const { return m_vertex[i]; }
    uint32_t facePlaneIndex() const { return m_facePlane; }
    uint32_t edgePlaneIndex(int i) const { return m_edgePlane[i]; }
    const BcBox& box() const { return m_box; }
    GsVisWorldGroup* group() const { return m_group; }
    GsMeshCollisionShape* mesh() const { return m_mesh; }

    void setBox(const BcBox& box) { m_box = box; }
    void setGroup(GsVisWorldGroup* group) { m_group = group; }

private:
    friend class GsMeshCollisionShape;

    BcBox m_box{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    uint32_t m_queryStamp = 0;
    uint32_t m_vertex[3] = {0, 0, 0};
    uint32_t m_facePlane = 0;
    uint32_t m_edgePlane[3] = {0, 0, 0};
    GsMeshCollisionShape* m_mesh = nullptr;
    GsVisWorldGroup* m_group = nullptr;
};
