/*
 * Declares a description that carries an effect resource from its request to the object made from
 * it, and keeps that object for callers.
 */
#pragma once

#include "world/GsObjectDescription.h"

class SndEffectResource;
class SoundFX;

// A "SoundFX" record: requests its effect file, then makes the effect object.
class GsObjectDescription_SoundFX : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_SoundFX, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 88;

    GsObjectDescription_SoundFX(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

    // Null until createInstance has run; the description does not delete the object.
    SoundFX* effect() const { return m_object; }

private:
    SndEffectResource* m_effect = nullptr;
    SoundFX* m_object = nullptr;
};
