/*
 * Joins a zone's render brush to a named Brush that several records can share. The constructor
 * requests the bitmap, createInstance finds or makes the Brush and attaches the render brush with
 * that bitmap, and postLoad places the Brush. The bitmap request has to be filled between the
 * first two steps, because attach is given m_bitmap.
 */
#include "objects/GsObjectDescription_Brush.h"

#include "base/BcPooledString.h"
#include "objects/Brush.h"
#include "objects/GsRenderBrush.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsBrushRenderTypes.h"
#include "world/GsLevel.h"
#include "world/GsZone.h"

#include <new>

GsObjectDescription_Brush::GsObjectDescription_Brush(int32_t zoneIndex, const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "Brush");
    const char* bitmapName = GsLevel::current()->levelString(word(64));
    // The request is given the address of m_bitmap, so this description must stay where it is in
    // memory until the request is filled.
    if (bitmapName && *bitmapName)
        newBitmapRequest()->setTarget(&m_bitmap, bitmapName);
}

GsObjectDescription* GsObjectDescription_Brush::create(const uint8_t* record, int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_Brush(zoneIndex, record);
}

Brush* GsObjectDescription_Brush::brushForRecord(const GsObjectDescription& description)
{
    GsLevel* level = GsLevel::current();
    BcPooledString nameId;
    level->internLevelString(nameId, description.word(12));
    // When the name is already registered, this record's own position, rotation and zone are not
    // used.
    if (Brush::existsByName(nameId))
        return Brush::findByName(nameId);
    const BcVector3 position(description.floatAt(20), description.floatAt(24),
                             description.floatAt(28));
    const BcVector3 rotation(description.floatAt(32), description.floatAt(36),
                             description.floatAt(40));
    return new Brush(level->levelString(description.word(12)), position, rotation,
                     description.zoneIndex());
}

void GsObjectDescription_Brush::createInstance()
{
    m_brush = brushForRecord(*this);
    GsLevel* level = GsLevel::current();
    GsZone* zone = level->zoneAt(m_zoneIndex);
    GsRenderBrush* part = zone ? zone->renderBrush(word(72)) : nullptr;
    if (!part)
    {
        // m_brush is already set at this point, so a record without a render brush still has a
        // Brush for postLoad to place.
        reportSkipped(
            "Brush",
            BcString().format("zone %d has no render brush %u", m_zoneIndex, word(72)).c_str());
        return;
    }
    // A type name missing from the table gives every flag.
    const char* typeName = level->levelString(word(56));
    const uint32_t renderType = GsBrushRenderTypes::instance()->flagValue(typeName ? typeName : "");
    part->attach(m_brush, static_cast<int32_t>(word(60)), static_cast<int32_t>(renderType),
                 m_bitmap, static_cast<int32_t>(word(68)));
}

void GsObjectDescription_Brush::postLoad()
{
    if (!m_brush)
        return;
    // Each record of a shared Brush comes through here, so placeInZone can run several times on
    // one Brush.
    m_brush->placeInZone();
    if (m_brush->isMirror())
        m_brush->drawEnabled = 1;
}
