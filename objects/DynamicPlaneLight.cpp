/*
 * Moves a light's radius towards full or zero at fixed rates, depending on an on flag that the
 * "switch" message sets. The constructor derives the rates and starts the radius at 0; frameUpdate
 * then steps it and, while it is above 0, copies the object's position to the light. Those steps
 * come through the world object manager's list, which setZoneHidden joins and leaves.
 */
#include "objects/DynamicPlaneLight.h"

#include "base/BcFrameClock.h"
#include "base/BcMaths.h"
#include "base/BcVariant.h"
#include "objects/DynamicOmniLight.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZone.h"

#include <algorithm>

namespace
{

// As the omni light: 0 or a negative time completes the change in one frame.
float radiusRate(float fullRadius, float seconds)
{
    return seconds > 0.0f ? fullRadius / seconds : fullRadius * DynamicOmniLight::kInstantRate;
}

} // namespace

DynamicPlaneLight::DynamicPlaneLight(const BcString& name, int32_t zoneIndex,
                                     const BcVector3& position, const RcColour& diffuseColour,
                                     const RcColour& ambientColour, float fullRadius,
                                     const std::array<float, 5>& planeValues, float growTime,
                                     float shrinkTime, const BcVector3& planeVector, int32_t on)
    : GsZoneObject(name, &m_transform, zoneIndex, 1),
      m_growRate(radiusRate(fullRadius, growTime)),
      m_shrinkRate(radiusRate(fullRadius, shrinkTime)), m_on(on), m_fullRadius(fullRadius),
      m_planeValues(planeValues), m_diffuseColour(diffuseColour), m_ambientColour(ambientColour),
      m_planeVector(planeVector)
{
    m_transform.position = position;
    m_light.setDiffuseColour(diffuseColour);
    m_light.ambientColour = ambientColour;
    // Even a light created switched on starts from 0 and grows over its grow time. Its light
    // position is first written by frameUpdate.
    m_light.radius = 0.0f;
    if (GsZone* zone = currentZone())
        zone->addPlaneLight(this);
    GsMessageTargetRegistry::instance()->remove(this);
}

DynamicPlaneLight::~DynamicPlaneLight()
{
    if (GsWorldObjectManager::hasInstance())
        GsWorldObjectManager::instance()->remove(this);
}

BcVariant DynamicPlaneLight::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().on)
        return BcVariant(static_cast<float>(m_on));
    return GsWorldObject::getProperty(property, text);
}

void DynamicPlaneLight::handleMessage()
{
    if (GsMessage* message = headMessageNamed("switch"))
    {
        // Any nonzero integer part means on, so 0.5 counts as off.
        m_on = truncateToInt(message->argumentText(0).number());
        finishMessage();
        return;
    }
    GsWorldObject::handleMessage();
}

void DynamicPlaneLight::frameUpdate()
{
    const float dt = BcFrameClock::instance()->deltaSeconds();
    if (m_on)
        m_light.radius = std::min(m_light.radius + m_growRate * dt, m_fullRadius);
    else
        m_light.radius = std::max(m_light.radius - m_shrinkRate * dt, 0.0f);
    // The exact comparison works because the clamp above yields precisely 0. A dark light skips
    // following its object and catches up in the same frame in which its radius leaves 0.
    if (m_light.radius == 0.0f)
        return;
    const BcVector3 where = position();
    m_transform.position = where;
    m_light.position = where;
}

void DynamicPlaneLight::setZoneHidden(bool hidden)
{
    // Off the list, the radius stays as it is, so a light hidden halfway through growing continues
    // from there when shown.
    if (hidden)
        GsWorldObjectManager::instance()->remove(this);
    else
        GsWorldObjectManager::instance()->add(this);
}
