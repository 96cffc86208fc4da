/*
 * Draws a particle as one textured quad. start and update maintain alpha, scale and spin rate;
 * render builds the spun world matrix, splits it into position and angles, and passes these to
 * either the world-oriented or the camera-facing billboard.
 */
#include "models/GsParticleElement_Sprite.h"

#include "base/BcMatrix4.h"
#include "models/GsParticle.h"
#include "models/GsParticleElementFactory_Sprite.h"
#include "models/GsParticleEmitterInstance.h"
#include "scene/GsAxialBillboard.h"
#include "scene/GsBillboard.h"

namespace
{
constexpr float kRadiansPerDegree = 0.017453292f;
}

GsParticleElement_Sprite::GsParticleElement_Sprite(GsParticleElementFactory_Sprite* factory)
    : GsParticleElement(factory)
{
}

GsParticleElementFactory_Sprite& GsParticleElement_Sprite::kind() const
{
    return *static_cast<GsParticleElementFactory_Sprite*>(m_factory);
}

void GsParticleElement_Sprite::start(GsParticle& particle)
{
    GsParticleElement::start(particle);
    kind().alpha().start(particle, m_alpha, 1.0f);
    kind().scale().start(particle, m_scale, 1.0f);
    kind().spinRate().start(particle, m_spinRate, 0.0f);
}

void GsParticleElement_Sprite::update(GsParticle& particle)
{
    kind().alpha().update(particle, m_alpha);
    kind().scale().update(particle, m_scale);
    kind().spinRate().update(particle, m_spinRate);
}

BcMatrix4 GsParticleElement_Sprite::spunMatrix(const GsParticle& particle, float spinRate)
{
    BcMatrix4 matrix = particle.matrix();
    if (spinRate != 0.0f)
    {
        BcMatrix4 spin;
        // The angle is recomputed from the whole age, not accumulated. At age 2 a rate of 90 gives
        // 180 degrees; if the rate has dropped to 45 by then, the angle is 90.
        spin.setRotationZ(spinRate * kRadiansPerDegree * particle.age());
        // The spin goes in front of the particle's matrix, so the quad turns about its own z axis
        // and its position stays put.
        matrix = spin.multiply(matrix);
    }
    if (particle.attached() && particle.emitter())
        matrix = matrix.multiply(particle.emitter()->matrix());
    return matrix;
}

void GsParticleElement_Sprite::render(GsParticle& particle)
{
    const BcMatrix4 matrix = spunMatrix(particle, m_spinRate.value);
    BcVector3 position;
    matrix.translation(position);
    BcVector3 angles;
    matrix.eulerAngles(angles);
    const BcVector2 size(m_scale.value, m_scale.value);
    const float alpha = drawnAlpha(particle, m_alpha.value);
    if (kind().worldSprite())
    {
        // The settings live in the factory and are shared by its sprites, so alpha is written
        // before every draw.
        GsSpriteSettings& settings = kind().worldSettings();
        settings.setAlpha(alpha);
        GsAxialBillboard::draw(settings, position, size, angles);
        return;
    }
    GsSpriteSettings& settings = kind().spriteSettings();
    settings.setAlpha(alpha);
    // A camera-facing quad has only its roll left to choose, so the x and y angles are dropped.
    GsBillboard::draw(settings, position, size, angles.z);
}
