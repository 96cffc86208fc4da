#include "objects/Brush.h"

#include "objects/GsBrushManager.h"
#include "objects/GsObjectCollisionShape.h"
#include "objects/GsRenderBrush.h"
#include "scene/GsBrushRenderTypes.h"
#include "scene/GsMeshCollisionShape.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"

#include <algorithm>

Brush::Brush(const BcString& name, const BcVector3& position, const BcVector3& rotation,
             int32_t zoneIndex)
    : GsVisibleObject(name, &m_brushTransform, zoneIndex, 1)
{
    GsMessageTargetRegistry::instance()->remove(this);
    if (GsZone* zone = currentZone())
        zone->addBrush(this);
    m_brushTransform.position = position;
    m_brushTransform.rotation = rotation;
}

Brush::~Brush()
{
    // The parts stay with their zone, unattached.
    for (GsRenderBrush* brush : std::vector<GsRenderBrush*>(m_renderBrushes))
        brush->detach();
    for (GsObjectCollisionShape* shape : std::vector<GsObjectCollisionShape*>(m_collisionShapes))
        shape->detach();
    if (GsBrushManager::hasInstance())
        GsBrushManager::instance()->remove(this);
}

void Brush::forgetRenderBrush(GsRenderBrush* brush)
{
    auto found = std::find(m_renderBrushes.begin(), m_renderBrushes.end(), brush);
    if (found != m_renderBrushes.end())
        m_renderBrushes.erase(found);
}

void Brush::forgetCollisionShape(GsObjectCollisionShape* shape)
{
    auto found = std::find(m_collisionShapes.begin(), m_collisionShapes.end(), shape);
    if (found != m_collisionShapes.end())
        m_collisionShapes.erase(found);
}

void Brush::computeBounds(BcBox& out) const
{
    out.setEmpty();
    for (const GsRenderBrush* brush : m_renderBrushes)
    {
        out.addPoint(brush->box().minimum());
        out.addPoint(brush->box().maximum());
    }
    BcMatrix4 identity;
    identity.setIdentity();
    for (const GsObjectCollisionShape* shape : m_collisionShapes)
    {
        if (!shape->meshShape())
            continue;
        BcBox box;
        shape->meshShape()->worldBox(identity, box);
        out.addPoint(box.minimum());
        out.addPoint(box.maximum());
    }
}

bool Brush::isSkyBox() const
{
    if (m_renderBrushes.empty())
        return false;
    const uint32_t flags = static_cast<uint32_t>(m_renderBrushes.front()->renderFlags);
    const BcString name = GsBrushRenderTypes::instance()->typeName(flags);
    return name.length() == 7 && name.equalsNoCase("sky box");
}

BcMatrix4 Brush::worldMatrix() const
{
    BcMatrix4 matrix;
    m_brushTransform.toMatrix(matrix);
    return matrix;
}

void Brush::placeInZone()
{
    BcBox box;
    computeBounds(box);
    GsZone* zone = currentZone();
    place(zone, worldMatrix(), box);
}

void Brush::draw()
{
    for (GsObjectCollisionShape* shape : m_collisionShapes)
        shape->updatePlacement();
    flags &= ~(kTookDamage | kTouched);
}

void Brush::update()
{
    if (flags & kOn)
        enableCollision();
    else
        disableCollision();
    m_brushTransform.position = position();
    m_brushTransform.rotation = rotationRadians();
    for (GsObjectCollisionShape* shape : m_collisionShapes)
        shape->updatePlacement();
    flags &= ~(kTookDamage | kTouched);
    placeInZone();
}

void Brush::setOn(bool on)
{
    if (on)
        flags |= kOn;
    else
        flags &= ~kOn;
    GsBrushManager::instance()->add(this);
}

void Brush::enableCollision()
{
    for (GsObjectCollisionShape* shape : m_collisionShapes)
        shape->setCollision(true);
}

void Brush::disableCollision()
{
    for (GsObjectCollisionShape* shape : m_collisionShapes)
        shape->setCollision(false);
}

bool Brush::existsByName(const BcPooledString& nameId)
{
    return findByName(nameId) != nullptr;
}

Brush* Brush::findByName(const BcPooledString& nameId)
{
    GsNamedObject* object = GsObjectRegistry::instance()->findObject(nameId);
    return bcCast<Brush>(object);
}
