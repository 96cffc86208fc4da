#pragma once

#include "base/BcRefPointer.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "models/GsParticleGroup.h"

#include <vector>

class GsParticleGroupList;

// The shared particle groups, one per script name. Particle scripts are not read yet: a
// load adds no group, as for a script that does not exist, and reports success.
class GsParticleGroupManager : public BcSingletonObject<GsParticleGroupManager>
{
    BC_DECLARE_CLASS(GsParticleGroupManager, BcSingletonObject<GsParticleGroupManager>)

public:
    // Appends the group of script `name` to `list` when one is held; 1 either way.
    int32_t load(const BcString& name, GsParticleGroupList& list);
    // The held group of that name (letter case ignored), or a null reference.
    BcRefPointer<GsParticleGroup> find(const BcString& name) const;
    // Lets go of every held group.
    void clear() { m_groups.clear(); }

private:
    std::vector<BcRefPointer<GsParticleGroup>> m_groups;
};
