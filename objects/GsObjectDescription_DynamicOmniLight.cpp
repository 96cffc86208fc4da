/*
 * Makes an omni light from a record and keeps the pointer, so that postLoad can apply the start
 * state once creation is over. Its three colours share one layout in the record and are read by
 * one helper.
 */
#include "objects/GsObjectDescription_DynamicOmniLight.h"

#include "objects/DynamicOmniLight.h"
#include "render/RcColour.h"
#include "world/GsLevel.h"
#include "world/GsScriptValue.h"

#include <new>

GsObjectDescription_DynamicOmniLight::GsObjectDescription_DynamicOmniLight(int32_t zoneIndex,
                                                                           const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "DynamicOmniLight");
}

GsObjectDescription* GsObjectDescription_DynamicOmniLight::create(const uint8_t* record,
                                                                  int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_DynamicOmniLight(zoneIndex, record);
}

void GsObjectDescription_DynamicOmniLight::createInstance()
{
    // A colour takes 16 bytes: three components, then a multiplier. For offset 52 the components
    // are at 52, 56 and 60 and the scale at 64, so a component of 0.5 with a scale of 2 gives 1.0.
    // Nothing here clamps the result.
    const auto colour = [this](uint32_t offset)
    {
        const float scale = floatAt(offset + 12);
        return RcColour(floatAt(offset) * scale, floatAt(offset + 4) * scale,
                        floatAt(offset + 8) * scale, 1.0f);
    };
    m_light = new DynamicOmniLight(
        textAt(12), BcVector3(floatAt(20), floatAt(24), floatAt(28)), floatAt(100),
        static_cast<int32_t>(word(104)), colour(52), colour(68), colour(84),
        static_cast<int32_t>(word(44)), floatAt(108), floatAt(112), floatAt(116), floatAt(120),
        GsScriptValue(textAt(128)), static_cast<int32_t>(word(132)), textAt(48), m_zoneIndex);
}

void GsObjectDescription_DynamicOmniLight::postLoad()
{
    if (m_light)
        m_light->applyStartState();
}
