/*
 * Turns a record into a GsCameraPoint and passes it to the shared StaticCamera, so no object is
 * made per record. Angles in degrees and inverted flags are converted on the way.
 */
#include "objects/GsObjectDescription_StaticCamera.h"

#include "objects/GsCameraPoint.h"
#include "objects/StaticCamera.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_StaticCamera::GsObjectDescription_StaticCamera(int32_t zoneIndex,
                                                                   const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "StaticCamera");
}

GsObjectDescription* GsObjectDescription_StaticCamera::create(const uint8_t* record,
                                                              int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_StaticCamera(zoneIndex, record);
}

void GsObjectDescription_StaticCamera::createInstance()
{
    constexpr float kRadiansPerDegree = 0.017453292f;
    GsCameraPoint point;
    // The record's flag is inverted: a word of 0 makes the point active, and any other value makes
    // it inactive.
    point.active = word(44) == 0 ? 1 : 0;
    point.name = nameIdAt(12);
    point.zoneIndex = m_zoneIndex;
    point.position = BcVector3(floatAt(20), floatAt(24), floatAt(28));
    point.rotation = BcVector3(floatAt(32), floatAt(36), floatAt(40));
    point.priority = word(48);
    // A field of view of 90 degrees becomes about 1.5708 radians. The roll is converted too, while
    // the rotation above is taken as stored.
    point.fieldOfView = floatAt(56) * kRadiansPerDegree;
    point.range = floatAt(52);
    point.roll = floatAt(60) * kRadiansPerDegree;
    // Inverted like active, as are the two flags below.
    point.turnToTarget = word(64) == 0 ? 1 : 0;
    point.needsLineOfSight = word(68) == 0 ? 1 : 0;
    point.keepTargetSize = word(72) == 0 ? 1 : 0;
    point.referenceDistance = floatAt(76);
    StaticCamera::instance()->setPoints(point);
}
