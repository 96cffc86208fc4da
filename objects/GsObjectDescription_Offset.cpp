/*
 * Makes an Offset from its record in createInstance and ties it to its target in postLoad, which
 * needs the m_offset kept by the first step.
 */
#include "objects/GsObjectDescription_Offset.h"

#include "objects/Offset.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_Offset::GsObjectDescription_Offset(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Offset");
}

GsObjectDescription* GsObjectDescription_Offset::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Offset(zoneIndex, record);
}

void GsObjectDescription_Offset::createInstance()
{
    m_offset = new Offset(textAt(12));
}

void GsObjectDescription_Offset::postLoad()
{
    if (!m_offset)
        return;
    // The target may belong to a later record, so it is looked up here; without one the offset
    // stays unattached.
    GsWorldObject* target = worldObjectAt(44, "Offset");
    if (!target)
        return;
    m_offset->attachTo(BcVector3(floatAt(20), floatAt(24), floatAt(28)), target);
}
