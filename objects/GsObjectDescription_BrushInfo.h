#pragma once

#include "world/GsObjectDescription.h"

// A "BrushInfo" record: makes no object of its own; once every object exists it gives the
// Brush of its name the mirror settings, the on-at-start switch and the audio script.
class GsObjectDescription_BrushInfo : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_BrushInfo, GsObjectDescription)

public:
    // The bytes the record occupies.
    static constexpr uint32_t kRecordSize = 68;

    GsObjectDescription_BrushInfo(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override {}
    // Applies the settings; a name that names no Brush is logged and skipped.
    void postLoad() override;
};
