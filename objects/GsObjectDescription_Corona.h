#pragma once

#include "world/GsObjectDescription.h"

class CoronaDefinition;
class GsBitmap;

// A "Corona" record: holds its shared definition, requests the definition's bitmap and
// makes the corona.
class GsObjectDescription_Corona : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Corona, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 52;

    GsObjectDescription_Corona(int32_t zoneIndex, const uint8_t* record);
    ~GsObjectDescription_Corona() override;
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

private:
    CoronaDefinition* m_definition = nullptr;
    GsBitmap* m_bitmap = nullptr;
};
