/*
 * Declares a description that carries a stream from its request to the track made from it, and
 * keeps that track for callers.
 */
#pragma once

#include "world/GsObjectDescription.h"

class SndStream;
class SoundTrack;

// A "SoundTrack" record: requests its stream file, then makes the track.
class GsObjectDescription_SoundTrack : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_SoundTrack, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 64;

    GsObjectDescription_SoundTrack(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

    // Null until createInstance has run; the description does not delete the track.
    SoundTrack* track() const { return m_track; }

private:
    SndStream* m_stream = nullptr;
    SoundTrack* m_track = nullptr;
};
