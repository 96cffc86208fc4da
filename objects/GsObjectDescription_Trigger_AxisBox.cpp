/*
 * Makes an axis box trigger from its record in one step; the constructor only checks the version,
 * and nothing waits for other objects.
 */
#include "objects/GsObjectDescription_Trigger_AxisBox.h"

#include "objects/Trigger_AxisBox.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_Trigger_AxisBox::GsObjectDescription_Trigger_AxisBox(int32_t zoneIndex,
                                                                         const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Trigger_AxisBox");
}

GsObjectDescription* GsObjectDescription_Trigger_AxisBox::create(const uint8_t* record,
                                                                 int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Trigger_AxisBox(zoneIndex, record);
}

void GsObjectDescription_Trigger_AxisBox::createInstance()
{
    // The word at 64 is passed before the one at 60, so the arguments do not follow record order;
    // keep this when adding fields.
    new Trigger_AxisBox(textAt(12), BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                        BcVector3(floatAt(48), floatAt(52), floatAt(56)), word(44), word(64),
                        word(60), m_zoneIndex);
}
