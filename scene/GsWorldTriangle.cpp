/*
 * Resolves a collision triangle's stored indices against the arrays of its mesh, so vertices and
 * planes can be read only once the mesh pointer, which the constructor leaves null, has been set.
 */
#include "scene/GsWorldTriangle.h"

#include "scene/GsMeshCollisionShape.h"

GsWorldTriangle::GsWorldTriangle(const uint32_t vertices[3], uint32_t facePlane,
                                 const uint32_t edgePlanes[3], GsVisWorldGroup* group)
    : m_facePlane(facePlane), m_group(group)
{
    for (int i = 0; i < 3; ++i)
    {
        m_vertex[i] = vertices[i];
        m_edgePlane[i] = edgePlanes[i];
    }
}

const BcVector3& GsWorldTriangle::vertex(int i) const
{
    return m_mesh->vertices()[m_vertex[i]];
}

const BcPlane& GsWorldTriangle::facePlane() const
{
    return m_mesh->planes()[m_facePlane].plane;
}

const BcPlane& GsWorldTriangle::edgePlane(int i) const
{
    return m_mesh->planes()[m_edgePlane[i]].plane;
}

bool GsWorldTriangle::outlineContains(const BcVector3& point) const
{
    // Written as a negated <= so that a NaN distance counts as outside.
    for (int i = 0; i < 3; ++i)
        if (!(edgePlane(i).distance(point) <= kOutlineTolerance))
            return false;
    return true;
}
