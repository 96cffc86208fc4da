#pragma once

#include "world/GsObjectDescription.h"

class GsBitmap;

// A "Lensflare" record: requests the flare's bitmap and makes the flare, when the venue has
// room for one more (each tests its visibility against the depth drawn, every frame). Its
// records carry no version of their own.
class GsObjectDescription_Lensflare : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Lensflare, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 100;

    GsObjectDescription_Lensflare(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

private:
    GsBitmap* m_bitmap = nullptr;
    // The venue had no room for the record: it requests and makes nothing.
    bool m_leftOut = false;
};
