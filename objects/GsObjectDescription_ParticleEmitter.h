#pragma once

#include "models/GsParticleGroupList.h"
#include "world/GsObjectDescription.h"

class ParticleEmitter;

// A "ParticleEmitter" record: loads or shares its particle script's group, draws from the
// venue the live particles its emitter may hold (with those of the emitters its particles
// carry), makes the emitter and, once every object exists, attaches it to the brush or model
// it names. With less left in the venue its emitter holds fewer; with none the record is
// left out.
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
    // The most live particles of its emitter's own, from what the venue gave the record.
    uint32_t m_liveLimit = 0;
    bool m_leftOut = false;
};
