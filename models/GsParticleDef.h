#pragma once

#include "base/BcEvaluator.h"
#include "base/BcString.h"
#include "models/GsAnimatedValue.h"
#include "models/GsParticle.h" // the pool owns its records

#include <cstdint>
#include <memory>
#include <vector>

class BcTokeniser;
class GsParticle;
class GsParticleElementFactory;
class GsParticleGroup;

// A particle block of a particle script: how one kind of particle lives and moves, and the
// elements it shows. It owns the pool of particle records of its kind: the first inUseCount()
// records are in use, the rest free, and each record knows its place.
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

    // The most "attachment" lines one particle takes: every element of every attachment is
    // made for each pooled record and worked each frame. The generated content attaches one.
    static constexpr uint32_t kMaxAttachments = 16;

    explicit GsParticleDef(const BcString& name = BcString());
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
    // The depth of the deepest emitter its attachments carry ("emitparticle"); 0 for none.
    uint32_t carriedNestingDepth() const;
    // The most live particles the emitters its attachments carry can hold together.
    uint64_t carriedLiveLimit() const;
    // What is left of the velocity after one movement sub-step: 1 - "damping".
    float dampingFactor() const { return 1.0f - m_damping; }

    // A free record of the pool, made when none is free (the pool grows geometrically, so
    // filling it costs time in proportion to its size); counted as in use. The pool keeps it.
    GsParticle* createParticle();
    // Returns a record to the free part of the pool; the record that sat at the end of the
    // part in use takes its place.
    void releaseParticle(GsParticle* particle);
    // Tells every attached element factory that an emitter's draw has ended.
    void resetElementFactories();
    uint32_t inUseCount() const { return m_inUse; }
    uint32_t poolSize() const { return static_cast<uint32_t>(m_pool.size()); }
    GsParticle* pooled(uint32_t index) const { return m_pool[index].get(); }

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
    bool m_attachmentsCut = false;
    uint32_t m_inUse = 0;
    std::vector<std::unique_ptr<GsParticle>> m_pool;
};
