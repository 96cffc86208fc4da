/*
 * Builds the box about the origin, then moves it by the placement.
 */
#include "scene/GsBoxCollisionShape.h"

#include "base/BcBox.h"

void GsBoxCollisionShape::worldBox(const BcMatrix4& placement, BcBox& out) const
{
    out = BcBox(m_halfExtents.negated(), m_halfExtents);
    out.transform(placement);
}
