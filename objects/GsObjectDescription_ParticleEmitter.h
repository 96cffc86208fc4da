#pragma once

#include "models/GsParticleGroupList.h"
#include "world/GsObjectDescription.h"

class ParticleEmitter;

// A "ParticleEmitter" record: loads or shares its particle script's group, makes the emitter
// and, once every object exists, attaches it to the brush or model it names.
class GsObjectDescription_ParticleEmitter : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_ParticleEmitter, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 76;

    GsObjectDescription_ParticleEmitter(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
    void postLoad() override;

private:
    GsParticleGroupList m_groups;
    ParticleEmitter* m_emitter = nullptr;
};
