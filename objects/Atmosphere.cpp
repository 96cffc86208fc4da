/*
 * Copies a record's numbers into a GsAtmosphere, finds its shader and enters the object in its
 * zone's list. After that m_on links the two entry points: a "switch" message sets it, and
 * postUpdate refreshes the settings only while it is non-zero.
 */
#include "objects/Atmosphere.h"

#include "base/BcMaths.h"
#include "base/BcVariant.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "world/GsLevel.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"

#include <cstdint>

namespace
{

// The record's float cut to the 16-bit setting: a value beyond the word's range stands at its
// nearest end, and NaN at 0, rather than converting out of range.
int16_t spareFactorWord(float value)
{
    // NaN is the one value unequal to itself. It has to be caught first, as it would fail both
    // range tests below and reach the cast.
    if (!(value == value))
        return 0;
    if (value >= 32767.0f)
        return 32767;
    if (value <= -32768.0f)
        return -32768;
    // The fraction is dropped towards zero: 12.9 gives 12 and -12.9 gives -12.
    return static_cast<int16_t>(value);
}

} // namespace

Atmosphere::Atmosphere(const BcString& name, int32_t zoneIndex, const BcVector3& position,
                       const Values& values, const BcString& shaderName)
    : GsWorldObject(name, &m_transform), m_shaderName(shaderName), m_on(values.on)
{
    m_transform.position = position;
    m_settings.position = position;
    m_settings.setting1 = position.y;
    m_settings.setting2 = values.firstDistance;
    m_settings.setting3 = values.secondDistance;
    // The record holds the fourth factor before the third, so check the names, not the order, when
    // editing these two lines.
    m_settings.setting5 = values.fourthFactor;
    m_settings.setting4 = values.thirdFactor;
    m_settings.firstColour = values.firstColour;
    m_settings.secondColour = values.secondColour;
    // The sense is inverted: 0 in the record becomes 1 here, and any other value becomes 0.
    m_settings.flag = values.flag == 0 ? 1 : 0;
    m_settings.count = values.count;
    m_settings.phaseRate = values.scrollSpeed;
    m_settings.setting6 = spareFactorWord(values.spareFactor);
    m_settings.setting7 = values.lastFactor;
    if (shaderName.length() != 0)
    {
        BcString drive, directory, fileName, extension;
        shaderName.splitPath(drive, directory, fileName, extension);
        // The extension goes on a copy, because the shader inside the file is looked up by the
        // name as given: "haze" opens "haze.shader" but looks for "haze".
        BcString file(shaderName);
        if (extension.length() == 0)
            file.append(".shader");
        RcShaderManager::instance()->find(file, m_shaderGroup);
        if (RcShaderGroup* group = m_shaderGroup.get())
        {
            BcString inner(shaderName);
            RcShaderManager::normaliseShaderName(inner);
            m_settings.setShader(group->findShader(inner));
        }
    }
    GsLevel* level = GsLevel::current();
    // An index outside the level's zones, such as -1, leaves the object in no zone's list.
    if (level && zoneIndex >= 0 && zoneIndex < level->zoneCount())
        level->zoneAt(zoneIndex)->addAtmosphere(this);
}

BcVariant Atmosphere::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().on)
        return BcVariant(static_cast<float>(m_on));
    return GsMessageTarget::getProperty(property, text);
}

void Atmosphere::handleMessage()
{
    if (GsMessage* message = headMessageNamed("switch"))
    {
        // Any non-zero result counts as on, 2 or -1 included, since postUpdate only tests for
        // zero.
        m_on = truncateToInt(message->argumentText(0).number());
        finishMessage();
        return;
    }
    GsMessageTarget::handleMessage();
}

void Atmosphere::postUpdate()
{
    if (!m_on)
        return;
    // Only the height is read again; m_settings.position keeps the value from the constructor.
    m_settings.setting1 = m_transform.position.y;
    m_settings.advancePhase();
}
