/*
 * Accepts a record that has no effect on the level: the constructor still checks its version and
 * create still yields a description, but createInstance is empty, so no object comes of it.
 */
#include "objects/GsObjectDescription_BoxMoveTest.h"

#include "world/GsLevel.h"

#include <new>

GsObjectDescription_BoxMoveTest::GsObjectDescription_BoxMoveTest(int32_t zoneIndex,
                                                                 const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "BoxMoveTest");
}

GsObjectDescription* GsObjectDescription_BoxMoveTest::create(const uint8_t* record,
                                                             int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_BoxMoveTest(zoneIndex, record);
}

void GsObjectDescription_BoxMoveTest::createInstance() {}
