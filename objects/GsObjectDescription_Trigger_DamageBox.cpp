/*
 * Makes a damage box from its record in one step, with no requests before it and no linking after
 * it.
 */
#include "objects/GsObjectDescription_Trigger_DamageBox.h"

#include "objects/Trigger_DamageBox.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_Trigger_DamageBox::GsObjectDescription_Trigger_DamageBox(int32_t zoneIndex,
                                                                             const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Trigger_DamageBox");
}

GsObjectDescription* GsObjectDescription_Trigger_DamageBox::create(const uint8_t* record,
                                                                   int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Trigger_DamageBox(zoneIndex, record);
}

void GsObjectDescription_Trigger_DamageBox::createInstance()
{
    // The second vector starts at 44, right after the usual block of fields. The name at 68 is
    // passed as an id, whereas the one at 12 is passed as text.
    new Trigger_DamageBox(textAt(12), BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                          BcVector3(floatAt(44), floatAt(48), floatAt(52)), floatAt(56),
                          static_cast<int32_t>(word(60)), word(64), nameIdAt(68), m_zoneIndex);
}
