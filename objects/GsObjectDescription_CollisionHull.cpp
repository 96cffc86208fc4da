/*
 * Ties a zone's collision brush to the Brush that bears the record's name. It shares
 * brushForRecord with the Brush records, so a hull and a visible brush of the same name end up on
 * one object, whichever record comes first.
 */
#include "objects/GsObjectDescription_CollisionHull.h"

#include "objects/Brush.h"
#include "objects/GsObjectCollisionShape.h"
#include "objects/GsObjectDescription_Brush.h"
#include "scene/GsBrushCollisionTypes.h"
#include "world/GsLevel.h"
#include "world/GsZone.h"

#include <new>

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
    // This may make the Brush from this record, so the name, position and rotation must sit at the
    // same offsets as in a Brush record: 12, 20 and 32.
    m_brush = GsObjectDescription_Brush::brushForRecord(*this);
    GsLevel* level = GsLevel::current();
    GsZone* zone = level->zoneAt(m_zoneIndex);
    GsObjectCollisionShape* shape = zone ? zone->collisionBrush(word(60)) : nullptr;
    if (!shape)
    {
        // The Brush found or made above stays; it just gets no collision shape from this record.
        reportSkipped(
            "CollisionHull",
            BcString().format("zone %d has no collision brush %u", m_zoneIndex, word(60)).c_str());
        return;
    }
    // A type name missing from the table gives every flag, so every query finds the hull.
    const char* typeName = level->levelString(word(56));
    shape->attachToObject(GsBrushCollisionTypes::instance()->flagsFor(typeName ? typeName : ""),
                          m_brush);
}
