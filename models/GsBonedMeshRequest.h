#pragma once

#include "base/BcResourceRequest.h"
#include "models/GsParticleGroupList.h"

class BcString;
class GsBonedMesh;
class SndAudioScript;

// A request for a boned model in the resource manager's next loading pass: a model already
// loaded under the same name is shared, else the script is loaded into a new model added to
// the top resource level.
class GsBonedMeshRequest : public BcResourceRequest
{
    BC_DECLARE_CLASS(GsBonedMeshRequest, BcResourceRequest)

public:
    // A new request, registered for the next pass, which owns and deletes it.
    static GsBonedMeshRequest* create();

    // Names the model (its script path, with or without ".bonedmodel") and the pointer that
    // receives it (which must outlive the pass); reads the script at once for its particle
    // group and audio bank.
    void set(GsBonedMesh** output, const BcString& name);
    void load() override;

    const GsParticleGroupList& particleGroups() const { return m_particleGroups; }
    SndAudioScript* audioBank() const { return m_audioBank; }

private:
    GsBonedMeshRequest() = default;

    GsBonedMesh** m_output = nullptr;
    GsParticleGroupList m_particleGroups;
    SndAudioScript* m_audioBank = nullptr;
};
