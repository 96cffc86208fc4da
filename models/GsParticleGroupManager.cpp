#include "models/GsParticleGroupManager.h"

#include "models/GsParticleGroupList.h"

int32_t GsParticleGroupManager::load(const BcString& name, GsParticleGroupList& list)
{
    if (BcRefPointer<GsParticleGroup> held = find(name))
        list.add(held.get());
    return 1;
}

BcRefPointer<GsParticleGroup> GsParticleGroupManager::find(const BcString& name) const
{
    for (const BcRefPointer<GsParticleGroup>& group : m_groups)
        if (group->name().compareNoCaseTo(name) == 0)
            return group;
    return BcRefPointer<GsParticleGroup>();
}
