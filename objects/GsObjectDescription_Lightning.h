#pragma once

#include "world/GsObjectDescription.h"

class GsBitmap;

// A "Lightning" record: requests the bolt bitmap and makes the lightning between the
// objects it names.
class GsObjectDescription_Lightning : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Lightning, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 148;

    GsObjectDescription_Lightning(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

private:
    GsBitmap* m_bitmap = nullptr;
    // The venue had no room for the record: it requests and makes nothing.
    bool m_leftOut = false;
    // Pieces a bolt may be cut into, from what the venue gave the record.
    int32_t m_pieceLimit = 0;
};
