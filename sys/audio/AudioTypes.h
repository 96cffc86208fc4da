#pragma once

#include <cstdint>

// Values of the software mixer. Every enumerator carries the number the engine stores, logs
// or compares (results, flags, statuses), so that engine code and its messages keep their
// meaning. Volumes are hundredths of a decibel: 0 is full level, -10000 silence.

namespace sys
{

class Event;

// Results: 0 for success, negative for failure.
constexpr int kAudioOk = 0;
constexpr int kAudioFail = static_cast<int>(0x80004005u);
constexpr int kAudioInvalidParam = static_cast<int>(0x80070057u);
constexpr int kAudioOutOfMemory = static_cast<int>(0x8007000Eu);
constexpr int kAudioInvalidCall = static_cast<int>(0x88780032u);
constexpr int kAudioBadFormat = static_cast<int>(0x88780064u);
constexpr int kAudioControlUnavailable = static_cast<int>(0x8878001Eu);
constexpr int kAudioNoDriver = static_cast<int>(0x88780078u);

constexpr int32_t kAudioVolumeMax = 0;
constexpr int32_t kAudioVolumeMin = -10000;

// Cooperative level: the engine asks for normal sharing.
constexpr uint32_t kAudioCooperativeNormal = 1;

// Buffer capability flags (or-ed).
constexpr uint32_t kAudioBufferLocSoftware = 0x8;
constexpr uint32_t kAudioBufferCtrlVolume = 0x80;
constexpr uint32_t kAudioBufferCtrlPositionNotify = 0x100;
constexpr uint32_t kAudioBufferGetCurrentPosition2 = 0x10000;

// Play flags.
constexpr uint32_t kAudioPlayLooping = 0x1;

// Status bits.
constexpr uint32_t kAudioStatusPlaying = 0x1;
constexpr uint32_t kAudioStatusLooping = 0x4;

// Lock flags.
constexpr uint32_t kAudioLockFromWriteCursor = 0x1;
constexpr uint32_t kAudioLockEntireBuffer = 0x2;

// The largest buffer in bytes, and the sample rates a buffer may have.
constexpr uint32_t kAudioMaxBufferBytes = 0x0FFFFFFF;
constexpr uint32_t kAudioMinRate = 100;
constexpr uint32_t kAudioMaxRate = 200000;

constexpr uint16_t kAudioFormatPcm = 1;

// PCM layout of a buffer: 8-bit unsigned or 16-bit signed, one or two channels.
struct WaveFormat
{
    uint16_t formatTag = kAudioFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

struct BufferDescription
{
    uint32_t size = sizeof(BufferDescription); // kept for the engine's descriptor
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
    WaveFormat format;
};

// Signals `event` when the play cursor passes `offset` (bytes).
struct PositionNotify
{
    uint32_t offset = 0;
    Event* event = nullptr;
};

// Output mix: signed 16-bit stereo, interleaved left then right.
constexpr uint32_t kAudioOutputChannels = 2;
constexpr uint32_t kAudioDefaultOutputRate = 44100;

} // namespace sys
