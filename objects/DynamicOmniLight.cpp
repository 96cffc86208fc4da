/*
 * Runs a point light whose radius and brightness move gradually between off and on. The
 * constructor turns the change times into rates per second and frameUpdate applies them over the
 * frame's time, so a switch message has only to set m_on. The current radius stays in m_light and
 * the fade in m_fadeLevel, so a switch in the middle of a change carries on from the values
 * reached. The light's bounds must match its position and radius when it enters the proximity set.
 */
#include "objects/DynamicOmniLight.h"

#include "base/BcFrameClock.h"
#include "base/BcMaths.h"
#include "base/BcVariant.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZone.h"

#include <algorithm>

namespace
{

// Amount per second that completes a change of `amount` in `seconds`; a time of 0 (or a
// negative one, which would run the change backwards) completes it in one frame.
float rateFor(float amount, float seconds)
{
    // A radius of 200 in 0.5 s gives 400 per second. In 0 s it gives 20,000,000 per second, about
    // 333,333 in a 1/60 s frame, which frameUpdate clamps to 200.
    return seconds > 0.0f ? amount / seconds : amount * DynamicOmniLight::kInstantRate;
}

} // namespace

DynamicOmniLight::DynamicOmniLight(const BcString& name, const BcVector3& position,
                                   float fullRadius, int32_t mode, const RcColour& lightColour,
                                   const RcColour& diffuseColour, const RcColour& ambientColour,
                                   int32_t kind, float growTime, float shrinkTime,
                                   float fadeInTime, float fadeOutTime,
                                   const GsScriptValue& brightness, int32_t on,
                                   const BcString& shaderName, int32_t zoneIndex)
    : GsZoneObject(name, &m_transform, zoneIndex, 1), m_shaderName(shaderName), m_kind(kind),
      m_mode(mode),
      m_growRate(rateFor(fullRadius, growTime)), m_shrinkRate(rateFor(fullRadius, shrinkTime)),
      m_fadeInRate(rateFor(1.0f, fadeInTime)), m_fadeOutRate(rateFor(1.0f, fadeOutTime)),
      m_on(on), m_fullRadius(fullRadius),
      // A radius-only light never fades, so it shines at full brightness throughout.
      m_fadeLevel(mode == kRadiusOnly ? 1.0f : 0.0f), m_brightness(brightness)
{
    m_light.position = position;
    m_transform.position = position;
    m_light.colour = lightColour;
    m_light.setDiffuseColour(diffuseColour);
    m_light.ambientColour = ambientColour;
    if (kind != 1)
        loadShader(shaderName);
    m_light.type = kind == 0 ? 3 : kind == 1 ? 1 : 2;
    m_light.updateBounds();
    if (GsZone* zone = currentZone())
        zone->addOmniLight(this);
    GsMessageTargetRegistry::instance()->remove(this);
}

DynamicOmniLight::~DynamicOmniLight()
{
    // The set holds a pointer to a member of this object, so it must drop it first. The
    // hasInstance tests let a light outlive either singleton.
    if (GsProximitySet::hasInstance())
        GsProximitySet::instance()->removeItem(&m_light);
    if (GsWorldObjectManager::hasInstance())
        GsWorldObjectManager::instance()->remove(this);
}

// The name serves twice: as the file to load, and, without drive and extension, as the shader's
// name inside the loaded group. So "torch" loads torch.shader and looks up the normalised "torch".
// An empty name or a null group leaves the light's shader as it was.
void DynamicOmniLight::loadShader(const BcString& shaderName)
{
    if (shaderName.length() == 0)
        return;
    BcString drive, directory, fileName, extension;
    shaderName.splitPath(drive, directory, fileName, extension);
    BcString file(shaderName);
    if (extension.length() == 0)
        file.append(".shader");
    BcString inner(directory);
    inner.append(fileName);
    RcShaderManager::normaliseShaderName(inner);
    RcShaderManager::instance()->find(file, m_shaderGroup);
    if (RcShaderGroup* group = m_shaderGroup.get())
        m_light.setShader(group->findShader(inner));
}

void DynamicOmniLight::applyStartState()
{
    // Mode 2 switched off starts at full radius with alpha 0; mode 1 switched off starts at radius
    // 0 with alpha 1. The alpha lasts until the first frameUpdate, which sets it from the fade
    // level.
    m_light.radius = (m_mode == kBrightnessOnly || m_on) ? m_fullRadius : 0.0f;
    m_light.colour.a = (m_mode == kRadiusOnly || m_on) ? 1.0f : 0.0f;
    m_light.updateBounds();
}

BcVariant DynamicOmniLight::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().on)
        return BcVariant(static_cast<float>(m_on));
    return GsWorldObject::getProperty(property, text);
}

void DynamicOmniLight::handleMessage()
{
    if (GsMessage* message = headMessageNamed("switch"))
    {
        // The fraction is dropped and any nonzero result means on: 0.9 switches off, -1 switches
        // on.
        m_on = truncateToInt(message->argumentText(0).number());
        finishMessage();
        return;
    }
    GsWorldObject::handleMessage();
}

void DynamicOmniLight::frameUpdate()
{
    const float dt = BcFrameClock::instance()->deltaSeconds();
    float radius = m_light.radius;
    if (m_on)
    {
        if (m_mode != kBrightnessOnly)
            radius = std::min(radius + m_growRate * dt, m_fullRadius);
        if (m_mode != kRadiusOnly)
            m_fadeLevel = std::min(m_fadeLevel + m_fadeInRate * dt, 1.0f);
    }
    else
    {
        if (m_mode != kBrightnessOnly)
            radius = std::max(radius - m_shrinkRate * dt, 0.0f);
        if (m_mode != kRadiusOnly)
            m_fadeLevel = std::max(m_fadeLevel - m_fadeOutRate * dt, 0.0f);
    }
    const BcVector3 where = position();
    m_light.position = where;
    m_transform.position = where;
    m_light.radius = radius;
    // A brightness value of 2 at fade level 0.5 gives 1, for the light and its colour alpha alike.
    const float brightness = m_brightness.value() * m_fadeLevel;
    m_light.brightness = brightness;
    m_light.colour.a = brightness;
    // The proximity set pairs by box: a light that moved or changed size enters again.
    GsProximitySet* set = GsProximitySet::instance();
    // A light outside the set, as in a hidden zone, must not be entered here; it only gets fresh
    // bounds.
    if (set->contains(&m_light))
    {
        set->removeItem(&m_light);
        m_light.updateBounds();
        set->addItem(&m_light);
    }
    else
        m_light.updateBounds();
}

void DynamicOmniLight::setZoneHidden(bool hidden)
{
    GsProximitySet* set = GsProximitySet::instance();
    GsWorldObjectManager* manager = GsWorldObjectManager::instance();
    if (hidden)
    {
        set->removeItem(&m_light);
        manager->remove(this);
        return;
    }
    // The bounds are refreshed before entry because the set pairs by them. Radius and fade resume
    // from where they stood when the zone was hidden.
    m_light.updateBounds();
    set->addItem(&m_light);
    manager->add(this);
}
