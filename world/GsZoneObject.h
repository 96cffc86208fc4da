#pragma once

#include "world/GsWorldObject.h"

#include <cstdint>

class GsZone;

// A world object that belongs to one zone of the current level, which holds one reference
// on it. Unless told otherwise it joins the zone-tracking manager, which finds its zone
// again every frame.
class GsZoneObject : public GsWorldObject
{
    BC_DECLARE_CLASS(GsZoneObject, GsWorldObject)

public:
    // In zone 0, tracked.
    GsZoneObject(const BcString& name, GsTransform* transform);
    // In the given zone (-1 or an index outside the level's zones means zone 0; with no
    // zones at all the object is in none), tracked unless `untracked` is non-zero.
    GsZoneObject(const BcString& name, GsTransform* transform, int32_t zoneIndex,
                 int32_t untracked);
    ~GsZoneObject() override;

    // Called by the zone when its drawing stops (true) and resumes (false).
    virtual void setZoneHidden(bool) {}
    // Takes the object out of its zone; the zone's reference stays with the object until
    // it enters a zone again.
    virtual void leaveZone();
    // Finds the zone under the object and moves it there.
    virtual void updateZone(int32_t onlyIfMoved);
    virtual float zoneProbeDepth() const { return 200.0f; }
    virtual float zoneRecheckDistance() const { return 10.0f; }

    // The zone at the object's index in the current level, or null.
    GsZone* currentZone() const;
    int32_t zoneIndex() const { return m_zoneIndex; }
    bool isTracked() const { return m_tracked != 0; }

protected:
    int32_t m_zoneIndex = 0;

private:
    void enter(int32_t zoneIndex, int32_t untracked);

    int32_t m_tracked = 0;
};
