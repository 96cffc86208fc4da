#pragma once

#include "base/BcRefPointer.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "models/GsParticleGroup.h"

#include <memory>
#include <vector>

class GsParticleGroupList;

// The shared particle groups, one per script name, in load order. A script is read once,
// by the first load of its name; every later load shares the group until clear().
class GsParticleGroupManager : public BcSingletonObject<GsParticleGroupManager>
{
    BC_DECLARE_CLASS(GsParticleGroupManager, BcSingletonObject<GsParticleGroupManager>)

public:
    GsParticleGroupManager() = default;
    // Logs each group still held, then lets go of them.
    ~GsParticleGroupManager() override;

    // Appends the group of script `name` to `list`, reading the script when no group of that
    // name (letter case ignored) is held. 1 on success or when no such file exists (nothing
    // is added then); 0 when the script was read only in part (the partial group is kept,
    // registered and listed).
    int32_t load(const BcString& name, GsParticleGroupList& list);
    // The held group of that name (letter case ignored), or a null reference.
    BcRefPointer<GsParticleGroup> find(const BcString& name) const;
    // Lets go of every held group; groups still listed elsewhere live on outside. The groups
    // loaded next share a new census: they belong to the next venue.
    void clear();
    // The census of the groups loaded since the last clear.
    GsParticleCensus& census() { return *m_census; }
    uint32_t groupCount() const { return static_cast<uint32_t>(m_groups.size()); }
    // The held groups in load order.
    GsParticleGroup* group(uint32_t index) const { return m_groups[index].get(); }

private:
    std::vector<BcRefPointer<GsParticleGroup>> m_groups;
    std::shared_ptr<GsParticleCensus> m_census = std::make_shared<GsParticleCensus>();
};
