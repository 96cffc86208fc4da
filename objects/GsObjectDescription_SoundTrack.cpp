/*
 * Requests a sound stream when the record is read and builds the SoundTrack around it in
 * createInstance, with m_stream carrying the result between the steps.
 */
#include "objects/GsObjectDescription_SoundTrack.h"

#include "objects/SoundTrack.h"
#include "sound/SndStreamRequest.h"
#include "world/GsLevel.h"

#include <new>

GsObjectDescription_SoundTrack::GsObjectDescription_SoundTrack(int32_t zoneIndex,
                                                               const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "SoundTrack");
    // The request is given the address of m_stream, so the description must not move or go away
    // before it is done.
    SndStreamRequest::create()->set(textAt(44), &m_stream);
}

GsObjectDescription* GsObjectDescription_SoundTrack::create(const uint8_t* record,
                                                            int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_SoundTrack(zoneIndex, record);
}

void GsObjectDescription_SoundTrack::createInstance()
{
    m_track = new SoundTrack(textAt(12), static_cast<int32_t>(word(52)), floatAt(56),
                             static_cast<int32_t>(word(60)), floatAt(48), m_stream, m_zoneIndex);
}
