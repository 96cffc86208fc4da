/*
 * Runs one copy of an emitter: it holds the live particles, advances them every frame and has the
 * definition emit new ones into it. An update starts ramps for fired semaphores, ages the
 * particles, releases the dead, then emits or resets for a later restart, and ends with the
 * bounds. Dying particles are only queued by queueDead and leave the list in releaseDead, outside
 * any walk over it. Additions to and removals from the live list are matched by census calls, so
 * new code that changes the list must keep the two in step.
 */
#include "models/GsParticleEmitterInstance.h"

#include "base/BcFrameClock.h"
#include "models/GsParticle.h"
#include "models/GsParticleCensus.h"
#include "models/GsParticleDef.h"
#include "models/GsParticleEmitterDef.h"

#include <algorithm>
#include <cmath>

namespace
{

float gameSeconds()
{
    return static_cast<float>(BcFrameClock::instance()->gameTime());
}

// The units credited when emission (re)starts; a negative count credits nothing.
float initialCredit(const GsParticleEmitterDef* definition)
{
    return definition ? static_cast<float>(std::max(definition->initialEmission(), 0)) : 0.0f;
}

} // namespace

// A null definition is allowed: the live limit is then 0, and update and render return at once.
GsParticleEmitterInstance::GsParticleEmitterInstance(GsParticleEmitterDef* definition)
    : m_definition(definition),
      m_census(definition ? definition->census() : nullptr),
      m_liveLimit(definition ? definition->liveLimit() : 0)
{
    m_accumulator = initialCredit(m_definition);
}

GsParticleEmitterInstance::~GsParticleEmitterInstance()
{
    releaseAll();
}

// Also drops the owner, so an owner has to be set after a restart, not before it.
void GsParticleEmitterInstance::restart()
{
    m_phaseTime = 0.0f;
    m_surfaceDelay = 0.0f;
    m_surfaceTriangle = 0;
    m_surfaceU = 0.0f;
    m_surfaceV = 0.0f;
    m_model = nullptr;
    m_bone = nullptr;
    m_shape = nullptr;
    m_shapeMesh = nullptr;
    m_semaphoreBits = 0;
    m_lastSpawned = nullptr;
    m_emitRate = Ramp();
    m_alpha = Ramp();
    m_initialPending = true;
    // Zero stands for "no previous position"; emitFrame then starts its sweep at the current
    // place.
    m_previousPosition = {0.0f, 0.0f, 0.0f};
    m_accumulator = initialCredit(m_definition);
    releaseAll();
}

void GsParticleEmitterInstance::releaseAll()
{
    while (!m_live.empty())
    {
        GsParticle* particle = m_live.back();
        m_live.pop_back();
        if (m_census)
            m_census->remove();
        particle->release();
    }
    // Cleared without releasing: queued particles are still in the live list until releaseDead, so
    // the loop above has already released them.
    m_dead.clear();
    m_lastSpawned = nullptr;
}

// Can lower the limit below the definition's but not raise it above.
void GsParticleEmitterInstance::setLiveLimit(uint32_t limit)
{
    m_liveLimit = std::min(limit, m_definition ? m_definition->liveLimit() : 0u);
}

bool GsParticleEmitterInstance::admit(uint32_t count)
{
    const uint32_t live = liveCount();
    // The live count may exceed a limit lowered later, so that is tested first; otherwise the
    // unsigned subtraction would wrap to a huge room.
    if (live > m_liveLimit || count > m_liveLimit - live)
    {
        if (m_definition)
            m_definition->noteLiveLimitReached(m_liveLimit);
        return false;
    }
    return !m_census ||
           m_census->hasRoom(count, BcFrameClock::instance()->frameNumber(),
                             m_definition ? m_definition->name().c_str() : "");
}

uint32_t GsParticleEmitterInstance::spawnRoom() const
{
    const uint32_t live = liveCount();
    uint32_t room = live < m_liveLimit ? m_liveLimit - live : 0;
    if (m_census)
        room = std::min(room, m_census->room(BcFrameClock::instance()->frameNumber()));
    return room;
}

// Decides which limit to report. The census is named only when its room is the smaller one; on a
// tie the definition's own limit is logged.
void GsParticleEmitterInstance::noteShortOfRoom()
{
    const uint32_t live = liveCount();
    const uint32_t own = live < m_liveLimit ? m_liveLimit - live : 0;
    if (m_census && m_census->room(BcFrameClock::instance()->frameNumber()) < own)
        m_census->refuse(m_definition ? m_definition->name().c_str() : "");
    else if (m_definition)
        m_definition->noteLiveLimitReached(m_liveLimit);
}

// Only sets up the ramp; the current multiplier changes at the next advanceRamp.
void GsParticleEmitterInstance::setEmitRateRamp(float from, float to, float seconds)
{
    m_emitRate.from = from;
    m_emitRate.to = to;
    m_emitRate.seconds = seconds;
    m_emitRate.startTime = gameSeconds();
}

void GsParticleEmitterInstance::setAlphaRamp(float from, float to, float seconds)
{
    m_alpha.from = from;
    m_alpha.to = to;
    m_alpha.seconds = seconds;
    m_alpha.startTime = gameSeconds();
}

void GsParticleEmitterInstance::setOwner(GsBonedMeshInstance* model)
{
    m_model = model;
    m_bone = nullptr;
    m_shape = nullptr;
    m_shapeMesh = nullptr;
}

void GsParticleEmitterInstance::setOwnerBone(GsBonedMeshInstance* model, GsBone* bone)
{
    m_model = model;
    m_bone = bone;
    m_shape = nullptr;
    m_shapeMesh = nullptr;
}

// Model and bone are cleared because placeOnSurface looks for a model owner before a shape.
void GsParticleEmitterInstance::setOwnerShape(GsObjectCollisionShape* shape,
                                              GsMeshCollisionShape* mesh,
                                              const BcMatrix4& ownerMatrix)
{
    m_model = nullptr;
    m_bone = nullptr;
    m_shape = shape;
    m_shapeMesh = mesh;
    m_shapeMatrix = ownerMatrix;
}

BcVector3 GsParticleEmitterInstance::position() const
{
    BcVector3 out;
    m_matrix.translation(out);
    return out;
}

void GsParticleEmitterInstance::advanceRamp(Ramp& ramp, float now)
{
    // A zero, negative or NaN duration jumps to the end value, which also keeps the division below
    // from seeing 0.
    if (!(ramp.seconds > 0.0f))
    {
        ramp.current = ramp.to;
        return;
    }
    // A ramp from 0 to 2 over 4 seconds stands at 0.5 after 1 second; past its end it stays at the
    // end value.
    float f = (now - ramp.startTime) / ramp.seconds;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    ramp.current = ramp.from + (ramp.to - ramp.from) * f;
}

// Entries run in order, so of several matching entries of the same kind the last one sets the
// ramp. The caller must have checked m_definition.
void GsParticleEmitterInstance::runSemaphoreEntries()
{
    for (const GsParticleSemaphoreEntry& entry : m_definition->semaphores())
    {
        if (!(entry.mask & m_semaphoreBits))
            continue;
        if (entry.alpha)
            setAlphaRamp(entry.from, entry.to, entry.seconds);
        else
            setEmitRateRamp(entry.from, entry.to, entry.seconds);
    }
}

void GsParticleEmitterInstance::update()
{
    if (!m_definition)
        return;
    // Runs before both ramps are advanced, so a ramp started here takes effect in the same frame.
    runSemaphoreEntries();
    const BcFrameClock& clock = *BcFrameClock::instance();
    const float now = static_cast<float>(clock.gameTime());
    const float dt = clock.deltaSeconds();
    advanceRamp(m_alpha, now);
    // Particles that die here are only queued, so the list stays put while it is walked.
    const size_t count = m_live.size();
    for (size_t i = 0; i < count && i < m_live.size(); ++i)
        m_live[i]->update(dt);
    // Comes before emission so that the places of particles that died this frame are free for new
    // ones.
    releaseDead();
    advanceRamp(m_emitRate, now);
    // A multiplier of exactly 0 switches emission off. The reset below is skipped when no time
    // passes, which leaves the accumulator as it is.
    if (m_emitRate.current != 0.0f)
        emitFrame(now, dt);
    else if (dt != 0.0f)
    {
        // Switched off: particles live on, and emission restarts with its initial burst.
        if (!m_live.empty())
            m_definition->placeOnSurface(*this, now + m_phaseTime);
        m_accumulator = initialCredit(m_definition);
        m_initialPending = true;
    }
    // Stored after emission, as the start of the next frame's sweep.
    m_matrix.translation(m_previousPosition);
    updateBounds();
}

void GsParticleEmitterInstance::emitFrame(float now, float dt)
{
    const BcVector3 current = position();
    if (m_previousPosition == BcVector3(0.0f, 0.0f, 0.0f))
        m_previousPosition = current;
    const float slice = m_definition->timeSlice();
    const int32_t n = m_definition->emissionSteps(dt);
    // A frame without slices, or shorter than one, is a single step at the current time with no
    // ageing in advance.
    if (n <= 1 || dt < slice)
    {
        m_definition->emit(*this, now, dt, 0.0f);
        releaseDead();
        return;
    }
    // A long frame is emitted in slices: the emitter sweeps from where it was to where it is,
    // and particles of early slices are aged by the rest of the frame.
    const float s = dt / static_cast<float>(n);
    const BcVector3 move = (current - m_previousPosition) * (1.0f / static_cast<float>(n));
    for (int32_t k = 0; k < n; ++k)
    {
        const float t = now - dt + s * static_cast<float>(k + 1);
        // An owned emitter is not swept here, since emit takes its matrix from the owner.
        if (!owned())
            m_matrix.setTranslation(m_previousPosition + move * static_cast<float>(k + 1));
        m_definition->emit(*this, t, s, now - t);
        // Done per slice, so particles already queued as dead give their places to the next slice.
        releaseDead();
    }
}

void GsParticleEmitterInstance::render()
{
    if (!m_definition)
        return;
    // Backward draws a chain from newest to oldest, otherwise from oldest to newest. A particle
    // with a neighbour still ahead of it is skipped, as the walk from the chain's end reaches it.
    const bool backward = m_definition->renderBackward();
    for (GsParticle* particle : m_live)
    {
        // Each chain is drawn once, from its end in the render direction.
        if (backward ? particle->newerNeighbour() != nullptr
                     : particle->olderNeighbour() != nullptr)
            continue;
        for (GsParticle* p = particle; p;
             p = backward ? p->olderNeighbour() : p->newerNeighbour())
            p->render();
    }
    m_definition->resetElementFactories();
}

void GsParticleEmitterInstance::queueDead(GsParticle* particle)
{
    // The next spawn then starts a new chain instead of linking to a dying particle.
    if (m_lastSpawned == particle)
        m_lastSpawned = nullptr;
    m_dead.push_back(particle);
}

void GsParticleEmitterInstance::releaseDead()
{
    for (GsParticle* particle : m_dead)
    {
        // Must precede release, because removeLive still reads and writes the particle.
        removeLive(particle);
        particle->release();
    }
    m_dead.clear();
}

void GsParticleEmitterInstance::appendLive(GsParticle* particle)
{
    particle->setLiveIndex(static_cast<int32_t>(m_live.size()));
    // Grown geometrically: filling the list costs time in proportion to its length.
    m_live.push_back(particle);
    if (m_census)
        m_census->add(BcFrameClock::instance()->frameNumber());
}

void GsParticleEmitterInstance::removeLive(GsParticle* particle)
{
    // The stored index makes removal independent of the list's length. A particle that does not
    // sit at its index is ignored, so the census is not lowered for it.
    const int32_t index = particle->liveIndex();
    if (index < 0 || static_cast<size_t>(index) >= m_live.size() ||
        m_live[static_cast<size_t>(index)] != particle)
        return;
    // The last particle fills the gap, so the list does not keep spawn order; drawing order comes
    // from the neighbour chains.
    GsParticle* last = m_live.back();
    m_live[static_cast<size_t>(index)] = last;
    last->setLiveIndex(index);
    m_live.pop_back();
    // Must follow the index update of the moved particle: when the removed one is itself the last,
    // both calls hit the same particle and -1 has to win.
    particle->setLiveIndex(-1);
    if (m_census)
        m_census->remove();
}

// A definition with an axis box gives a fixed box carried along by the matrix. Without one, the
// box encloses the particles' positions, not their sizes, and stays empty when none are alive.
void GsParticleEmitterInstance::updateBounds()
{
    m_box = m_definition ? m_definition->axisBounds() : BcBox();
    if (!m_definition || m_box.isEmpty())
    {
        m_box.setEmpty();
        for (GsParticle* particle : m_live)
            m_box.addPoint(particle->worldPosition());
        return;
    }
    m_box.transform(m_matrix);
}
