#pragma once

#include "base/BcVector3.h"

#include <cstdint>
#include <vector>

class GsZone;

// The loaded venue. So far it holds its zones (one reference each) and is reachable as
// the current level; the files, the load and the frame join with the levels.
class GsLevel
{
public:
    // Becomes the current level.
    GsLevel();
    // Clears the current level; the zones are released by releaseZones.
    virtual ~GsLevel();
    GsLevel(const GsLevel&) = delete;
    GsLevel& operator=(const GsLevel&) = delete;

    // The level every part of the world reaches, or null.
    static GsLevel* current();

    // Appends the zone (one reference) and gives it its index.
    void addZone(GsZone* zone);
    // Drops the level's reference to each zone; true when there was one.
    bool releaseZones();
    int32_t zoneCount() const { return static_cast<int32_t>(m_zones.size()); }
    // The zone at the index, or null outside the list.
    GsZone* zoneAt(int32_t index) const;

    // The zone under a position (GsZone::findZoneAt); 1 when one was found.
    virtual int findZoneAt(const BcVector3& position, float depth, BcVector3& hit,
                           int32_t& zoneIndex);

private:
    std::vector<GsZone*> m_zones;
};
