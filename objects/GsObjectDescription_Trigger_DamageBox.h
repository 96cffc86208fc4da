/*
 * Declares a description that holds no state between construction and createInstance, which reads
 * the record afresh.
 */
#pragma once

#include "world/GsObjectDescription.h"

// A "Trigger_DamageBox" record: makes the damage box.
class GsObjectDescription_Trigger_DamageBox : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Trigger_DamageBox, GsObjectDescription)

public:
    // The last field read is the name at 68, ending at 72.
    static constexpr uint32_t kRecordSize = 72;

    GsObjectDescription_Trigger_DamageBox(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
