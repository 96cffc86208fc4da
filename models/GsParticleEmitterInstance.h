#pragma once

#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "base/BcVector3.h"

#include <cstdint>
#include <vector>

class GsBone;
class GsBonedMeshInstance;
class GsMeshCollisionShape;
class GsObjectCollisionShape;
class GsParticle;
class GsParticleCensus;
class GsParticleEmitterDef;

// One running copy of an emitter definition: places the emitter in the world, owes emission
// over time, spawns particles from the definition's choices into one chain, steps and
// releases them, and draws them chain by chain. Its driver (a model instance, a level
// emitter object or a particle element) calls update() and render() once a frame; times come
// from the frame clock. Particles belong to their definitions' pools: the instance only lists
// them. Main thread only.
class GsParticleEmitterInstance
{
public:
    // A factor moving linearly from `from` to `to` over `seconds` from `startTime` (game
    // seconds); `current` is its value at the last update.
    struct Ramp
    {
        float startTime = 0.0f;
        float seconds = 0.0f;
        float from = 1.0f;
        float to = 1.0f;
        float current = 1.0f;
    };

    // Emission at the multiplier 1, the initial particles pending; at most the definition's
    // live limit, counted in the census of the definition's venue.
    explicit GsParticleEmitterInstance(GsParticleEmitterDef* definition);
    // Releases the live particles to their pools.
    ~GsParticleEmitterInstance();
    GsParticleEmitterInstance(const GsParticleEmitterInstance&) = delete;
    GsParticleEmitterInstance& operator=(const GsParticleEmitterInstance&) = delete;

    // Back to a fresh start: particles released, owners, ramps, surface point, semaphore bits
    // and chain forgotten, the initial emission pending again.
    void restart();
    // Releases every live particle, the newest first.
    void releaseAll();

    // Ramps starting now (the frame clock's game time).
    void setEmitRateRamp(float from, float to, float seconds);
    void setAlphaRamp(float from, float to, float seconds);

    // Owners move the emitter matrix every emission step: the model's surface (no bone), a
    // bone of the model, or the surface of a level collision shape.
    void setOwner(GsBonedMeshInstance* model);
    void setOwnerBone(GsBonedMeshInstance* model, GsBone* bone);
    // `mesh` is the shape's triangle mesh (what the emitter wanders over), `ownerMatrix` the
    // world matrix of the object that places the shape this frame.
    void setOwnerShape(GsObjectCollisionShape* shape, GsMeshCollisionShape* mesh,
                       const BcMatrix4& ownerMatrix);
    bool owned() const { return m_model || m_shapeMesh; }

    // Bit n-1 set while the owner's semaphore n fires; matching "semaphore" lines restart
    // their ramps every update.
    void setSemaphoreBits(uint32_t bits) { m_semaphoreBits = bits; }

    // One frame: ramps, particle updates, emission (time-sliced when the frame is long),
    // bounds.
    void update();
    // Draws the particles chain by chain, then ends the chain strips of this draw.
    void render();

    // The most live particles this instance holds: the definition's live limit, or less
    // (what the venue gave the level object that drives it).
    void setLiveLimit(uint32_t limit);
    uint32_t liveLimit() const { return m_liveLimit; }

    // ---- Used by particles and the definition's emission steps
    // Whether `count` particles more may spawn now: within the live limit and the venue's
    // census. A refusal by the live limit is logged once for the definition.
    bool admit(uint32_t count);
    // How many particles more may spawn now (0 when none).
    uint32_t spawnRoom() const;
    // More was owed than spawnRoom: counted and logged by whichever limit is short, the
    // definition's (once for it) or the venue's.
    void noteShortOfRoom();
    // Queues a particle whose life ended; released at the end of the step.
    void queueDead(GsParticle* particle);
    // Removes the dead particles from the live list and returns them to their pools.
    void releaseDead();
    // Lists a started particle as live.
    void appendLive(GsParticle* particle);
    // The world box: the axis box placed by the matrix, else around the live particles.
    void updateBounds();

    GsParticleEmitterDef* definition() const { return m_definition; }
    // Emitter space to world. Drivers of unowned instances set it every frame.
    BcMatrix4& matrix() { return m_matrix; }
    const BcMatrix4& matrix() const { return m_matrix; }
    BcVector3 position() const;
    float phaseTime() const { return m_phaseTime; }
    void setPhaseTime(float seconds) { m_phaseTime = seconds; }
    float accumulator() const { return m_accumulator; }
    void setAccumulator(float units) { m_accumulator = units; }
    bool initialEmissionPending() const { return m_initialPending; }
    void setInitialEmissionPending(bool pending) { m_initialPending = pending; }
    const Ramp& emitRateRamp() const { return m_emitRate; }
    const Ramp& alphaRamp() const { return m_alpha; }
    float emitRateMultiplier() const { return m_emitRate.current; }
    // What elements multiply their drawn alpha by.
    float alphaMultiplier() const { return m_alpha.current; }
    GsBonedMeshInstance* owner() const { return m_model; }
    GsBone* ownerBone() const { return m_bone; }
    GsObjectCollisionShape* ownerShape() const { return m_shape; }
    GsMeshCollisionShape* ownerMesh() const { return m_shapeMesh; }
    const BcMatrix4& ownerShapeMatrix() const { return m_shapeMatrix; }
    uint32_t semaphoreBits() const { return m_semaphoreBits; }
    uint32_t liveCount() const { return static_cast<uint32_t>(m_live.size()); }
    GsParticle* live(uint32_t index) const { return m_live[index]; }
    // The newest particle, to which the next one is chained; null after a restart.
    GsParticle* lastSpawned() const { return m_lastSpawned; }
    void setLastSpawned(GsParticle* particle) { m_lastSpawned = particle; }
    const BcVector3& previousPosition() const { return m_previousPosition; }
    const BcBox& boundingBox() const { return m_box; }

    // The surface point of a surface emitter: triangle, barycentric weights and the seconds
    // left before a new one is picked.
    float surfaceDelay() const { return m_surfaceDelay; }
    void setSurfaceDelay(float seconds) { m_surfaceDelay = seconds; }
    uint32_t surfaceTriangle() const { return m_surfaceTriangle; }
    void setSurfaceTriangle(uint32_t triangle) { m_surfaceTriangle = triangle; }
    float surfaceU() const { return m_surfaceU; }
    float surfaceV() const { return m_surfaceV; }
    void setSurfaceWeights(float u, float v)
    {
        m_surfaceU = u;
        m_surfaceV = v;
    }

private:
    static void advanceRamp(Ramp& ramp, float now);
    void runSemaphoreEntries();
    void emitFrame(float now, float dt);
    void removeLive(GsParticle* particle);

    float m_phaseTime = 0.0f;
    float m_accumulator = 0.0f;
    float m_surfaceDelay = 0.0f;
    BcMatrix4 m_matrix = BcMatrix4::identity();
    BcVector3 m_previousPosition{0.0f, 0.0f, 0.0f};
    std::vector<GsParticle*> m_live;
    std::vector<GsParticle*> m_dead;
    GsParticleEmitterDef* m_definition;
    GsParticleCensus* m_census = nullptr; // held by the definition's group
    uint32_t m_liveLimit = 0;
    bool m_initialPending = true;
    Ramp m_emitRate;
    Ramp m_alpha;
    GsBonedMeshInstance* m_model = nullptr;
    GsBone* m_bone = nullptr;
    GsObjectCollisionShape* m_shape = nullptr;
    GsMeshCollisionShape* m_shapeMesh = nullptr;
    BcMatrix4 m_shapeMatrix = BcMatrix4::identity();
    uint32_t m_surfaceTriangle = 0;
    float m_surfaceU = 0.0f;
    float m_surfaceV = 0.0f;
    uint32_t m_semaphoreBits = 0;
    GsParticle* m_lastSpawned = nullptr;
    BcBox m_box{{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}};
};
