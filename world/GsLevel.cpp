#include "world/GsLevel.h"

#include "world/GsZone.h"

namespace
{
GsLevel*& currentLevel()
{
    static GsLevel* level = nullptr;
    return level;
}
} // namespace

GsLevel::GsLevel()
{
    currentLevel() = this;
}

GsLevel::~GsLevel()
{
    if (currentLevel() == this)
        currentLevel() = nullptr;
}

GsLevel* GsLevel::current()
{
    return currentLevel();
}

void GsLevel::addZone(GsZone* zone)
{
    zone->addRef();
    zone->zoneIndex = zoneCount();
    m_zones.push_back(zone);
}

bool GsLevel::releaseZones()
{
    std::vector<GsZone*> zones;
    zones.swap(m_zones);
    for (GsZone* zone : zones)
        zone->release();
    return !zones.empty();
}

GsZone* GsLevel::zoneAt(int32_t index) const
{
    if (index < 0 || index >= zoneCount())
        return nullptr;
    return m_zones[static_cast<std::size_t>(index)];
}

int GsLevel::findZoneAt(const BcVector3& position, float depth, BcVector3& hit, int32_t& zoneIndex)
{
    return GsZone::findZoneAt(position, depth, hit, zoneIndex);
}
