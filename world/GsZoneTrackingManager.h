#pragma once

#include "base/BcBitMaskListSet.h"
#include "base/BcSingletonObject.h"

class GsZoneObject;

// The zone objects whose zone is found again every frame as they move.
class GsZoneTrackingManager : public BcSingletonObject<GsZoneTrackingManager>
{
    BC_DECLARE_CLASS(GsZoneTrackingManager, BcSingletonObject<GsZoneTrackingManager>)

public:
    GsZoneTrackingManager() : m_members(1) {}
    ~GsZoneTrackingManager() override = default;

    void add(GsZoneObject* object) { m_members.add(object, 1); }
    void remove(GsZoneObject* object) { m_members.remove(object, 1); }
    bool contains(GsZoneObject* object) const { return m_members.contains(object, 1, 1) != 0; }
    BcBitMaskListSet<GsZoneObject>& members() { return m_members; }

    // updateZone(1) of every member.
    void updateAll();
    // Every member leaves its zone, then every member looks for its zone again. Both walks
    // mark the list, as a member may leave it from inside either call.
    void rezoneAll();

private:
    BcBitMaskListSet<GsZoneObject> m_members;
};
