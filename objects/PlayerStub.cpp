/*
 * Builds a stub from a heading and a position, hands it to the zone that lists it, and answers the
 * lastUsed property itself while leaving the rest to the base.
 */
#include "objects/PlayerStub.h"

#include "base/BcVariant.h"
#include "world/GsLevel.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"

// The base receives the address of m_transform before that member is constructed, so the placement
// is written in the body.
PlayerStub::PlayerStub(const BcString& name, float heading, int32_t value, float x, float y,
                       float z, int32_t zoneIndex)
    : GsWorldObject(name, &m_transform), m_value(value), m_stubName(name)
{
    m_transform.position = BcVector3(x, y, z);
    m_transform.rotation = BcVector3(0.0f, heading, 0.0f);
    GsMessageTargetRegistry::instance()->remove(this);
    const GsLevel* level = GsLevel::current();
    if (GsZone* zone = level ? level->zoneAt(zoneIndex) : nullptr)
        zone->addPlayerStub(this);
}

BcVariant PlayerStub::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().lastUsed)
        return BcVariant(m_lastUsed != 0);
    return GsWorldObject::getProperty(property, text);
}
