/*
 * Builds a sphere's world box from the placement's translation and the radius; rotation and scale
 * in the matrix play no part.
 */
#include "scene/GsSphereCollisionShape.h"

#include "base/BcBox.h"
#include "base/BcMatrix4.h"

void GsSphereCollisionShape::worldBox(const BcMatrix4& placement, BcBox& out) const
{
    BcVector3 centre;
    placement.translation(centre);
    const BcVector3 reach(m_radius, m_radius, m_radius);
    out = BcBox(centre - reach, centre + reach);
}
