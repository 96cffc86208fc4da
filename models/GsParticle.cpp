/*
 * Runs one particle's life from start until it returns to the pool. Starting samples the
 * definition's evaluators at the birth time and then calls update, which ages the particle, steps
 * the trail point and the particle through the same movement code and drives the elements. Passing
 * the lifetime leads to die, which only queues the record on its emitter; release later hands it
 * back to the definition's pool.
 */
#include "models/GsParticle.h"

#include "models/GsParticleDef.h"
#include "models/GsParticleElement.h"
#include "models/GsParticleElementFactory.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsParticleTrail.h"

GsParticle::GsParticle(GsParticleDef* definition) : m_definition(definition)
{
    m_elements.reserve(definition->attachments().size());
    for (GsParticleElementFactory* factory : definition->attachments())
        m_elements.push_back(factory->createInstance());
}

GsParticle::~GsParticle() = default;

namespace
{

float valueAt(BcEvaluator* evaluator, float t, float fallback)
{
    if (!evaluator)
        return fallback;
    evaluator->evaluateIfChanged(t);
    return evaluator->value();
}

} // namespace

void GsParticle::start(GsParticleEmitterInstance* emitter, const BcVector3& position,
                       const BcVector3& angles, const BcVector3& velocity, float birthTime,
                       float preAge)
{
    m_emitter = emitter;
    m_position = position;
    m_orientation = angles;
    m_velocity = velocity;
    m_age = 0.0f;
    m_birthTime = birthTime;
    const GsParticleDef& def = *m_definition;
    // Replaces the speed but keeps the direction: velocity (0, 3, 4) with an override of 10
    // becomes (0, 6, 8).
    if (BcEvaluator* speed = def.velocityOverride())
        m_velocity = m_velocity.normalised() * valueAt(speed, birthTime, 0.0f);
    if (BcEvaluator* trailStart = def.trailStartTime())
    {
        if (!m_trail)
            m_trail = std::make_unique<GsParticleTrail>();
        m_trail->startTime = valueAt(trailStart, birthTime, 0.0f);
        m_trail->position = position;
        m_trail->velocity = velocity; // the trail keeps the speed from before the override
    }
    m_lifetime = valueAt(def.lifetime(), birthTime, 1.0f);
    m_motionDelay = valueAt(def.motionDelay(), birthTime, 0.0f);
    GsAnimatedValue::start(def.gravity(), *this, m_gravity, 0.0f);
    GsAnimatedValue::start(def.driftX(), *this, m_driftX, 0.0f);
    GsAnimatedValue::start(def.driftZ(), *this, m_driftZ, 0.0f);
    for (const std::unique_ptr<GsParticleElement>& element : m_elements)
        element->start(*this);
    update(0.0f);
    // A preAge above the lifetime makes the particle die in here, so it can be on the emitter's
    // dead list before start returns.
    if (preAge != 0.0f)
        update(preAge);
}

void GsParticle::update(float dt)
{
    m_age += dt;
    // An age equal to the lifetime still gets a full update; kill sets the age one second past it
    // so that this test succeeds.
    if (m_age > m_lifetime)
    {
        die();
        return;
    }
    // The trail point waits for its own start time, then moves with its own velocity; it rests
    // while it coincides with the particle.
    if (m_trail && m_age > m_trail->startTime && m_trail->position != m_position)
        step(m_trail->position, m_trail->velocity, dt);
    // Colliding particles take their own path in the design, which moves them the same way:
    // no collision test is made.
    step(m_position, m_velocity, dt);
    // A particle at rest has no direction to face, so it keeps its last orientation.
    if (m_definition->rotateAlongVelocity() && m_velocity.length() > 0.0f)
    {
        BcMatrix4 facing;
        facing.setIdentity();
        facing.setDirection(m_velocity);
        facing.eulerAngles(m_orientation);
    }
    for (const std::unique_ptr<GsParticleElement>& element : m_elements)
        if (element->active())
            element->update(*this);
}

void GsParticle::render()
{
    for (const std::unique_ptr<GsParticleElement>& element : m_elements)
        if (element->active())
            element->render(*this);
}

void GsParticle::die()
{
    // Clearing the emitter keeps a second call from queueing the same record twice.
    if (m_emitter)
    {
        m_emitter->queueDead(this);
        m_emitter = nullptr;
    }
    cutLinks();
}

void GsParticle::release()
{
    m_emitter = nullptr;
    m_definition->releaseParticle(this);
    cutLinks();
    for (const std::unique_ptr<GsParticleElement>& element : m_elements)
        element->reset(*this);
}

void GsParticle::kill()
{
    m_age = m_lifetime + 1.0f;
}

void GsParticle::cutLinks()
{
    // A neighbour's link is cleared only if it still points here, since it may have been joined to
    // another particle meanwhile.
    if (m_older && m_older->m_newer == this)
        m_older->m_newer = nullptr;
    if (m_newer && m_newer->m_older == this)
        m_newer->m_older = nullptr;
    m_older = nullptr;
    m_newer = nullptr;
}

void GsParticle::step(BcVector3& position, BcVector3& velocity, float dt)
{
    if (m_age < m_motionDelay)
        return;
    // With dt 0.04 the sub-step is 0.0167, so two moves are made and about 0.0067 s is lost. A dt
    // below 1/60 is one move of that length, and a dt of 0 still makes one pass.
    const float h = dt < kSubStep ? dt : kSubStep;
    // A remainder shorter than a sub-step is dropped.
    do
    {
        move(position, velocity, h);
        dt -= h;
    } while (dt > 0.0f && dt >= h);
}

void GsParticle::move(BcVector3& position, BcVector3& velocity, float h)
{
    const GsParticleDef& def = *m_definition;
    GsAnimatedValue::update(def.driftX(), *this, m_driftX);
    GsAnimatedValue::update(def.driftZ(), *this, m_driftZ);
    GsAnimatedValue::update(def.gravity(), *this, m_gravity);
    const BcVector3 driftAndGravityVec(m_driftX.value, m_gravity.value, m_driftZ.value);
    // Subtracted, so positive gravity pulls towards negative y: 6 over 1/60 s takes 0.1 off the y
    // velocity. Velocity changes before position, so the move already uses the new value.
    velocity -= driftAndGravityVec * h;
    // Applied once per sub-step and not scaled by h: a factor of 0.9 leaves 0.81 after two
    // sub-steps.
    velocity *= def.dampingFactor();
    position += velocity * h;
    if (def.trackSpeed() != 0.0f)
        pullTowardsEmitter(position, velocity, h);
}

void GsParticle::pullTowardsEmitter(BcVector3& position, BcVector3& velocity, float h) const
{
    const GsParticleDef& def = *m_definition;
    // The origin is the emitter itself for attached particles, whose positions are in emitter
    // space.
    BcVector3 emitterPos(0.0f, 0.0f, 0.0f);
    if (!def.attachToEmitter() && m_emitter)
        m_emitter->matrix().translation(emitterPos);
    BcVector3 emitterVec = emitterPos - position;
    const float reach = def.trackSpeed() * h;
    const int32_t mode = def.trackMode();
    // This relies on the order of the mode constants: those up to kTrackAcceleration are clamped.
    // With track speed 120 and h 1/60 the reach is 2, so a particle 1.5 away in position mode
    // lands exactly on the emitter.
    if (mode <= GsParticleDef::kTrackAcceleration && reach > emitterVec.length())
    {
        // Clamped modes arrive rather than overshoot.
        if (mode == GsParticleDef::kTrackPosition)
            position = emitterPos;
        else if (mode == GsParticleDef::kTrackVelocity)
            velocity = emitterVec;
        else
            velocity += emitterVec;
        return;
    }
    emitterVec = emitterVec.normalised() * reach;
    if (mode == GsParticleDef::kTrackPosition || mode == GsParticleDef::kTrackPositionFree)
        position += emitterVec;
    else if (mode == GsParticleDef::kTrackVelocity || mode == GsParticleDef::kTrackVelocityFree)
        velocity = emitterVec;
    else
        velocity += emitterVec;
}

bool GsParticle::attached() const
{
    return m_definition->attachToEmitter();
}

BcMatrix4 GsParticle::matrix() const
{
    BcMatrix4 result;
    result.setEulerTranslation(m_orientation, m_position);
    return result;
}

BcVector3 GsParticle::worldPosition() const
{
    // Without an emitter, as after die, the stored position is returned untransformed.
    if (attached() && m_emitter)
        return m_position.transformed(m_emitter->matrix());
    return m_position;
}
