/*
 * Turns a particle's hit into a decal on the shape it struck. onCollide lets the base class react,
 * rejects hits that can't leave a mark, samples the factory's evaluators once at the current game
 * time, and has the shape build the decal from a temporary projector. The element keeps no state
 * of its own between hits.
 */
#include "models/GsParticleElement_ImpactMark.h"

#include "base/BcFrameClock.h"
#include "models/GsParticle.h"
#include "models/GsParticleElementFactory_ImpactMark.h"
#include "objects/GsObjectCollisionShape.h"
#include "scene/GsBitmap.h"
#include "scene/GsDecal.h"
#include "scene/GsDecalProjector.h"
#include "scene/GsTimedDecal.h"

namespace
{

// Half the edge of the box the projector reaches into.
constexpr float kProjectorReach = 50.0f;
// Seconds over which a mark fades once its lifetime is over.
constexpr float kFadeTime = 1.0f;

// A missing evaluator means the script gave no value, so the fallback stands: radius, lifetime and
// alpha become 1 and rotation 0.
float valueAt(BcEvaluator* evaluator, float timeMs, float fallback)
{
    if (!evaluator)
        return fallback;
    evaluator->evaluate(timeMs);
    return evaluator->value();
}

} // namespace

GsParticleElement_ImpactMark::GsParticleElement_ImpactMark(
    GsParticleElementFactory_ImpactMark* factory)
    : GsParticleElement(factory)
{
}

bool GsParticleElement_ImpactMark::onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                                             const BcVector3& normal)
{
    const bool deactivated = GsParticleElement::onCollide(particle, shape, normal);
    const auto& factory = *static_cast<GsParticleElementFactory_ImpactMark*>(m_factory);
    // These tests come before addDecal, so a rejected hit adds nothing to the shape. A speed
    // exactly at the minimum still leaves a mark.
    if (!shape || particle.velocity().length() < factory.minVelocity() || !factory.bitmap())
        return deactivated;
    const BcFrameClock* clock = BcFrameClock::instance();
    const float now = static_cast<float>(clock->gameTimeMs());
    const float radius = valueAt(factory.radius(), now, 1.0f);
    const float lifetime = valueAt(factory.lifetime(), now, 1.0f);
    const float alpha = valueAt(factory.alpha(), now, 1.0f);
    const float rotation = valueAt(factory.rotation(), now, 0.0f);

    RcShader* shader = factory.bitmap()->currentShader();
    GsDecalProjector projector;
    projector.setShader(shader);
    projector.radius = radius;
    projector.box = BcBox({-kProjectorReach, -kProjectorReach, -kProjectorReach},
                          {kProjectorReach, kProjectorReach, kProjectorReach});
    projector.centre = worldPoint(particle, particle.position());

    // The shape owns the record, and this reference is filled in place. The shader and blend mode
    // are set before buildDecal receives the decal.
    GsTimedDecal& mark = shape->addDecal();
    mark.decal().setShader(shader);
    mark.decal().blendMode = GsDecal::kPremultiplied;
    mark.setActive(1);
    mark.startTime = static_cast<float>(clock->gameTime());
    mark.lifetime = lifetime;
    mark.alpha = alpha;
    mark.fadeTime = kFadeTime;
    shape->buildDecal(projector, mark.decal(), normal, alpha, rotation);
    return deactivated;
}
