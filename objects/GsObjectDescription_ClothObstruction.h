#pragma once

#include "world/GsObjectDescription.h"

// A "ClothObstruction" record: once every object exists, adds a box around the record's
// position to the named cloth's obstructions.
class GsObjectDescription_ClothObstruction : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_ClothObstruction, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 60;

    GsObjectDescription_ClothObstruction(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override {}
    void postLoad() override;
};
