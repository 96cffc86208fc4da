#pragma once

#include "base/BcMatrix4.h"
#include "base/BcVector3.h"
#include "models/GsAnimatedValue.h"

#include <cstdint>
#include <memory>
#include <vector>

class GsParticleDef;
class GsParticleElement;
class GsParticleEmitterInstance;
struct GsParticleTrail;

// One pooled particle record of a particle definition. An emitter instance starts it at a
// position with a velocity; it then ages, moves in sub-steps of at most 1/60 s under gravity,
// drift, damping and an optional pull towards its emitter, may drag a trail point behind it,
// and drives one element per factory of its definition until its lifetime is over. Records
// and their elements are made once and reused for every life. Main thread only.
class GsParticle
{
public:
    // The longest movement sub-step, in seconds.
    static constexpr float kSubStep = 1.0f / 60.0f;

    // Makes the record and one element per factory of `definition`.
    explicit GsParticle(GsParticleDef* definition);
    virtual ~GsParticle();
    GsParticle(const GsParticle&) = delete;
    GsParticle& operator=(const GsParticle&) = delete;

    // A new life: `position` and `velocity` in world space (emitter space for a definition
    // attached to its emitter), `angles` the orientation in radians, `birthTime` the spawn
    // time in seconds (phase time included); then ages it by 0 and, when not 0, `preAge`.
    void start(GsParticleEmitterInstance* emitter, const BcVector3& position,
               const BcVector3& angles, const BcVector3& velocity, float birthTime, float preAge);
    // Ages by `dt` seconds, moves and updates the active elements; dies when the age passes
    // the lifetime.
    void update(float dt);
    // Draws the active elements.
    void render();
    // The life ended: queued on the emitter's dead list, the emitter forgotten, the chain cut.
    void die();
    // Back to the definition's pool (by the emitter, after the frame's updates): elements
    // reset, links cut.
    void release();
    // Ends the life at the next update.
    void kill();

    // Moves `position` and `velocity` by `dt` in sub-steps of at most 1/60 s; a remainder
    // shorter than a sub-step is dropped. Nothing while the age is below the motion delay.
    void step(BcVector3& position, BcVector3& velocity, float dt);
    // One sub-step of `h` seconds: accelerations, damping, movement, pull to the emitter.
    void move(BcVector3& position, BcVector3& velocity, float h);

    GsParticleEmitterInstance* emitter() const { return m_emitter; }
    GsParticleDef* definition() const { return m_definition; }
    // Rotation of the orientation angles with the position as translation.
    BcMatrix4 matrix() const;
    // The position in world space (brought out of emitter space for attached particles).
    BcVector3 worldPosition() const;
    bool attached() const;

    const BcVector3& position() const { return m_position; }
    const BcVector3& orientation() const { return m_orientation; }
    const BcVector3& velocity() const { return m_velocity; }
    void setPosition(const BcVector3& position) { m_position = position; }
    void setVelocity(const BcVector3& velocity) { m_velocity = velocity; }
    float age() const { return m_age; }
    float lifetime() const { return m_lifetime; }
    float birthTime() const { return m_birthTime; }
    float motionDelay() const { return m_motionDelay; }
    // Null without a trail start time in the definition.
    const GsParticleTrail* trail() const { return m_trail.get(); }

    // The chain of particles an emitter spawned one after the other, while both live.
    GsParticle* olderNeighbour() const { return m_older; }
    GsParticle* newerNeighbour() const { return m_newer; }
    void setOlderNeighbour(GsParticle* particle) { m_older = particle; }
    void setNewerNeighbour(GsParticle* particle) { m_newer = particle; }

    // Places in the emitter's live list and the definition's pool.
    int32_t liveIndex() const { return m_liveIndex; }
    void setLiveIndex(int32_t index) { m_liveIndex = index; }
    int32_t poolIndex() const { return m_poolIndex; }
    void setPoolIndex(int32_t index) { m_poolIndex = index; }

    // The definition's gravity, drift-x and drift-z values for this life.
    const GsAnimatedValue::Slot& gravity() const { return m_gravity; }
    const GsAnimatedValue::Slot& driftX() const { return m_driftX; }
    const GsAnimatedValue::Slot& driftZ() const { return m_driftZ; }

    const std::vector<std::unique_ptr<GsParticleElement>>& elements() const { return m_elements; }

private:
    void cutLinks();
    void pullTowardsEmitter(BcVector3& position, BcVector3& velocity, float h) const;

    GsParticleEmitterInstance* m_emitter = nullptr;
    GsParticleDef* m_definition;
    int32_t m_liveIndex = -1;
    int32_t m_poolIndex = -1;
    GsParticle* m_older = nullptr;
    GsParticle* m_newer = nullptr;
    GsAnimatedValue::Slot m_gravity;
    GsAnimatedValue::Slot m_driftX;
    GsAnimatedValue::Slot m_driftZ;
    float m_motionDelay = 0.0f;
    BcVector3 m_position{0.0f, 0.0f, 0.0f};
    BcVector3 m_orientation{0.0f, 0.0f, 0.0f};
    BcVector3 m_velocity{0.0f, 0.0f, 0.0f};
    float m_lifetime = 1.0f;
    float m_birthTime = 0.0f;
    float m_age = 0.0f;
    std::unique_ptr<GsParticleTrail> m_trail; // kept across lives once made
    std::vector<std::unique_ptr<GsParticleElement>> m_elements;
};
