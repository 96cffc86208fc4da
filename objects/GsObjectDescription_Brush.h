#pragma once

#include "world/GsObjectDescription.h"

class Brush;
class GsBitmap;

// A "Brush" record: attaches a render brush of its zone to the Brush of its name (made by the
// first record of that name), and places the brush for visibility once every object exists.
class GsObjectDescription_Brush : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Brush, GsObjectDescription)

public:
    // The bytes the record occupies.
    static constexpr uint32_t kRecordSize = 76;

    GsObjectDescription_Brush(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
    void postLoad() override;

    // The bitmap the record names (requested when the record is read), or null.
    GsBitmap* bitmap() const { return m_bitmap; }

    // The Brush registered under the record's name, or a new one at the record's placement.
    static Brush* brushForRecord(const GsObjectDescription& description);

    Brush* brush() const { return m_brush; }

private:
    Brush* m_brush = nullptr;
    // Filled by the load pass that follows the reading of the records.
    GsBitmap* m_bitmap = nullptr;
};
