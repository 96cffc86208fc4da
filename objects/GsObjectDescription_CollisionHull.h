#pragma once

#include "world/GsObjectDescription.h"

class Brush;

// A "CollisionHull" record: attaches a collision brush of its zone to the Brush of its name (made
// by the first record of that name).
class GsObjectDescription_CollisionHull : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_CollisionHull, GsObjectDescription)

public:
    // The bytes the record occupies.
    static constexpr uint32_t kRecordSize = 64;

    GsObjectDescription_CollisionHull(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

    Brush* brush() const { return m_brush; }

private:
    Brush* m_brush = nullptr;
};
