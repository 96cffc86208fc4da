/*
 * Turns an emitter definition's values into spawned particles on behalf of one running instance. A
 * step enters through emit, which evaluates the rate, adds elapsed time to the instance's
 * accumulator as fractional emission units, moves the instance's matrix onto its owner, and then
 * spawns initial and regular particles through spawnParticle. The methods are const because what
 * differs between running copies (accumulator, matrix, surface triangle, weights and delay) is
 * kept in the instance. The evaluators hold their last result, so they have to be brought up to
 * the step's time before value() is read.
 */
#include "base/BcRandom.h"
#include "models/GsBone.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsParticle.h"
#include "models/GsParticleDef.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleEmitterInstance.h"
#include "render/RcElement.h"
#include "render/RcSkinnedModel.h"
#include "scene/GsMeshCollisionShape.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;

// Counts a missing evaluator as 0, which lets sampleDomain read both extents before it checks
// whether they exist.
float valueOf(BcEvaluator* evaluator)
{
    return evaluator ? evaluator->value() : 0.0f;
}

} // namespace

// The order of the steps matters: the rate must be evaluated before accumulate reads it, and the
// matrix must be in place before particles are transformed by it. Initial particles go first and
// so take their share of the room ahead of the regular units.
void GsParticleEmitterDef::emit(GsParticleEmitterInstance& instance, float t, float dt,
                                float preAge) const
{
    const float d = t + instance.phaseTime();
    evaluateFrameValues(d);
    // Clamped to exactly 0 because the surface code compares the delay with 0 to decide on a new
    // point. After a pick with a delay of 0.1 and steps of 0.04, the point is kept for two steps
    // (0.06, 0.02) and replaced in the third.
    if (m_meshPosDelay)
        instance.setSurfaceDelay(std::max(0.0f, instance.surfaceDelay() - dt));
    accumulate(instance, dt);
    placeOnSurface(instance, d);
    if (instance.initialEmissionPending())
        emitInitial(instance, d, preAge);
    emitUnits(instance, d, preAge);
}

// The chooser is brought up to date once a step here, not per unit; without a chooser, emitUnits
// draws a new random number for each unit it spends on a choice.
void GsParticleEmitterDef::evaluateFrameValues(float d) const
{
    if (m_emitRate)
        m_emitRate->evaluateIfChanged(d);
    if (m_particleChooser)
        m_particleChooser->evaluateIfChanged(d);
}

// Has to run before each spawnParticle call: sampleDomain, emissionDirection and spawnParticle
// only read value() and evaluate none of these themselves.
void GsParticleEmitterDef::evaluateSpawnValues(float d) const
{
    BcEvaluator* const spawn[] = {m_coneAngle.get(),    m_angle.get(),      m_emitDistance.get(),
                                  m_emitVelocity.get(), m_extents[0].get(), m_extents[1].get(),
                                  m_extents[2].get()};
    for (BcEvaluator* evaluator : spawn)
        if (evaluator)
            evaluator->evaluateIfChanged(d);
}

void GsParticleEmitterDef::accumulate(GsParticleEmitterInstance& instance, float dt) const
{
    float units = instance.accumulator();
    if (m_emitRate)
        units += instance.emitRateMultiplier() * m_emitRate->value() * dt;
    // The cap also cuts the credit of an initial emission. A negative cap is no cap.
    if (m_maxFrameEmission > 0)
        units = std::min(units, static_cast<float>(m_maxFrameEmission));
    instance.setAccumulator(units);
}

void GsParticleEmitterDef::emitInitial(GsParticleEmitterInstance& instance, float d,
                                       float preAge) const
{
    // Cleared before spawning, so a burst cut short for lack of room is not resumed in the next
    // step.
    instance.setInitialEmissionPending(false);
    for (const GsInitialParticle& initial : m_initialParticles)
        for (int32_t i = 0; i < initial.count; ++i)
        {
            evaluateSpawnValues(d);
            GsParticleDef* const definition = initial.particle;
            // No room for one is no room for the rest either.
            if (!spawnParticle(instance, d, preAge, &definition, 1))
                return;
        }
}

// Spends the whole units in the accumulator, one choice per unit, and leaves the fraction for the
// next step. The units are first cut to the places left, which also bounds the loop.
void GsParticleEmitterDef::emitUnits(GsParticleEmitterInstance& instance, float d,
                                     float preAge) const
{
    const float limit = static_cast<float>(m_maxParticles);
    if (m_maxParticles > 0)
    {
        // With a limit of 10 and 7 live particles, at most 3 units are kept.
        const float live = static_cast<float>(instance.liveCount());
        // Above the limit (a choice spawns several per unit) the units run out unspent below.
        if (live < limit)
            instance.setAccumulator(std::min(instance.accumulator(), limit - live));
        else if (live == limit)
            instance.setAccumulator(0.0f);
    }
    // A unit spawns one particle at least, so units past the room the instance and the venue
    // have left could only be counted off one by one: they go at once (a rate of millions a
    // second costs no more than one that fills the room).
    // Logged only where the script's own "maxparticles" would have let a particle spawn.
    const float room = static_cast<float>(instance.spawnRoom());
    // A mere fraction over the room is no shortage: with room for 3, an accumulator of 3.5 is not
    // reported, but 4.0 is, being a whole unit too many.
    if (!(instance.accumulator() < room + 1.0f) &&
        (m_maxParticles <= 0 || instance.liveCount() < static_cast<uint32_t>(m_maxParticles)))
        instance.noteShortOfRoom();
    // Written as a negated comparison so that a NaN accumulator, which fails any comparison, is
    // also replaced by the room.
    if (!(instance.accumulator() <= room))
        instance.setAccumulator(room);
    while (instance.accumulator() >= 1.0f)
    {
        evaluateSpawnValues(d);
        // Paid before the checks below, so units that spawn nothing still bring the loop to its
        // end.
        instance.setAccumulator(instance.accumulator() - 1.0f);
        // Needed despite the cut above, since one unit can spawn several particles. With a limit
        // of 10, 8 live and a choice of 3, the first unit reaches 11 and the second is dropped
        // here.
        if (m_maxParticles > 0 && instance.liveCount() >= static_cast<uint32_t>(m_maxParticles))
            continue;
        // Walks the weights, subtracting those passed over. With weights 0.25 and 0.75 and r at
        // 0.6, the first is too small, r drops to 0.35 and the second is taken. If r exceeds the
        // sum of the weights, the unit is spent without a spawn.
        float r = m_particleChooser ? m_particleChooser->value() : randomUnit();
        for (const GsParticleChoice& choice : m_choices)
        {
            if (choice.weight >= r)
            {
                if (!spawnParticle(instance, d, preAge, choice.particles.data(),
                                   static_cast<uint32_t>(choice.particles.size())))
                    instance.setAccumulator(0.0f); // the room is gone for this step
                break;
            }
            r -= choice.weight;
        }
    }
}

bool GsParticleEmitterDef::spawnParticle(GsParticleEmitterInstance& instance, float t,
                                         float preAge, GsParticleDef* const* definitions,
                                         uint32_t count) const
{
    // Reported as success so that the caller keeps its remaining units; it also guarantees that
    // definitions[0] exists below.
    if (count == 0)
        return true;
    if (!instance.admit(count))
        return false;
    BcVector3 p = sampleDomain(instance, t);
    BcVector3 v = emissionDirection();
    // The first definition decides for the whole group whether place and direction stay in emitter
    // space. The matrix is read only after sampleDomain, which may have moved it to a new surface
    // point.
    if (!definitions[0]->attachToEmitter())
    {
        p.transform(instance.matrix());
        v.rotateBy(instance.matrix());
    }
    // At unit length, v.y is the cosine of the angle to the +y axis, which is what the next test
    // compares. A stored value of 0.5 lets through directions within 60 degrees of +y; 0 or less
    // switches the test off.
    v = v.normalised();
    if (m_restrictedEmitAngle > 0.0f && v.y < m_restrictedEmitAngle)
        return true;
    BcMatrix4 facing;
    facing.setIdentity();
    facing.setDirection(v);
    BcVector3 angles;
    facing.eulerAngles(angles);
    if (m_emitDistance)
        p += v * m_emitDistance->value();
    const BcVector3 velocity = m_emitVelocity ? v * m_emitVelocity->value()
                                              : BcVector3(0.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i < count; ++i)
    {
        GsParticle* particle = definitions[i]->createParticle();
        // Links the new particle into the neighbour chain that the instance's render follows. With
        // no last spawned particle, a new chain starts.
        GsParticle* older = instance.lastSpawned();
        particle->setOlderNeighbour(older);
        particle->setNewerNeighbour(nullptr);
        if (older)
            older->setNewerNeighbour(particle);
        // Set before start, so that if the particle is queued as dead while starting, queueDead
        // can clear the pointer again.
        instance.setLastSpawned(particle);
        particle->start(&instance, p, angles, velocity, t, preAge);
        instance.appendLive(particle);
    }
    return true;
}

BcVector3 GsParticleEmitterDef::sampleDomain(GsParticleEmitterInstance& instance, float t) const
{
    // Gives each spawned group its own surface point unless a surface delay holds the old one. A
    // bone emitter is left out, as emit has already placed it for this step.
    if ((instance.owner() && !instance.ownerBone()) || instance.ownerMesh())
        placeOnSurface(instance, t);
    // One extent serves for both axes when the other is missing. Extents are half sizes: x alone
    // at 3 gives a rectangle from -3 to 3 both ways.
    BcEvaluator* const xExtent = m_extents[0] ? m_extents[0].get() : m_extents[1].get();
    BcEvaluator* const yExtent = m_extents[1] ? m_extents[1].get() : m_extents[0].get();
    const float x = valueOf(xExtent);
    const float y = valueOf(yExtent);
    switch (m_domain)
    {
    case kRectangle:
    {
        if (!xExtent)
            break;
        const float py = randomRange(-y, y);
        const float px = randomRange(-x, x);
        return {px, py, 0.0f};
    }
    case kEllipse:
    {
        if (!xExtent)
            break;
        // A flat ellipse is a line along its other extent (stretching would divide by 0).
        if (x == 0.0f || y == 0.0f)
        {
            if (x == 0.0f && y == 0.0f)
                break;
            return x == 0.0f ? BcVector3(0.0f, randomRange(-y, y), 0.0f)
                             : BcVector3(randomRange(-x, x), 0.0f, 0.0f);
        }
        // Picks a point in the circle of the smaller extent, then stretches the longer axis. With
        // x 4 and y 2, r runs up to 2 and px is doubled, reaching 4.
        const float a = randomRange(0.0f, kTwoPi);
        const float r = randomRange(0.0f, std::min(x, y));
        float py = std::cos(a) * r;
        float px = std::sin(a) * r;
        if (y < x)
            px *= x / y;
        if (x < y)
            py *= y / x;
        return {px, py, 0.0f};
    }
    case kBox:
    {
        if (!m_extents[0] || !m_extents[1] || !m_extents[2])
            break;
        const float px = randomRange(-x, x);
        const float py = randomRange(-y, y);
        const float z = valueOf(m_extents[2].get());
        const float pz = randomRange(-z, z);
        return {px, py, pz};
    }
    default:
        break;
    }
    return {0.0f, 0.0f, 0.0f};
}

BcVector3 GsParticleEmitterDef::emissionDirection() const
{
    if (!m_coneAngle)
        return {0.0f, 0.0f, 1.0f};
    const float tilt = m_coneAngle->value() * kDegreesToRadians;
    // The tilt is the cone angle itself, so directions lie on the cone's surface, not inside it. A
    // cone angle of 90 with a turn of 0 gives (1, 0, 0).
    const float turn = (m_angle ? m_angle->value() : randomRange(0.0f, 360.0f)) * kDegreesToRadians;
    // +z tilted about y by the cone angle, then turned about z.
    const float s = std::sin(tilt);
    return {s * std::cos(turn), s * std::sin(turn), std::cos(tilt)};
}

void GsParticleEmitterDef::placeOnSurface(GsParticleEmitterInstance& instance, float t) const
{
    if (instance.owner() && instance.ownerBone())
    {
        instance.matrix() =
            instance.ownerBone()->worldMatrix().multiply(instance.owner()->transform());
        return;
    }
    if (instance.owner())
        placeOnModel(instance);
    else if (instance.ownerMesh())
        placeOnShape(instance);
    else
        return;
    // Must come after the placement above: the pickers choose a new point only while the delay is
    // 0, so starting it earlier would hold the old point.
    if (instance.surfaceDelay() == 0.0f && m_meshPosDelay)
    {
        m_meshPosDelay->evaluateIfChanged(t);
        instance.setSurfaceDelay(m_meshPosDelay->value());
    }
}

void GsParticleEmitterDef::placeOnModel(GsParticleEmitterInstance& instance) const
{
    GsBonedMeshInstance& model = *instance.owner();
    const RcSkinnedModel* skinned = model.mesh() ? model.mesh()->firstMipModel() : nullptr;
    // Here and at the other early returns the matrix keeps its previous value.
    if (!skinned || skinned->sections().parts.empty() ||
        skinned->sections().parts[0].sections.empty())
        return;
    const RcSkinnedModelSection& section = skinned->sections().parts[0].sections[0];
    if (!section.elements || section.lastTriangle < section.firstTriangle ||
        section.lastTriangle >= skinned->sections().triangleCount)
        return;
    // Both ends are included: triangles 4 to 9 make 6, with surfaceTriangle counting 0 to 5 from
    // the section's first.
    const uint32_t triangles = section.lastTriangle - section.firstTriangle + 1u;
    // The range test also replaces an index kept by a running delay that does not fit this
    // section.
    if (instance.surfaceDelay() == 0.0f || !m_meshPosDelay ||
        instance.surfaceTriangle() >= triangles)
        instance.setSurfaceTriangle(randomIntRange(0, triangles - 1));
    const RcElement& element = section.elements[section.firstTriangle + instance.surfaceTriangle()];
    BcVector3 p[3];
    BcVector3 n[3];
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t vertex = section.firstVertex + element.index[i];
        if (vertex >= skinned->vertexCount())
            return;
        skinned->vertexPosition(p[i], vertex, model.skeleton());
        skinned->vertexNormal(n[i], vertex, model.skeleton());
    }
    BcMatrix4 surface;
    pickSurfacePoint(instance, p, n, surface);
    instance.matrix() = surface.multiply(model.transform());
}

void GsParticleEmitterDef::placeOnShape(GsParticleEmitterInstance& instance) const
{
    const GsMeshCollisionShape& mesh = *instance.ownerMesh();
    const uint32_t triangles = static_cast<uint32_t>(mesh.triangles().size());
    if (triangles == 0)
        return;
    if (instance.surfaceDelay() == 0.0f || !m_meshPosDelay ||
        instance.surfaceTriangle() >= triangles)
        instance.setSurfaceTriangle(randomIntRange(0, triangles - 1));
    const GsWorldTriangle& triangle = mesh.triangles()[instance.surfaceTriangle()];
    BcVector3 p[3];
    BcVector3 n[3];
    for (int i = 0; i < 3; ++i)
    {
        p[i] = triangle.vertex(i);
        // All corners get the face normal, and since the weights sum to 1, the blend in
        // pickSurfacePoint gives that normal back.
        n[i] = triangle.facePlane().normal();
    }
    BcMatrix4 surface;
    pickSurfacePoint(instance, p, n, surface);
    instance.matrix() = surface.multiply(instance.ownerShapeMatrix());
}

void GsParticleEmitterDef::pickSurfacePoint(GsParticleEmitterInstance& instance,
                                            const BcVector3 p[3], const BcVector3 n[3],
                                            BcMatrix4& out) const
{
    if (instance.surfaceDelay() == 0.0f || !m_meshPosDelay)
    {
        float u = randomUnit();
        float v = randomUnit();
        // Folded back into the triangle.
        if (u + v > 1.0f)
        {
            // For example, 0.8 and 0.7 become 0.2 and 0.3, which leaves the third weight at 0.5
            // instead of -0.5.
            u = 1.0f - u;
            v = 1.0f - v;
        }
        instance.setSurfaceWeights(u, v);
    }
    const float u = instance.surfaceU();
    const float v = instance.surfaceV();
    const float w = 1.0f - u - v;
    const BcVector3 point = p[0] * u + p[1] * v + p[2] * w;
    const BcVector3 normal = n[0] * u + n[1] * v + n[2] * w;
    BcVector3 xAxis;
    BcVector3 yAxis;
    normal.perpendicularBasis(xAxis, yAxis);
    out.setIdentity();
    out.setXAxis(xAxis);
    out.setYAxis(yAxis);
    out.setZAxis(normal);
    out.setTranslation(point);
}

void GsParticleEmitterDef::resetElementFactories() const
{
    for (const GsParticleChoice& choice : m_choices)
        for (GsParticleDef* definition : choice.particles)
            definition->resetElementFactories();
}
