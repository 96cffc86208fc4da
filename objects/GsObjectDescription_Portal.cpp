/*
 * Makes a portal from its record through Portal's own factory, with no loading step before it and
 * no postLoad after it.
 */
#include "objects/GsObjectDescription_Portal.h"

#include "objects/Portal.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_Portal::GsObjectDescription_Portal(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Portal");
}

GsObjectDescription* GsObjectDescription_Portal::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Portal(zoneIndex, record);
}

void GsObjectDescription_Portal::createInstance()
{
    // The two vectors come from offsets 20 to 31 and 32 to 43; the result of create is not kept.
    Portal::create(textAt(12), m_zoneIndex, BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                   BcVector3(floatAt(32), floatAt(36), floatAt(40)), floatAt(48), floatAt(52),
                   textAt(56), word(60), word(64));
}
