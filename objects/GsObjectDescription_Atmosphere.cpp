/*
 * Copies the fields of one record into Atmosphere::Values and makes the zone's object from them.
 * The constructor only has the record's version checked; it requests nothing and draws on no
 * budget. createInstance() therefore waits for no loaded resource.
 */
#include "objects/GsObjectDescription_Atmosphere.h"

#include "objects/Atmosphere.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_Atmosphere::GsObjectDescription_Atmosphere(int32_t zoneIndex,
                                                               const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Atmosphere");
}

GsObjectDescription* GsObjectDescription_Atmosphere::create(const uint8_t* record,
                                                            int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Atmosphere(zoneIndex, record);
}

void GsObjectDescription_Atmosphere::createInstance()
{
    Atmosphere::Values values;
    values.firstDistance = floatAt(44);
    values.secondDistance = floatAt(48);
    values.fourthFactor = floatAt(52);
    values.thirdFactor = floatAt(56);
    // The record holds three floats per colour, so alpha is fixed at 1. Offset 60 is passed over
    // here because it holds the text given to the constructor below.
    values.firstColour = {floatAt(64), floatAt(68), floatAt(72), 1.0f};
    values.secondColour = {floatAt(76), floatAt(80), floatAt(84), 1.0f};
    values.flag = static_cast<int32_t>(word(88));
    values.count = word(92);
    values.scrollSpeed = floatAt(96);
    values.spareFactor = floatAt(100);
    values.lastFactor = floatAt(104);
    values.on = static_cast<int32_t>(word(108));
    new Atmosphere(textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                   values, textAt(60));
}
