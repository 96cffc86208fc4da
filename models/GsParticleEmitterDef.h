#pragma once

#include "base/BcBox.h"
#include "base/BcEvaluator.h"
#include "base/BcMatrix4.h"
#include "base/BcString.h"
#include "base/BcVector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcTokeniser;
class GsParticle;
class GsParticleCensus;
class GsParticleDef;
class GsParticleEmitterInstance;
class GsParticleGroup;

// A weighted "particle" choice of an emitter: the particle definitions spawned together.
struct GsParticleChoice
{
    float weight = 0.0f;
    std::vector<GsParticleDef*> particles; // owned by the group
};

// An "initialparticle" line: `count` particles of one definition when emission (re)starts.
struct GsInitialParticle
{
    GsParticleDef* particle = nullptr;
    int32_t count = 1;
};

// A "semaphore" line: a ramp of the emit-rate or alpha multiplier started when one of the
// owner model's semaphores fires.
struct GsParticleSemaphoreEntry
{
    uint32_t mask = 0; // bit n-1 of 16 for semaphore n; 0 (never fires) outside 1..16
    bool alpha = false; // false: the emit-rate multiplier
    float from = 0.0f;
    float to = 0.0f;
    float seconds = 0.0f;
};

// An emitter block of a particle script: where, when and how many particles appear. Its
// running copies (GsParticleEmitterInstance) call the emission steps below.
class GsParticleEmitterDef
{
public:
    enum Domain : int32_t
    {
        kPoint = 0,
        kRectangle = 1,
        kEllipse = 2,
        kBox = 3,
        kEllipsoid = 4,
    };

    // The most live particles one instance holds, whatever its script asks for; the deepest
    // that emitters may ride on each other's particles ("emitparticle"), an emitter whose
    // particles carry none being 1 deep; and the most emission steps a frame is cut into.
    // The generated content's emitters hold at most 80 particles and carry no emitters.
    static constexpr uint32_t kMaxLiveParticles = 256;
    static constexpr uint32_t kMaxNestingDepth = 2;
    static constexpr int32_t kMaxEmissionSteps = 32;

    explicit GsParticleEmitterDef(const BcString& name = BcString()) : m_name(name) {}
    virtual ~GsParticleEmitterDef();
    GsParticleEmitterDef(const GsParticleEmitterDef&) = delete;
    GsParticleEmitterDef& operator=(const GsParticleEmitterDef&) = delete;

    // Reads one "emitter" block, header included; names resolve in `group`. 1 on success.
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group);

    const BcString& name() const { return m_name; }
    int32_t domain() const { return m_domain; }
    BcEvaluator* extent(uint32_t axis) const { return m_extents[axis].get(); }
    const float* axisBox() const { return m_axisBox; } // full sizes along x, y, z
    // The "axisbox" in emitter space, centred on the origin; empty without one.
    BcBox axisBounds() const;
    BcEvaluator* emitRate() const { return m_emitRate.get(); }
    BcEvaluator* emitVelocity() const { return m_emitVelocity.get(); }
    BcEvaluator* emitDistance() const { return m_emitDistance.get(); }
    BcEvaluator* coneAngle() const { return m_coneAngle.get(); }
    BcEvaluator* angle() const { return m_angle.get(); }
    BcEvaluator* meshPosDelay() const { return m_meshPosDelay.get(); }
    BcEvaluator* particleChooser() const { return m_particleChooser.get(); }
    float restrictedEmitAngle() const { return m_restrictedEmitAngle; }
    int32_t maxParticles() const { return m_maxParticles; }
    int32_t initialEmission() const { return m_initialEmission; }
    int32_t maxFrameEmission() const { return m_maxFrameEmission; }
    float timeSlice() const { return m_timeSlice; }
    bool renderBackward() const { return m_renderBackward; }
    const std::vector<GsParticleChoice>& choices() const { return m_choices; }
    const std::vector<GsInitialParticle>& initialParticles() const { return m_initialParticles; }
    const std::vector<GsParticleSemaphoreEntry>& semaphores() const { return m_semaphores; }

    // The most live particles one instance can hold: none when it spawns nothing; its
    // "maxparticles" and the extra particles of its widest choice when it has one and no
    // initial particles (which come again at each restart, over those still alive); never
    // more than kMaxLiveParticles. Instances spawn no more.
    uint32_t liveLimit() const { return m_liveLimit; }
    // The most live particles of one instance together with those of the emitters its
    // particles carry, and theirs.
    uint64_t treeLiveLimit() const { return m_treeLiveLimit; }
    // 1 when its particles carry no emitter, else 1 + the depth of the deepest they carry.
    uint32_t nestingDepth() const { return m_nestingDepth; }
    // The census of the venue whose group holds the definition; null outside a group.
    GsParticleCensus* census() const;
    // An instance of `limit` live particles had more to spawn: logged once for the block.
    void noteLiveLimitReached(uint32_t limit) const;
    // ---- Emission, run by an instance

    // One emission step at time `t` (seconds, phase time not yet added) covering `dt`
    // seconds; particles born in it are aged by `preAge` at once.
    void emit(GsParticleEmitterInstance& instance, float t, float dt, float preAge) const;
    // Spawns `definitions` together at one sampled place and direction, born at `t`. False
    // when the instance or the venue has no room for them all (nothing spawns then); true
    // otherwise, also when the restricted emit angle turns the direction away.
    bool spawnParticle(GsParticleEmitterInstance& instance, float t, float preAge,
                       GsParticleDef* const* definitions, uint32_t count) const;
    // How many emission steps a frame of dt seconds is cut into by the time slice: the nearest
    // whole number of slices in it (0 without a time slice), at most kMaxEmissionSteps, a cut
    // logged once.
    int32_t emissionSteps(float dt) const;
    // A start position in emitter space (moving a surface emitter first).
    BcVector3 sampleDomain(GsParticleEmitterInstance& instance, float t) const;
    // The emission direction in emitter space, from the cone angle and the turn about z.
    BcVector3 emissionDirection() const;
    // Moves the instance's matrix onto its owner: a bone, a model surface point or a shape
    // surface point; nothing without an owner.
    void placeOnSurface(GsParticleEmitterInstance& instance, float t) const;
    // Tells the element factories of every particle choice that the instance's draw ended.
    void resetElementFactories() const;

private:
    void evaluateFrameValues(float d) const;
    void evaluateSpawnValues(float d) const;
    void accumulate(GsParticleEmitterInstance& instance, float dt) const;
    void emitInitial(GsParticleEmitterInstance& instance, float d, float preAge) const;

    void emitUnits(GsParticleEmitterInstance& instance, float d, float preAge) const;
    // The surface point of corners `p` and normals `n` at the instance's weights (new ones
    // unless a surface delay runs), as a matrix with the normal as z axis.
    void pickSurfacePoint(GsParticleEmitterInstance& instance, const BcVector3 p[3],
                          const BcVector3 n[3], BcMatrix4& out) const;
    void placeOnModel(GsParticleEmitterInstance& instance) const;
    void placeOnShape(GsParticleEmitterInstance& instance) const;

    bool parseLine(BcTokeniser& tokeniser, GsParticleGroup& group);
    bool parseParticleChoice(BcTokeniser& tokeniser, GsParticleGroup& group);
    bool parseInitialParticle(BcTokeniser& tokeniser, GsParticleGroup& group);
    // The limits and depth of a block read in full.
    void computeLimits();

    bool parseSemaphore(BcTokeniser& tokeniser);

    BcString m_name;
    int32_t m_domain = kPoint;
    std::unique_ptr<BcEvaluator> m_extents[3];
    float m_axisBox[3] = {0.0f, 0.0f, 0.0f};
    bool m_hasAxisBox = false;
    std::unique_ptr<BcEvaluator> m_emitRate;
    std::unique_ptr<BcEvaluator> m_emitVelocity;
    std::unique_ptr<BcEvaluator> m_emitDistance;
    std::unique_ptr<BcEvaluator> m_coneAngle;
    std::unique_ptr<BcEvaluator> m_angle;
    std::unique_ptr<BcEvaluator> m_meshPosDelay;
    std::unique_ptr<BcEvaluator> m_particleChooser;
    float m_restrictedEmitAngle = 0.0f;
    int32_t m_maxParticles = 0;
    int32_t m_initialEmission = 0;
    int32_t m_maxFrameEmission = 0;
    float m_timeSlice = 0.0f;
    bool m_renderBackward = false;
    std::vector<GsParticleChoice> m_choices;
    std::vector<GsInitialParticle> m_initialParticles;
    std::vector<GsParticleSemaphoreEntry> m_semaphores;
    GsParticleGroup* m_group = nullptr;
    uint32_t m_initialTotal = 0; // initial particles of all "initialparticle" lines
    uint32_t m_liveLimit = kMaxLiveParticles;
    uint64_t m_treeLiveLimit = kMaxLiveParticles;
    uint32_t m_nestingDepth = 1;
    mutable bool m_stepsLogged = false;
    mutable bool m_limitLogged = false;
};
