/*
 * Keeps the venue's groups and gives each new one the shared census. load() looks for a held group
 * first and touches the disk only when find() comes back null.
 */
#include "models/GsParticleGroupManager.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcTokeniser.h"
#include "models/GsParticleGroupList.h"
#include "models/GsParticleScriptReader.h"

GsParticleGroupManager::~GsParticleGroupManager()
{
    for (const BcRefPointer<GsParticleGroup>& group : m_groups)
        logMessage("Following particle group not freed: %s\n", group->name().c_str());
    clear();
}

int32_t GsParticleGroupManager::load(const BcString& name, GsParticleGroupList& list)
{
    pushErrorContext(name);
    int32_t result = 1;
    if (BcRefPointer<GsParticleGroup> held = find(name))
        list.add(held.get());
    else if (fileExists(name))
    {
        BcRefPointer<GsParticleGroup> group(new GsParticleGroup(name));
        group->setCensus(m_census);
        // Listed and registered before reading, so a script that fails midway keeps its partial
        // group; a later load of that name shares it and returns 1 without reading again.
        list.add(group.get());
        m_groups.push_back(group);
        result = readParticleScript(*group);
    }
    else
        reportMissingAsset(BcMissingAssetReport::kFile, name.c_str(), "GsParticleGroupManager");
    popErrorContext();
    return result;
}

void GsParticleGroupManager::clear()
{
    // Groups still listed elsewhere keep the old census through their own shared pointers, so
    // their particles never count against the new one.
    m_groups.clear();
    m_census = std::make_shared<GsParticleCensus>();
}

BcRefPointer<GsParticleGroup> GsParticleGroupManager::find(const BcString& name) const
{
    for (const BcRefPointer<GsParticleGroup>& group : m_groups)
        if (group->name().compareNoCaseTo(name) == 0)
            return group;
    return BcRefPointer<GsParticleGroup>();
}
