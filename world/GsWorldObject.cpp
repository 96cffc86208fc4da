#include "world/GsWorldObject.h"

#include "objects/Path.h"
#include "world/GsTransform.h"

GsWorldObject::GsWorldObject(const BcString& name, GsTransform* transform)
    : GsMessageTarget(name), pathParameter(BcString("1")), m_transform(transform)
{
}

GsWorldObject::~GsWorldObject()
{
    setPath(nullptr);
}

void GsWorldObject::setPath(Path* path)
{
    if (path == m_path)
        return;
    if (path)
        path->addRef();
    Path* old = m_path;
    m_path = path;
    if (old)
        old->release();
}

BcVector3 GsWorldObject::position() const
{
    if (m_path)
    {
        float t = pathParameter.value();
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return m_path->pointAt(t);
    }
    return m_transform->position;
}

BcVector3 GsWorldObject::rotationRadians() const
{
    constexpr float kDegreesToRadians = 0.017453292f;
    const BcVector3& own = m_transform->rotation;
    return {rotationX ? rotationX->value() * kDegreesToRadians : own.x,
            rotationY ? rotationY->value() * kDegreesToRadians : own.y,
            rotationZ ? rotationZ->value() * kDegreesToRadians : own.z};
}
