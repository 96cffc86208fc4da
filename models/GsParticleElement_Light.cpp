/*
 * Keeps a dynamic light in step with its particle. start loads the values and puts the light in
 * the proximity set, update moves and recolours it and files it again, and reset or destruction
 * takes it out. The set holds a pointer to the light inside this element, so the light must leave
 * before the element goes away.
 */
#include "models/GsParticleElement_Light.h"

#include "base/BcMaths.h"
#include "models/GsParticle.h"
#include "scene/GsBitmap.h"
#include "world/GsProximitySet.h"

using Light = GsParticleElementFactory_Light;

GsParticleElement_Light::GsParticleElement_Light(GsParticleElementFactory_Light* factory)
    : GsParticleElement(factory)
{
    if (GsBitmap* bitmap = factory->bitmap())
        m_light.setShader(bitmap->currentShader());
}

GsParticleElement_Light::~GsParticleElement_Light()
{
    leaveProximitySet();
}

GsParticleElementFactory_Light& GsParticleElement_Light::kind() const
{
    return *static_cast<GsParticleElementFactory_Light*>(m_factory);
}

void GsParticleElement_Light::start(GsParticle& particle)
{
    GsParticleElement::start(particle);
    m_light.position = particle.position();
    for (uint32_t i = 0; i < Light::kValueCount; ++i)
    {
        // Radius and intensity start from 1 and the colour channels from 0.
        const bool full = i == Light::kRadius || i == Light::kIntensity;
        kind().value(i).start(particle, m_values[i], full ? 1.0f : 0.0f);
    }
    m_light.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    // The bounds come before addItem because the set sorts its members by their boxes.
    m_light.updateBounds();
    GsProximitySet::instance()->addItem(&m_light);
}

void GsParticleElement_Light::reset(GsParticle& particle)
{
    GsParticleElement::reset(particle);
    leaveProximitySet();
}

void GsParticleElement_Light::leaveProximitySet()
{
    // At shutdown the set may be gone before the last element, so it is looked up only while it
    // exists.
    if (GsProximitySet::hasInstance())
        GsProximitySet::instance()->removeItem(&m_light);
}

RcColour GsParticleElement_Light::colour(uint32_t first) const
{
    // Reads three neighbouring slots, so red, green and blue must stay consecutive in the
    // factory's value order. Slots of 1.4, 0.5 and -0.2 give 1, 0.5 and 0.
    return {clamp(m_values[first].value, 0.0f, 1.0f), clamp(m_values[first + 1].value, 0.0f, 1.0f),
            clamp(m_values[first + 2].value, 0.0f, 1.0f), 1.0f};
}

void GsParticleElement_Light::update(GsParticle& particle)
{
    m_light.position = worldPoint(particle, particle.position());
    for (uint32_t i : {Light::kRadius, Light::kIntensity})
        kind().value(i).update(particle, m_values[i]);
    m_light.setRadius(m_values[Light::kRadius].value);
    m_light.setIntensity(m_values[Light::kIntensity].value);
    for (uint32_t i = Light::kVertexRed; i <= Light::kVertexBlue; ++i)
        kind().value(i).update(particle, m_values[i]);
    m_light.setDiffuseColour(colour(Light::kVertexRed));
    for (uint32_t i = Light::kAmbientRed; i <= Light::kAmbientBlue; ++i)
        kind().value(i).update(particle, m_values[i]);
    m_light.ambientColour = colour(Light::kAmbientRed);
    bool shaderColour = false;
    // One channel with an evaluator is enough to take all three from the values. With none, the
    // light keeps the white that start gave it.
    for (uint32_t i = Light::kShaderRed; i <= Light::kShaderBlue; ++i)
        shaderColour = shaderColour || kind().value(i).evaluator();
    if (shaderColour)
    {
        for (uint32_t i = Light::kShaderRed; i <= Light::kShaderBlue; ++i)
            kind().value(i).update(particle, m_values[i]);
        m_light.colour = colour(Light::kShaderRed);
    }
    m_light.setIntensity(drawnAlpha(particle, m_values[Light::kIntensity].value));

    // The set sorts members by their boxes: a moved light goes in again at its new place.
    m_light.updateBounds();
    GsProximitySet* set = GsProximitySet::instance();
    // A light that has already left the set is not put back by a late update.
    if (set->contains(&m_light))
    {
        set->removeItem(&m_light);
        set->addItem(&m_light);
    }
}
