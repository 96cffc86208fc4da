/*
 * Ties a child emitter instance to the life of one particle. start restarts the child and loads
 * its values, update places it and hands it rate and alpha before advancing it, and render draws
 * it. In collision-triggered mode update leaves placement and rate alone: onCollide sets both, and
 * the child's next update uses them up.
 */
#include "models/GsParticleElement_EmitParticle.h"

#include "models/GsParticle.h"
#include "models/GsParticleElementFactory_EmitParticle.h"
#include "models/GsParticleEmitterInstance.h"

namespace
{

// z along `direction` (unit length), x and y its perpendicular basis.
void setAxes(BcMatrix4& matrix, const BcVector3& direction)
{
    BcVector3 x;
    BcVector3 y;
    direction.perpendicularBasis(x, y);
    matrix.setXAxis(x);
    matrix.setYAxis(y);
    matrix.setZAxis(direction);
}

} // namespace

GsParticleElement_EmitParticle::GsParticleElement_EmitParticle(
    GsParticleElementFactory_EmitParticle* factory)
    : GsParticleElement(factory)
{
    if (factory->emitter())
        m_child = std::make_unique<GsParticleEmitterInstance>(factory->emitter());
}

GsParticleElement_EmitParticle::~GsParticleElement_EmitParticle() = default;

GsParticleElementFactory_EmitParticle& GsParticleElement_EmitParticle::kind() const
{
    // The cast holds because the constructor accepts no other factory type.
    return *static_cast<GsParticleElementFactory_EmitParticle*>(m_factory);
}

void GsParticleElement_EmitParticle::start(GsParticle& particle)
{
    GsParticleElement::start(particle);
    if (!m_child)
        return;
    m_child->restart();
    kind().emitRate().start(particle, m_emitRate, 1.0f);
    kind().alpha().start(particle, m_alpha, 1.0f);
    if (kind().triggerOnCollision())
        m_child->setEmitRateRamp(0.0f, 0.0f, 0.0f);
}

void GsParticleElement_EmitParticle::placeChild(const GsParticle& particle)
{
    BcMatrix4& matrix = m_child->matrix();
    const GsParticleEmitterInstance* parent = particle.emitter();
    const bool attached = particle.attached() && parent;
    if (attached)
        matrix = parent->matrix();
    matrix.setTranslation(worldPoint(particle, particle.position()));
    BcVector3 direction = particle.velocity();
    // A still particle has no direction to normalise. An attached child then keeps the parent axes
    // copied above, an unattached one the axes of its last placement.
    if (direction == BcVector3(0.0f, 0.0f, 0.0f))
        return;
    // An attached particle moves in its emitter's space, so its velocity is turned into world
    // space before it becomes the z axis.
    if (attached)
        direction.rotateBy(parent->matrix());
    setAxes(matrix, direction.normalised());
}

void GsParticleElement_EmitParticle::update(GsParticle& particle)
{
    if (!m_child)
        return;
    const bool triggered = kind().triggerOnCollision();
    if (!triggered)
    {
        placeChild(particle);
        kind().emitRate().update(particle, m_emitRate);
        m_child->setEmitRateRamp(m_emitRate.value, m_emitRate.value, 0.0f);
    }
    kind().alpha().update(particle, m_alpha);
    m_child->setAlphaRamp(m_alpha.value, m_alpha.value, 0.0f);
    m_child->update();
    // A collision's rate lasts one update.
    if (triggered)
        m_child->setEmitRateRamp(0.0f, 0.0f, 0.0f);
}

void GsParticleElement_EmitParticle::render(GsParticle&)
{
    if (m_child)
        m_child->render();
}

bool GsParticleElement_EmitParticle::onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                                               const BcVector3& normal)
{
    // The base reaction runs for every hit, and its result is returned whether or not the child
    // fires.
    const bool deactivated = GsParticleElement::onCollide(particle, shape, normal);
    if (!m_child || !kind().triggerOnCollision() ||
        particle.velocity().length() < kind().minVelocity())
        return deactivated;
    // This rate waits for the child's next update, so a second hit before then moves the burst
    // instead of adding another.
    m_child->setEmitRateRamp(1.0f, 1.0f, 0.0f);
    BcMatrix4& matrix = m_child->matrix();
    matrix.setTranslation(particle.position());
    setAxes(matrix, normal);
    return deactivated;
}
