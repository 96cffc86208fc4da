#pragma once

#include "base/BcEvaluator.h"
#include "base/BcString.h"
#include "models/GsAnimatedValue.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcTokeniser;
class GsParticleElementFactory;
class GsParticleGroup;

// A particle block of a particle script: how one kind of particle lives and moves, and the
// elements it shows.
class GsParticleDef
{
public:
    // How a particle steers towards its emitter.
    enum Track : int32_t
    {
        kTrackPosition = 0,
        kTrackVelocity = 1,
        kTrackAcceleration = 2,
        kTrackPositionFree = 3,     // "ncposition": not clamped
        kTrackVelocityFree = 4,     // "ncvelocity": not clamped
        kTrackAccelerationFree = 5, // any other word
    };

    explicit GsParticleDef(const BcString& name = BcString()) : m_name(name) {}
    virtual ~GsParticleDef();
    GsParticleDef(const GsParticleDef&) = delete;
    GsParticleDef& operator=(const GsParticleDef&) = delete;

    // Reads one "particle" block, header included; attachments resolve in `group`.
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group);

    const BcString& name() const { return m_name; }
    BcEvaluator* lifetime() const { return m_lifetime.get(); }
    BcEvaluator* motionDelay() const { return m_motionDelay.get(); }
    BcEvaluator* trailStartTime() const { return m_trailStartTime.get(); }
    BcEvaluator* velocityOverride() const { return m_velocityOverride.get(); }
    const GsAnimatedValue* gravity() const { return m_gravity.get(); }
    const GsAnimatedValue* driftX() const { return m_driftX.get(); }
    const GsAnimatedValue* driftZ() const { return m_driftZ.get(); }
    float damping() const { return m_damping; }
    float rebound() const { return m_rebound; }
    bool collide() const { return m_collide; }
    bool attachToEmitter() const { return m_attachToEmitter; }
    bool rotateAlongVelocity() const { return m_rotateAlongVelocity; }
    float size() const { return m_size; }
    int32_t trackMode() const { return m_trackMode; }
    float trackSpeed() const { return m_trackSpeed; }
    const std::vector<GsParticleElementFactory*>& attachments() const { return m_attachments; }

private:
    bool parseLine(BcTokeniser& tokeniser, GsParticleGroup& group);

    BcString m_name;
    std::unique_ptr<BcEvaluator> m_lifetime;
    std::unique_ptr<BcEvaluator> m_motionDelay;
    std::unique_ptr<BcEvaluator> m_trailStartTime;
    std::unique_ptr<BcEvaluator> m_velocityOverride;
    std::unique_ptr<GsAnimatedValue> m_gravity;
    std::unique_ptr<GsAnimatedValue> m_driftX;
    std::unique_ptr<GsAnimatedValue> m_driftZ;
    float m_damping = 0.0f;
    float m_rebound = 1.0f;
    bool m_collide = false;
    bool m_attachToEmitter = false;
    bool m_rotateAlongVelocity = false;
    float m_size = 0.0f;
    int32_t m_trackMode = kTrackAccelerationFree;
    float m_trackSpeed = 0.0f;
    std::vector<GsParticleElementFactory*> m_attachments; // owned by the group
};
