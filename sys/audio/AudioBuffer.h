#pragma once

#include "sys/audio/AudioResampler.h"
#include "sys/audio/AudioTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace sys
{

class AudioMixer;

// A secondary buffer in IDirectSoundBuffer's place: PCM samples at their own rate, played
// once or looping through the mixer, with volume and position notifications.
//
// Every call may come from any thread. lock() hands out a private copy of the region, and
// unlock() puts it back under the mixer's lock, so a stream thread may fill one quarter for
// as long as its disk read takes while the mixer plays another. One lock at a time.
class AudioBuffer
{
public:
    // Checks the description; null and *result set when it cannot be made.
    static AudioBuffer* create(const BufferDescription& description,
                               std::shared_ptr<AudioMixer> mixer, int* result);

    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    uint32_t addRef();
    // The buffer stops and deletes itself at 0; returns the new count.
    uint32_t release();

    // Maps `bytes` from `offset` (wrapping to the start: the second part, else null and 0).
    // Flags: kAudioLockEntireBuffer ignores offset and bytes; kAudioLockFromWriteCursor
    // starts at the write cursor.
    int lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
             uint32_t* bytes2, uint32_t flags);
    // Stores what was written through the last lock's parts.
    int unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);

    // Plays from the cursor; kAudioPlayLooping wraps at the end, else it stops there and
    // the cursor returns to 0. reserved and priority must be 0.
    int play(uint32_t reserved, uint32_t priority, uint32_t flags);
    // Stops; the cursor stays where it is.
    int stop();
    // kAudioStatusPlaying, with kAudioStatusLooping when looping.
    int getStatus(uint32_t* status);
    int setCurrentPosition(uint32_t offset);
    // Byte offsets of the play cursor and of the first byte safe to write (the same here).
    int getCurrentPosition(uint32_t* play, uint32_t* write);
    // Hundredths of a decibel, kAudioVolumeMin to kAudioVolumeMax.
    int setVolume(int32_t volume);
    int getVolume(int32_t* volume);
    int getFormat(WaveFormat* format) const;
    // Replaces the notification list; needs kAudioBufferCtrlPositionNotify and a stopped
    // buffer. Offsets lie inside the buffer; the events belong to the caller and must
    // outlive the buffer's playing.
    int setNotificationPositions(uint32_t count, const PositionNotify* notifies);

    uint32_t size() const { return static_cast<uint32_t>(m_data.size()); }
    uint32_t flags() const { return m_flags; }

    // Linear gain of a volume: 10^(volume / 2000), exactly 0 at kAudioVolumeMin.
    static float gainOf(int32_t volume);

private:
    friend class AudioMixer;

    AudioBuffer(const BufferDescription& description, std::shared_ptr<AudioMixer> mixer);
    ~AudioBuffer();

    // Under the mixer's lock: adds `frames` output frames to `accumulator` (null: moves on
    // only), then signals the notifications the cursor passed.
    void mixInto(float* accumulator, uint32_t frames);
    // Calls visit.template operator()<Bits, Channels>() for the buffer's layout.
    template <typename Visit> void withLayout(Visit&& visit);
    // Whole frames from the cursor on: the buffer's rate is the output's or a multiple of it.
    template <int Bits, int Channels>
    void mixFrames(float* accumulator, uint32_t frames, uint32_t* wraps);
    // Frames between the buffer's own, through the mixer's resampler, in passes of these steps:
    template <int Bits, int Channels>
    void mixResampled(float* accumulator, uint32_t frames, uint32_t* wraps);
    // The output frames of the next pass, at most `frames`.
    uint32_t passLength(uint32_t frames) const;
    // The mixer's window: the history, then the buffer's frames from the cursor's, `filled`
    // frames in all.
    template <int Bits, int Channels> void fillWindow(uint32_t filled);
    // Adds `count` output frames from the window to `out`.
    template <int Channels> void convolve(float* out, uint32_t count) const;
    template <int Bits, int Channels> void keepHistory(uint64_t moved, uint32_t filled);
    // Converts `count` frames from frame `first` (wrapping when looping, silence outside a
    // one-shot) into `left` and, for stereo, `right`.
    template <int Bits, int Channels>
    void loadFrames(int64_t first, uint32_t count, float* left, float* right) const;
    // The history from the buffer itself, for the frames before the cursor's.
    void loadHistory();
    // Moves the cursor `distance` (32.32) on: a loop wraps (counted in *wraps), a one-shot
    // that reaches its end stops.
    void moveOn(uint64_t distance, uint32_t* wraps);
    void notifyPassed(uint64_t from, uint64_t to);

    std::shared_ptr<AudioMixer> m_mixer;
    std::atomic<uint32_t> m_references{1};
    const WaveFormat m_format;
    const uint32_t m_flags;
    const uint32_t m_frameCount;
    std::vector<uint8_t> m_data;

    // Guarded by the mixer's lock.
    bool m_playing = false;
    bool m_looping = false;
    uint64_t m_position = 0; // frames, 32.32 fixed point
    uint64_t m_step = 0;     // source frames per output frame, 32.32
    // The frames a resampled buffer's cursor has left that the resampler still reads, as
    // they were when played: by then a stream may have refilled them. Silence when the
    // buffer starts from stopped; a position set while playing joins them to its new frames.
    float m_history[2][AudioResampler::kFramesBefore] = {};
    int32_t m_volume = kAudioVolumeMax;
    float m_gain = 1.0f;
    std::vector<PositionNotify> m_notifies;

    // The lock's private copy; touched only by the thread holding the lock.
    std::atomic<bool> m_locked{false};
    std::vector<uint8_t> m_staging;
    uint32_t m_lockOffset = 0;
    uint32_t m_lockBytes = 0;
};

} // namespace sys
