#pragma once

#include "base/BcVector3.h"
#include "world/GsMessageTarget.h"

#include <cstdint>
#include <vector>

class GsVisibleObject;
class GsWorldObject;

// A room of the level: a message target that holds its world objects (one reference each)
// and the visible ones among them. While the zone is being visited, removals wait until
// flushRemovals. The settings, brushes and visibility side join with the levels.
class GsZone : public GsMessageTarget
{
    BC_DECLARE_CLASS(GsZone, GsMessageTarget)

public:
    explicit GsZone(const BcString& name);
    ~GsZone() override = default;

    // Counts a reference and lists the object, also as visible when it is one.
    void addObject(GsWorldObject* object);
    void addVisible(GsVisibleObject* object);
    // Deferred while visiting, else removeNow.
    void removeObject(GsWorldObject* object);
    // Unlists the object and drops the zone's reference (which may delete it).
    void removeNow(GsWorldObject* object);
    void flushRemovals();
    bool containsObject(const GsWorldObject* object) const;

    // The zone under a position, probing down by `depth`: 1 with its index and the hit
    // point. The probe needs the level's collision brushes and finds none without them.
    static int findZoneAt(const BcVector3& position, float depth, BcVector3& hit,
                          int32_t& zoneIndex);

    const std::vector<GsWorldObject*>& objects() const { return m_objects; }
    const std::vector<GsVisibleObject*>& visibleObjects() const { return m_visible; }
    const std::vector<GsWorldObject*>& pendingRemovals() const { return m_pending; }

    int32_t visiting = 0;
    int32_t zoneIndex = 0;

private:
    std::vector<GsWorldObject*> m_objects;
    std::vector<GsVisibleObject*> m_visible;
    std::vector<GsWorldObject*> m_pending;
};
