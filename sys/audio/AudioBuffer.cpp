/*
 * Holds one PCM buffer and adds its sound to a stereo float accumulator at the mixer's output
 * rate. Callers fill it through lock and unlock, which work on a staging copy, and steer it with
 * play, stop and the setters, which change state under the mixer's mutex. mixInto takes no lock
 * itself: it picks plain or resampled mixing, moves the cursor and sets the events of the offsets
 * passed. The cursor is a 32.32 fixed-point frame number, whole frames in the high half and the
 * fraction in the low.
 */
#include "sys/audio/AudioBuffer.h"

#include "sys/audio/AudioMixer.h"
#include "sys/os/Event.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sys
{
namespace
{

// The rest of the class divides by the block size and steps through the data by it, so it must be
// exactly channels times sample bytes.
bool formatIsPlayable(const WaveFormat& format)
{
    return format.formatTag == kAudioFormatPcm && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.samplesPerSecond >= kAudioMinRate && format.samplesPerSecond <= kAudioMaxRate &&
           format.blockAlign == format.channels * format.bitsPerSample / 8;
}

// Brings both sample sizes to the 16-bit scale. 8-bit samples are unsigned around 128, so 0
// becomes -32768 and 255 becomes 32512. 16-bit ones are copied out because a byte pointer promises
// no alignment.
template <int Bits> float sampleAt(const uint8_t* bytes)
{
    if constexpr (Bits == 8)
        return static_cast<float>((static_cast<int>(bytes[0]) - 128) * 256);
    else
    {
        int16_t value;
        std::memcpy(&value, bytes, 2);
        return static_cast<float>(value);
    }
}

} // namespace

AudioBuffer* AudioBuffer::create(const BufferDescription& description,
                                 std::shared_ptr<AudioMixer> mixer, int* result)
{
    int status = kAudioOk;
    if (!mixer)
        status = kAudioInvalidCall;
    else if (!formatIsPlayable(description.format))
        status = kAudioBadFormat;
    else if (description.bufferBytes < description.format.blockAlign ||
             description.bufferBytes > kAudioMaxBufferBytes)
        status = kAudioInvalidParam;
    // The status is written on success as well as on failure; a caller that does not want it
    // passes null.
    if (result)
        *result = status;
    if (status != kAudioOk)
        return nullptr;
    return new AudioBuffer(description, std::move(mixer));
}

AudioBuffer::AudioBuffer(const BufferDescription& description, std::shared_ptr<AudioMixer> mixer)
    : m_mixer(std::move(mixer)), m_format(description.format), m_flags(description.flags),
      m_frameCount(description.bufferBytes / description.format.blockAlign),
      m_data(description.bufferBytes, description.format.bitsPerSample == 8 ? 0x80 : 0)
{
    // Source frames per output frame in 32.32: 22050 Hz into 44100 Hz gives 0x80000000, half a
    // frame.
    m_step = (uint64_t{m_format.samplesPerSecond} << 32) / m_mixer->outputRate();
    // Comes last, so that the mixer is handed a buffer whose format, data and step are already
    // set.
    m_mixer->add(this);
}

AudioBuffer::~AudioBuffer()
{
    m_mixer->remove(this);
}

uint32_t AudioBuffer::addRef()
{
    return ++m_references;
}

// The count is kept in a local because the object may be gone by the time it is returned.
uint32_t AudioBuffer::release()
{
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// Lends the caller a staging copy of a range that may run past the end and go on at the start.
// With 1000 bytes, offset 800 and 400 bytes, part 1 is 200 bytes at 800 and part 2 is 200 bytes at
// 0.
int AudioBuffer::lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                      void** part2, uint32_t* bytes2, uint32_t flags)
{
    if (!part1 || !bytes1)
        return kAudioInvalidParam;
    if (flags & kAudioLockEntireBuffer)
    {
        offset = 0;
        bytes = size();
    }
    else if (flags & kAudioLockFromWriteCursor)
    {
        uint32_t play = 0;
        getCurrentPosition(&play, &offset);
    }
    if (bytes == 0 || bytes > size() || offset >= size())
        return kAudioInvalidParam;
    // Only one lock can be out at a time. The flag is taken after the range checks, so a refused
    // range does not leave the buffer locked.
    if (m_locked.exchange(true))
        return kAudioInvalidCall;
    if (m_staging.size() < size())
        m_staging.resize(size());
    const uint32_t first = std::min(bytes, size() - offset);
    {
        // The present contents are copied in first, so bytes the caller leaves alone go back
        // unchanged at unlock.
        std::lock_guard hold(m_mixer->mutex());
        std::memcpy(m_staging.data() + offset, m_data.data() + offset, first);
        std::memcpy(m_staging.data(), m_data.data(), bytes - first);
    }
    m_lockOffset = offset;
    m_lockBytes = bytes;
    *part1 = m_staging.data() + offset;
    *bytes1 = first;
    if (part2)
        *part2 = bytes > first ? m_staging.data() : nullptr;
    if (bytes2)
        *bytes2 = bytes - first;
    return kAudioOk;
}

// Takes back the pointers lock gave out and copies the bytes the caller says it wrote, which may
// be fewer than were lent. Wrong pointers or larger counts are refused, and the buffer then stays
// locked.
int AudioBuffer::unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2)
{
    if (!m_locked.load())
        return kAudioInvalidCall;
    const uint32_t first = std::min(m_lockBytes, size() - m_lockOffset);
    const uint32_t second = m_lockBytes - first;
    if (part1 != m_staging.data() + m_lockOffset || bytes1 > first ||
        (bytes2 > 0 && part2 != m_staging.data()) || bytes2 > second)
        return kAudioInvalidParam;
    {
        std::lock_guard hold(m_mixer->mutex());
        std::memcpy(m_data.data() + m_lockOffset, part1, bytes1);
        if (bytes2 > 0)
            std::memcpy(m_data.data(), part2, bytes2);
    }
    // A buffer filled once keeps no copy; a streamed one reuses it for every refill.
    if (!(m_flags & kAudioBufferCtrlPositionNotify))
        std::vector<uint8_t>().swap(m_staging);
    // Cleared only when the staging copy is no longer needed, since the next lock may resize and
    // refill it at once.
    m_locked.store(false);
    return kAudioOk;
}

// Starts from wherever the cursor stands. On a buffer already playing it changes only the looping
// flag, and the resampler's history is kept so that the sound runs on unbroken.
int AudioBuffer::play(uint32_t reserved, uint32_t priority, uint32_t flags)
{
    if (reserved != 0 || priority != 0)
        return kAudioInvalidParam;
    std::lock_guard hold(m_mixer->mutex());
    // Silence came before a start, and the resampler reads back into it.
    if (!m_playing)
        std::fill(&m_history[0][0], &m_history[0][0] + 2 * AudioResampler::kFramesBefore, 0.0f);
    m_playing = true;
    m_looping = (flags & kAudioPlayLooping) != 0;
    return kAudioOk;
}

// The cursor stays where it is, so a later play resumes there. A one-shot that reaches its end is
// put back to the start by mixInto instead.
int AudioBuffer::stop()
{
    std::lock_guard hold(m_mixer->mutex());
    m_playing = false;
    return kAudioOk;
}

int AudioBuffer::getStatus(uint32_t* status)
{
    if (!status)
        return kAudioInvalidParam;
    m_mixer->catchUp();
    std::lock_guard hold(m_mixer->mutex());
    *status = m_playing ? kAudioStatusPlaying | (m_looping ? kAudioStatusLooping : 0) : 0;
    return kAudioOk;
}

int AudioBuffer::setCurrentPosition(uint32_t offset)
{
    if (offset >= size())
        return kAudioInvalidParam;
    std::lock_guard hold(m_mixer->mutex());
    // Rounds down to a whole frame and drops the fraction: with 4-byte frames, offset 10 becomes
    // frame 2, at byte 8.
    m_position = uint64_t{offset / m_format.blockAlign} << 32;
    return kAudioOk;
}

int AudioBuffer::getCurrentPosition(uint32_t* play, uint32_t* write)
{
    m_mixer->catchUp();
    std::lock_guard hold(m_mixer->mutex());
    // Both cursors report this one value, the byte offset of the current whole frame.
    const uint32_t cursor = static_cast<uint32_t>(m_position >> 32) * m_format.blockAlign;
    if (play)
        *play = cursor;
    if (write)
        *write = cursor;
    return kAudioOk;
}

int AudioBuffer::setVolume(int32_t volume)
{
    if (!(m_flags & kAudioBufferCtrlVolume))
        return kAudioControlUnavailable;
    // A volume out of range is refused, not clamped, and the old one stays.
    if (volume < kAudioVolumeMin || volume > kAudioVolumeMax)
        return kAudioInvalidParam;
    const float gain = gainOf(volume);
    std::lock_guard hold(m_mixer->mutex());
    m_volume = volume;
    m_gain = gain;
    return kAudioOk;
}

int AudioBuffer::getVolume(int32_t* volume)
{
    if (!volume)
        return kAudioInvalidParam;
    std::lock_guard hold(m_mixer->mutex());
    *volume = m_volume;
    return kAudioOk;
}

int AudioBuffer::getFormat(WaveFormat* format) const
{
    if (!format)
        return kAudioInvalidParam;
    *format = m_format;
    return kAudioOk;
}

// Replaces the whole list, and a count of 0 empties it. Each entry is checked before anything
// changes, so a refused call leaves the old list in force.
int AudioBuffer::setNotificationPositions(uint32_t count, const PositionNotify* notifies)
{
    if (!(m_flags & kAudioBufferCtrlPositionNotify))
        return kAudioControlUnavailable;
    if (count > 0 && !notifies)
        return kAudioInvalidParam;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!notifies[i].event || notifies[i].offset >= size())
            return kAudioInvalidParam;
    }
    // Built before the mutex is taken. After the swap it holds the old entries, and being declared
    // before the guard it frees them once the mutex is released.
    std::vector<PositionNotify> list(notifies, notifies + count);
    std::lock_guard hold(m_mixer->mutex());
    if (m_playing)
        return kAudioInvalidCall;
    m_notifies.swap(list);
    return kAudioOk;
}

// Turns hundredths of a decibel into a factor: -2000 (-20 dB) gives 0.1 and 0 gives 1. The minimum
// gives exactly zero, which mixInto tests for to skip the mixing.
float AudioBuffer::gainOf(int32_t volume)
{
    if (volume <= kAudioVolumeMin)
        return 0.0f;
    return std::pow(10.0f, static_cast<float>(volume) / 2000.0f);
}

// Advances the buffer by `frames` output frames. With no accumulator or no gain nothing is added,
// but the cursor still moves and the events are still set, so a muted sound keeps its time.
void AudioBuffer::mixInto(float* accumulator, uint32_t frames)
{
    if (!m_playing)
        return;
    const uint64_t from = (m_position >> 32) * m_format.blockAlign;
    uint32_t wraps = 0;
    // Plain mixing serves only when the step and the cursor are both whole; a fraction in either
    // one puts output frames between source frames.
    const bool resample = (m_step & 0xFFFFFFFFu) != 0 || (m_position & 0xFFFFFFFFu) != 0;
    if (!accumulator || m_gain == 0.0f)
    {
        moveOn(m_step * frames, &wraps);
        // No window was filled on this path, so the history is read back from the buffer, ready
        // for when the sound is heard again.
        if (resample && m_playing)
            loadHistory();
    }
    else if (resample)
        withLayout([&]<int Bits, int Channels>
                   { mixResampled<Bits, Channels>(accumulator, frames, &wraps); });
    else
        withLayout([&]<int Bits, int Channels>
                   { mixFrames<Bits, Channels>(accumulator, frames, &wraps); });
    // Bytes in one lap. The end point below is counted on past the buffer's end: with a lap of
    // 1000, going from 800 round to 200 gives 1200, not 200.
    const uint64_t span = uint64_t{m_frameCount} * m_format.blockAlign;
    // A one-shot that ended has passed every offset up to its end.
    const uint64_t to =
        m_playing ? (m_position >> 32) * m_format.blockAlign + wraps * span : span + wraps * span;
    // Only after the end point is worked out does a finished one-shot go back to the start, where
    // the next play begins.
    if (!m_playing)
        m_position = 0;
    notifyPassed(from, to);
}

// Chooses the sample size and channel count once per call, so that the loops inside are compiled
// for a fixed layout. The last branch can take 8-bit mono for granted because create admits no
// other format.
template <typename Visit> void AudioBuffer::withLayout(Visit&& visit)
{
    if (m_format.bitsPerSample == 16 && m_format.channels == 2)
        visit.template operator()<16, 2>();
    else if (m_format.bitsPerSample == 16)
        visit.template operator()<16, 1>();
    else if (m_format.channels == 2)
        visit.template operator()<8, 2>();
    else
        visit.template operator()<8, 1>();
}

// Adds one source frame per output frame, without interpolation; mono goes to both sides. The end
// is tested before each read, so a step that overshoots is wrapped or ends the sound before any
// data is touched.
template <int Bits, int Channels>
void AudioBuffer::mixFrames(float* accumulator, uint32_t frames, uint32_t* wraps)
{
    constexpr uint32_t bytesPerFrame = Channels * Bits / 8;
    const uint8_t* data = m_data.data();
    const uint64_t end = uint64_t{m_frameCount} << 32;
    const float gain = m_gain;
    uint64_t position = m_position;
    for (uint32_t n = 0; n < frames; ++n)
    {
        if (position >= end)
        {
            if (!m_looping)
                break;
            // A short buffer played fast can pass its end more than once in one step.
            *wraps += static_cast<uint32_t>(position / end);
            position %= end;
        }
        const uint8_t* at = data + size_t(position >> 32) * bytesPerFrame;
        const float left = sampleAt<Bits>(at);
        const float right = Channels == 2 ? sampleAt<Bits>(at + Bits / 8) : left;
        accumulator[2 * n] += left * gain;
        accumulator[2 * n + 1] += right * gain;
        position += m_step;
    }
    // The cursor at the end of the last frame: a loop wraps, a one-shot past its end stops.
    m_position = position;
    moveOn(0, wraps);
}

// Mixes in passes. Each pass converts the frames its output frames read into the mixer's
// window: the history (the frames before the cursor's that the kernel reaches back to), then
// the buffer's frames from the cursor's on, as far as its last output frame reads.
template <int Bits, int Channels>
void AudioBuffer::mixResampled(float* accumulator, uint32_t frames, uint32_t* wraps)
{
    uint32_t n = 0;
    while (n < frames && m_playing)
    {
        const uint32_t count = passLength(frames - n);
        const uint32_t fraction = static_cast<uint32_t>(m_position);
        // Whole frames from the first output frame's source frame to the last one's. With a
        // fraction of 0.5, a step of 1.5 and 3 outputs, the last starts at 3.5, so the span is 3;
        // the kernel's taps come on top.
        const uint32_t span = static_cast<uint32_t>((fraction + (count - 1) * m_step) >> 32);
        const uint32_t filled = span + AudioResampler::kTaps;
        fillWindow<Bits, Channels>(filled);
        convolve<Channels>(accumulator + 2 * n, count);
        // Must run before moveOn: it counts from the old cursor, and the window still holds this
        // pass's frames.
        keepHistory<Bits, Channels>((fraction + count * m_step) >> 32, filled);
        moveOn(count * m_step, wraps);
        n += count;
    }
}

// Gives how many output frames one pass can make, limited by the window and, for a one-shot, by
// the frames left.
uint32_t AudioBuffer::passLength(uint32_t frames) const
{
    // The output frames of a pass start at most this far (32.32) past the first one's
    // frame, so that the frames they read fit in the window.
    constexpr uint64_t reach = uint64_t{AudioMixer::kWindowFrames - AudioResampler::kTaps + 1}
                               << 32;
    const uint32_t fraction = static_cast<uint32_t>(m_position);
    // The largest count whose last start lies below the reach. With a reach of 4 frames, a
    // fraction of 0.5 and a step of 1.5 it is 3: starts at 0.5, 2 and 3.5. The one-shot limit
    // rounds up, so 2.5 frames left at a step of 1 still give 3 outputs.
    uint64_t count = std::min<uint64_t>(frames, (reach - 1 - fraction) / m_step + 1);
    // A one-shot plays no frame from its end on.
    if (!m_looping)
        count =
            std::min(count, ((uint64_t{m_frameCount} << 32) - m_position + m_step - 1) / m_step);
    return static_cast<uint32_t>(count);
}

// Lays the history and then the frames from the cursor on end to end, so the kernel can run across
// the join. For mono the right window is neither filled nor read.
template <int Bits, int Channels> void AudioBuffer::fillWindow(uint32_t filled)
{
    constexpr uint32_t before = AudioResampler::kFramesBefore;
    float* left = m_mixer->window(0);
    float* right = m_mixer->window(1);
    std::copy(m_history[0], m_history[0] + before, left);
    if constexpr (Channels == 2)
        std::copy(m_history[1], m_history[1] + before, right);
    loadFrames<Bits, Channels>(static_cast<int64_t>(m_position >> 32), filled - before,
                               left + before, right + before);
}

template <int Channels> void AudioBuffer::convolve(float* out, uint32_t count) const
{
    constexpr uint32_t before = AudioResampler::kFramesBefore;
    const AudioResampler& resampler = m_mixer->resampler();
    const float* left = m_mixer->window(0);
    const float* right = m_mixer->window(1);
    const float gain = m_gain;
    // Only the fraction is kept, since the window is laid out relative to the cursor's whole
    // frame.
    uint64_t at = static_cast<uint32_t>(m_position);
    for (uint32_t j = 0; j < count; ++j, at += m_step)
    {
        // Window index i holds the frame i - before from the cursor's: the taps of an output
        // frame on the window's frame k start at index k.
        const uint32_t k = static_cast<uint32_t>(at >> 32);
        const uint32_t phase = AudioResampler::phaseOf(static_cast<uint32_t>(at));
        float l, r;
        if (phase == 0)
        {
            // On a whole frame: the kernel is that frame alone.
            l = left[k + before];
            r = Channels == 2 ? right[k + before] : l;
        }
        else
        {
            const float* weights = resampler.weights(phase);
            l = AudioResampler::apply(weights, left + k);
            r = Channels == 2 ? AudioResampler::apply(weights, right + k) : l;
        }
        out[2 * j] += l * gain;
        out[2 * j + 1] += r * gain;
    }
}

// The frames before the new cursor's frame, `moved` frames on from the old one's: from the
// window, which holds them as they were played, when they lie in it (they lie past it only
// when a pass steps over more frames than the kernel reaches).
template <int Bits, int Channels> void AudioBuffer::keepHistory(uint64_t moved, uint32_t filled)
{
    constexpr uint32_t before = AudioResampler::kFramesBefore;
    // The window must hold all the frames wanted. If the kernel reached back 3 frames and 8 were
    // filled, a move of 5 could still be copied and a move of 6 would be read from the buffer.
    if (moved + before > filled)
    {
        loadFrames<Bits, Channels>(static_cast<int64_t>((m_position >> 32) + moved) - before,
                                   before, m_history[0], m_history[1]);
        return;
    }
    const float* left = m_mixer->window(0) + moved;
    const float* right = m_mixer->window(1) + moved;
    std::copy(left, left + before, m_history[0]);
    if constexpr (Channels == 2)
        std::copy(right, right + before, m_history[1]);
}

// Converts `count` frames from `first` on, which may lie before the start or past the end. A loop
// wraps round there and a one-shot gives silence: for a one-shot, 5 frames from -2 are 2 silent
// ones and then frames 0 to 2.
template <int Bits, int Channels>
void AudioBuffer::loadFrames(int64_t first, uint32_t count, float* left, float* right) const
{
    constexpr uint32_t bytesPerFrame = Channels * Bits / 8;
    const int64_t frames = m_frameCount;
    // The remainder of a negative number is negative in C++, hence the second one: in a loop of 10
    // frames, -2 becomes 8.
    int64_t index = m_looping ? (first % frames + frames) % frames : first;
    // In runs of frames the buffer holds (converted) or does not (silence).
    while (count > 0)
    {
        if (m_looping && index == frames)
            index = 0;
        int64_t run = count;
        // Each run stops at the next edge of the buffer, so a run is wholly silence or wholly
        // data.
        if (index < 0)
            run = std::min(run, -index);
        else if (index < frames)
            run = std::min(run, frames - index);
        if (index < 0 || index >= frames)
        {
            std::fill(left, left + run, 0.0f);
            if constexpr (Channels == 2)
                std::fill(right, right + run, 0.0f);
        }
        else
        {
            const uint8_t* at = m_data.data() + size_t(index) * bytesPerFrame;
            for (int64_t k = 0; k < run; ++k)
            {
                left[k] = sampleAt<Bits>(at + k * bytesPerFrame);
                if constexpr (Channels == 2)
                    right[k] = sampleAt<Bits>(at + k * bytesPerFrame + Bits / 8);
            }
        }
        left += run;
        if constexpr (Channels == 2)
            right += run;
        index += run;
        count -= static_cast<uint32_t>(run);
    }
}

// Expects the cursor to have been moved already: it loads the frames just before the new position.
// Near the start of a loop these come from the buffer's end.
void AudioBuffer::loadHistory()
{
    constexpr uint32_t before = AudioResampler::kFramesBefore;
    const int64_t frame = static_cast<int64_t>(m_position >> 32);
    withLayout([&]<int Bits, int Channels>
               { loadFrames<Bits, Channels>(frame - before, before, m_history[0], m_history[1]); });
}

// Moves the cursor, and landing exactly on the end counts as reaching it. A loop may go round
// several times: in 10 frames, 25 on from frame 8 makes 33, which is 3 wraps and frame 3. A
// one-shot stops with its cursor past the end, for mixInto to reset.
void AudioBuffer::moveOn(uint64_t distance, uint32_t* wraps)
{
    const uint64_t end = uint64_t{m_frameCount} << 32;
    m_position += distance;
    if (m_position < end)
        return;
    if (m_looping)
    {
        *wraps += static_cast<uint32_t>(m_position / end);
        m_position %= end;
    }
    else
        m_playing = false;
}

// Sets the event of each offset that lies after `from` and up to `to`, once per call however many
// laps were made. Leaving out `from` itself keeps an offset where one call ended from being
// reported again by the next.
void AudioBuffer::notifyPassed(uint64_t from, uint64_t to)
{
    const uint64_t span = uint64_t{m_frameCount} * m_format.blockAlign;
    for (const PositionNotify& notify : m_notifies)
    {
        const uint64_t offset = notify.offset;
        // Laps to add until the offset lies beyond `from`. With a lap of 1000, offset 200 and a
        // move from 800 to 1200, one lap puts it at 1200, which is reached, so the event is set.
        const uint64_t laps = from >= offset ? (from - offset) / span + 1 : 0;
        if (offset + laps * span <= to)
            notify.event->set();
    }
}

} // namespace sys
