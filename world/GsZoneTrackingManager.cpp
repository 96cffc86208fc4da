/*
 * Runs the zone lookup of the tracked objects, one walk per step.
 */
#include "world/GsZoneTrackingManager.h"

#include "world/GsZoneObject.h"

void GsZoneTrackingManager::updateAll()
{
    m_members.walk([](GsZoneObject* object) { object->updateZone(1); });
}

void GsZoneTrackingManager::rezoneAll()
{
    // Index -1 makes updateZone add even unmoved objects again.
    m_members.walk([](GsZoneObject* object) { object->leaveZone(); });
    m_members.walk([](GsZoneObject* object) { object->updateZone(1); });
}
