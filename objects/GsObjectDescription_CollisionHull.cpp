#include "objects/GsObjectDescription_CollisionHull.h"

#include "objects/Brush.h"
#include "objects/GsObjectCollisionShape.h"
#include "objects/GsObjectDescription_Brush.h"
#include "world/GsLevel.h"
#include "world/GsZone.h"

#include <new>

namespace
{
// The collision types are not known here yet: every name is unlisted, which means every flag.
constexpr uint32_t kUnlistedCollisionType = 0xFFFFFFFFu;
} // namespace

GsObjectDescription_CollisionHull::GsObjectDescription_CollisionHull(int32_t zoneIndex,
                                                                     const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "CollisionHull");
}

GsObjectDescription* GsObjectDescription_CollisionHull::create(const uint8_t* record,
                                                               int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_CollisionHull(zoneIndex, record);
}

void GsObjectDescription_CollisionHull::createInstance()
{
    m_brush = GsObjectDescription_Brush::brushForRecord(*this);
    GsZone* zone = GsLevel::current()->zoneAt(m_zoneIndex);
    GsObjectCollisionShape* shape = zone ? zone->collisionBrush(word(60)) : nullptr;
    if (shape)
        shape->attachToObject(kUnlistedCollisionType, m_brush);
}
