#pragma once

#include "world/GsObjectDescription.h"

class GsBitmap;

// An "AtmosphereBlims" record: requests the motes' bitmap, then makes the motes.
class GsObjectDescription_AtmosphereBlims : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_AtmosphereBlims, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 72;

    GsObjectDescription_AtmosphereBlims(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

private:
    GsBitmap* m_bitmap = nullptr;
    // The venue had no room for the record: it requests and makes nothing.
    bool m_leftOut = false;
    // The pool size the venue gave the record.
    uint32_t m_count = 0;
};
