#pragma once

#include "objects/GsPathPoint.h"

class GsWorldObject;

// A point that follows a world object: an offset in the object's frame, read afresh at
// every query.
class GsPathPointObject : public GsPathPoint
{
public:
    GsPathPointObject(GsWorldObject* object, const BcVector3& offset)
        : m_object(object), m_offset(offset)
    {
    }

    void position(BcVector3& out) const override;
    void rotation(BcVector3& out) const override;

private:
    GsWorldObject* m_object;
    BcVector3 m_offset;
};
