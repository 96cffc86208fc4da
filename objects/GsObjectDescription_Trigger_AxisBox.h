/*
 * Declares a description that holds no state between construction and createInstance, which reads
 * the record afresh.
 */
#pragma once

#include "world/GsObjectDescription.h"

// A "Trigger_AxisBox" record: makes the box trigger.
class GsObjectDescription_Trigger_AxisBox : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Trigger_AxisBox, GsObjectDescription)

public:
    // The last field read is the word at 64, ending at 68.
    static constexpr uint32_t kRecordSize = 68;

    GsObjectDescription_Trigger_AxisBox(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
