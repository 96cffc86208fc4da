/*
 * Declares a description without fields of its own: everything createInstance needs is read from
 * the record at the moment it is called.
 */
#pragma once

#include "world/GsObjectDescription.h"

// A "PlayerStub" record: makes the player stand-in.
class GsObjectDescription_PlayerStub : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_PlayerStub, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 48;

    GsObjectDescription_PlayerStub(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
