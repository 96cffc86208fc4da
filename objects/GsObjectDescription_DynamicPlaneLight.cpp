/*
 * Makes a plane light from one record in a single step: createInstance reads the values and builds
 * the light, and the description keeps no pointer to it.
 */
#include "objects/GsObjectDescription_DynamicPlaneLight.h"

#include "objects/DynamicPlaneLight.h"
#include "render/RcColour.h"

#include "world/GsLevel.h"
#include <array>

#include <new>

GsObjectDescription_DynamicPlaneLight::GsObjectDescription_DynamicPlaneLight(int32_t zoneIndex,
                                                                             const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "DynamicPlaneLight");
}

GsObjectDescription* GsObjectDescription_DynamicPlaneLight::create(const uint8_t* record,
                                                                   int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_DynamicPlaneLight(zoneIndex, record);
}

void GsObjectDescription_DynamicPlaneLight::createInstance()
{
    // Only the diffuse colour is multiplied by this scale; the ambient colour is used as stored. A
    // diffuse component of 0.5 with a scale of 3 becomes 1.5, as nothing here clamps it.
    const float scale = floatAt(72);
    const RcColour diffuse(floatAt(48) * scale, floatAt(52) * scale, floatAt(56) * scale, 1.0f);
    const RcColour ambient(floatAt(60), floatAt(64), floatAt(68), 1.0f);
    // These five floats are passed on in record order, unscaled.
    const std::array<float, 5> planeValues = {floatAt(80), floatAt(84), floatAt(88), floatAt(92),
                                              floatAt(96)};
    new DynamicPlaneLight(textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                          diffuse, ambient, floatAt(44), planeValues, floatAt(100), floatAt(104),
                          BcVector3(floatAt(108), floatAt(112), floatAt(116)),
                          static_cast<int32_t>(word(120)));
}
