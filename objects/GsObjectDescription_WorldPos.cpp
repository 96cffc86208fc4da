/*
 * Makes a WorldPos from a record that holds little more than a name and two vectors.
 */
#include "objects/GsObjectDescription_WorldPos.h"

#include "objects/WorldPos.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_WorldPos::GsObjectDescription_WorldPos(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "WorldPos");
}

GsObjectDescription* GsObjectDescription_WorldPos::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_WorldPos(zoneIndex, record);
}

void GsObjectDescription_WorldPos::createInstance()
{
    // The vectors fill offsets 20 to 31 and 32 to 43, which brings the record to its 44 bytes.
    new WorldPos(textAt(12), BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                 BcVector3(floatAt(32), floatAt(36), floatAt(40)));
}
