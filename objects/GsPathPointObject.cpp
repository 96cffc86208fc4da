/*
 * Answers path queries from the object's current transform; the object must outlive the point,
 * which holds a plain pointer.
 */
#include "objects/GsPathPointObject.h"

#include "base/BcMatrix4.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

void GsPathPointObject::position(BcVector3& out) const
{
    BcMatrix4 matrix;
    m_object->transform()->toMatrix(matrix);
    out = m_offset.transformed(matrix);
}

void GsPathPointObject::rotation(BcVector3& out) const
{
    out = m_object->transform()->rotation;
}
