#include "world/GsZoneObject.h"

#include "world/GsLevel.h"
#include "world/GsTransform.h"
#include "world/GsZone.h"
#include "world/GsZoneTrackingManager.h"

namespace
{
// A valid index of the current level's zones for the one asked for: zone 0 for -1 and for
// indices outside the list, -1 when there are no zones.
int32_t usableZoneIndex(int32_t index)
{
    const GsLevel* level = GsLevel::current();
    const int32_t count = level ? level->zoneCount() : 0;
    if (count == 0)
        return -1;
    return index >= 0 && index < count ? index : 0;
}
} // namespace

GsZoneObject::GsZoneObject(const BcString& name, GsTransform* transform)
    : GsWorldObject(name, transform)
{
    enter(0, 0);
}

GsZoneObject::GsZoneObject(const BcString& name, GsTransform* transform, int32_t zoneIndex,
                           int32_t untracked)
    : GsWorldObject(name, transform)
{
    enter(zoneIndex, untracked);
}

void GsZoneObject::enter(int32_t zoneIndex, int32_t untracked)
{
    m_zoneIndex = usableZoneIndex(zoneIndex);
    if (GsZone* zone = currentZone())
        zone->addObject(this);
    if (!untracked)
    {
        GsZoneTrackingManager::instance()->add(this);
        m_tracked = 1;
    }
}

GsZoneObject::~GsZoneObject()
{
    // Normally the zones let go first; a teardown that releases objects directly must not
    // leave them listed.
    GsZone::forgetEverywhere(static_cast<GsWorldObject*>(this));
    if (m_tracked)
        GsZoneTrackingManager::instance()->remove(this);
}

GsZone* GsZoneObject::currentZone() const
{
    const GsLevel* level = GsLevel::current();
    return level ? level->zoneAt(m_zoneIndex) : nullptr;
}

void GsZoneObject::leaveZone()
{
    GsZone* zone = m_zoneIndex != -1 ? currentZone() : nullptr;
    if (zone && zone->containsObject(this))
    {
        addRef();
        zone->removeObject(this);
    }
    m_zoneIndex = -1;
}

void GsZoneObject::updateZone(int32_t)
{
    GsLevel* level = GsLevel::current();
    int32_t found = -1;
    BcVector3 hit;
    int32_t index = -1;
    if (level && level->findZoneAt(m_transform->position, zoneProbeDepth(), hit, index) &&
        level->zoneAt(index))
        found = index;
    const int32_t old = m_zoneIndex;
    const int32_t next = found != -1 ? found : usableZoneIndex(old);
    if (next == old)
        return;
    m_zoneIndex = next;
    if (GsZone* zone = level ? level->zoneAt(next) : nullptr)
        zone->addObject(this);
    GsZone* oldZone = old != -1 && level ? level->zoneAt(old) : nullptr;
    if (oldZone)
        oldZone->removeObject(this);
    else if (old == -1)
        release(); // the reference leaveZone kept for the pending membership
}
