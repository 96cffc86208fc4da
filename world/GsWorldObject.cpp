#include "world/GsWorldObject.h"

#include "base/BcVariant.h"
#include "objects/Path.h"
#include "world/GsObjectRegistry.h"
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

BcVariant GsWorldObject::getProperty(const BcPooledString& property, const BcString& text)
{
    const GsPropertyNames& names = GsObjectRegistry::instance()->properties();
    constexpr float kDegreesPerRadian = 57.29578f;
    BcVariant answer;
    if (property == names.active)
    {
        float active = 0.0f;
        if (activator && activator->transform() && m_transform)
        {
            const BcVector3 offset = activator->transform()->position - m_transform->position;
            if (offset.length() < activationDistance)
                active = 1.0f;
        }
        answer.setFloat(active);
        return answer;
    }
    const std::pair<const BcPooledString*, float (*)(const GsTransform&)> axes[] = {
        {&names.x, [](const GsTransform& t) { return t.position.x; }},
        {&names.y, [](const GsTransform& t) { return t.position.y; }},
        {&names.z, [](const GsTransform& t) { return t.position.z; }},
        {&names.xr, [](const GsTransform& t) { return t.rotation.x * kDegreesPerRadian; }},
        {&names.yr, [](const GsTransform& t) { return t.rotation.y * kDegreesPerRadian; }},
        {&names.zr, [](const GsTransform& t) { return t.rotation.z * kDegreesPerRadian; }},
    };
    for (const auto& [name, read] : axes)
        if (property == *name)
        {
            answer.setFloat(m_transform ? read(*m_transform) : 0.0f);
            return answer;
        }
    return GsMessageTarget::getProperty(property, text);
}
