#pragma once

#include "base/BcString.h"

#include <cstdint>

class SndChannelOwner;
class SndSample;
class SndStream;
class SndVoiceListener;

// One of the device's 24 playback channels (channel 0 for streams). Kept by the device for
// the life of the process; main thread only.
struct SndChannel
{
    int32_t playing = 0;  // set by a start, cleared by a stop or when the buffer falls silent
    int32_t reserved = 0; // held by a caller between allocation and release
    int32_t priority = 0; // stored only
    uint32_t startTime = 0; // milliseconds of the timer at the start
    SndChannelOwner* owner = nullptr;
    uint32_t volume = 0; // 0-255, 256 would be full level
    // 1 plays once; 0 and negative loop for ever; N > 1 stops after N buffer lengths.
    int32_t loopCount = 1;
    SndVoiceListener* listener = nullptr;
    int32_t volumeChanged = 0;
    BcString category;
    uint32_t bufferId = 0; // 0: none
    // What was last bound to the channel.
    SndSample* sample = nullptr;
    SndStream* stream = nullptr;
};
