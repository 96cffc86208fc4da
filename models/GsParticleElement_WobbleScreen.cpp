/*
 * Turns a particle's speed into a screen wobble. Either start or onCollide triggers it, depending
 * on the factory's instant flag, and wobble scales the strengths by speed, fills a record and
 * hands it to the manager. The element itself stores nothing.
 */
#include "models/GsParticleElement_WobbleScreen.h"

#include "base/BcFrameClock.h"
#include "models/GsParticle.h"
#include "models/GsParticleElementFactory_WobbleScreen.h"
#include "scene/GsScreenWobble.h"
#include "scene/GsScreenWobbleManager.h"

namespace
{
// The wobble fades with the camera's distance from the particle, to nothing at this.
constexpr float kFadeDistance = 1000.0f;
// Strength fades along t^2 over the duration.
constexpr int32_t kFadeCurve = 1;
} // namespace

GsParticleElement_WobbleScreen::GsParticleElement_WobbleScreen(
    GsParticleElementFactory_WobbleScreen* factory)
    : GsParticleElement(factory)
{
}

void GsParticleElement_WobbleScreen::start(GsParticle& particle)
{
    GsParticleElement::start(particle);
    if (static_cast<GsParticleElementFactory_WobbleScreen*>(m_factory)->instant())
        wobble(particle);
}

bool GsParticleElement_WobbleScreen::onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                                               const BcVector3& normal)
{
    // The base reaction runs first, so wobble reads the velocity as that reaction leaves it.
    const bool deactivated = GsParticleElement::onCollide(particle, shape, normal);
    if (!static_cast<GsParticleElementFactory_WobbleScreen*>(m_factory)->instant())
        wobble(particle);
    return deactivated;
}

void GsParticleElement_WobbleScreen::wobble(const GsParticle& particle) const
{
    const auto& factory = *static_cast<GsParticleElementFactory_WobbleScreen*>(m_factory);
    const float speed = particle.velocity().length();
    if (speed < factory.minVelocity())
        return;
    const float range = factory.maxVelocity() - factory.minVelocity();
    float share = 1.0f;
    // With a minimum of 10 and a maximum of 30, a speed of 15 gives 0.25 and one of 40 gives 1.
    // The range test avoids dividing by zero when both limits are equal; the share is then 1.
    if (speed <= factory.maxVelocity() && range > 0.0f)
        share = (speed - factory.minVelocity()) / range;
    GsScreenWobble wobble;
    // Only the strengths scale with speed; frequencies and duration come straight from the
    // factory.
    wobble.startStrength = share * factory.startStrength();
    wobble.endStrength = share * factory.endStrength();
    wobble.currentStrength = wobble.startStrength;
    wobble.startFrequency = factory.startFrequency();
    wobble.endFrequency = factory.endFrequency();
    wobble.currentFrequency = wobble.startFrequency;
    wobble.startTime = static_cast<float>(BcFrameClock::instance()->gameTime());
    wobble.duration = factory.duration();
    wobble.curve = kFadeCurve;
    wobble.position = worldPoint(particle, particle.position());
    // Weighting by distance from the world position above starts at radius 0, so the fade begins
    // right at the particle.
    wobble.distanceWeighted = 1;
    wobble.innerRadius = 0.0f;
    wobble.outerRadius = kFadeDistance;
    GsScreenWobbleManager::instance()->addRecord(wobble);
}
