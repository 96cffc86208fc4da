/*
 * Makes a PlayerStub straight from the record's fields; the constructor only checks the version,
 * and nothing is requested ahead.
 */
#include "objects/GsObjectDescription_PlayerStub.h"

#include "objects/PlayerStub.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_PlayerStub::GsObjectDescription_PlayerStub(int32_t zoneIndex,
                                                               const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "PlayerStub");
}

GsObjectDescription* GsObjectDescription_PlayerStub::create(const uint8_t* record,
                                                            int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_PlayerStub(zoneIndex, record);
}

void GsObjectDescription_PlayerStub::createInstance()
{
    // Offsets 20, 24 and 28 go in as separate floats, not as a vector. The new object's pointer is
    // not kept here.
    new PlayerStub(textAt(12), floatAt(36), static_cast<int32_t>(word(44)), floatAt(20),
                   floatAt(24), floatAt(28), m_zoneIndex);
}
