#pragma once

#include "base/BcHashTable.h"
#include "base/BcMatrix4.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "sound/SndChannel.h"

#include <cstdint>
#include <vector>

class BcResource;
class SndBufferRecord;
class SndChannelOwner;
class SndSample;
class SndStream;
class SndVoiceListener;

namespace sys
{
class AudioDevice;
}

// The one object that talks to the sound device: 24 playback channels (channel 0 for
// streams and music), the table of every buffer made (static samples and streams), the
// mixing categories' volumes, and the per-frame update that watches each playing channel
// and tells its listener what happened.
//
// Every operation ignores a negative channel and does nothing (or answers -1 or 0) while
// the device is closed. Main thread only; the stream threads touch only their own record.
class SndDevice : public BcSingletonObject<SndDevice>
{
    BC_DECLARE_CLASS(SndDevice, BcSingletonObject<SndDevice>)

public:
    static constexpr int kChannelCount = 24;
    static constexpr uint32_t kFirstBufferId = 1000;

    SndDevice();
    ~SndDevice() override;

    // ---- Lifecycle
    // When enabled: makes the sound device on the output ZEZOV_AUDIO chooses and the 24
    // channels; 1 when open, else 0 (logged).
    int open();
    // Opens on a device made by the caller (tests pass one on a capture output); takes over
    // the caller's reference.
    int openOn(sys::AudioDevice* device);
    // When open: destroys every buffer, releases the sound device.
    void close();
    // Disabling an open device closes it; enabling does not reopen it.
    void setEnabled(int enabled);
    int isEnabled() const { return m_enabled; }
    int isOpen() const { return m_open; }
    // Between scenes: stops every channel (only channel 0's listener is told) and destroys
    // every buffer.
    void releaseAllSounds();
    // The same, telling every listener.
    void stopAndFreeAll();
    // Once per frame with the frame clock's game time in seconds.
    void update(float gameTimeSeconds);
    int isLoading() const { return 0; }
    void setZoneSetting(int first, int second);
    // The resource manager's resource of that name; null while disabled.
    BcResource* findResource(const BcString& name) const;

    // ---- Categories
    void setCategoryVolume(const BcString& name, float volume);
    // 0.5 for a name never set (the empty one included).
    float categoryVolume(const BcString& name) const;

    // ---- Channels
    // A free channel of 1-23 (its sound ended and its listener told so), else one whose sound
    // has ended since the last update, else the one-shot started earliest, else the loop
    // started earliest. A channel taken from a sound has its listener told it stopped (and
    // its buffer stopped when it loops), so no listener is replaced untold. -1 when all are
    // reserved. The channel is reserved and remembers `sample`.
    int allocateChannel(SndSample* sample);
    // Channel 0 when not reserved (a stream playing there, or ended and not yet reported, is
    // stopped, with notification).
    int allocateStreamChannel();
    void setChannelPriority(int channel, int priority);
    void setChannelCategory(int channel, const BcString& category);
    void setChannelLoopCount(int channel, int loopCount);
    void setChannelOwner(int channel, SndChannelOwner* owner);
    // volume 0-255 scaled by the channel's category, applied at once.
    void setChannelVolume(int channel, uint32_t volume);
    // The same, scaled by the "music" category.
    void setMusicVolume(int channel, uint32_t volume);
    // Starts the sample's newest buffer from its start; a null sample restarts the one the
    // channel had. Nothing when the sample is not loaded.
    void startChannel(int channel, SndSample* sample, SndVoiceListener* listener);
    // Starts (or resumes) a stream; the channel's loop count is not used for streams.
    void playStream(int channel, SndStream* stream, SndVoiceListener* listener);
    // Loads the sample and makes it a new buffer without starting anything; tells the
    // listener it is prepared.
    void bindSample(int channel, SndSample* sample, SndVoiceListener* listener);
    // Stops the channel; a playing channel's listener is told it stopped.
    void stopChannel(int channel);
    // The same, without telling while releaseAllSounds runs.
    void stopChannelQuiet(int channel);
    void releaseChannel(int channel);
    void releaseChannelRecord(int channel);
    uint32_t channelElapsedMs(int channel) const;
    // Stops quietly every playing channel that `owner` started.
    void stopSoundsOf(SndChannelOwner* owner);
    // No channel calls `listener` afterwards.
    // Channels stop naming a sample that is being destroyed, so a later restart of the
    // channel (which plays the channel's own sample) cannot reach freed memory.
    void forgetSample(SndSample* sample);
    void forgetListener(SndVoiceListener* listener);
    const SndChannel& channel(int index) const { return m_channels[static_cast<size_t>(index)]; }
    int channelCount() const { return static_cast<int>(m_channels.size()); }

    // ---- 3-D voices: the device keeps none, so these do nothing (and allocate gives -1).
    int allocateVoice() { return -1; }
    void setVoicePriority(int, int) {}
    void setVoiceVolume(int, uint32_t) {}
    void setVoicePosition(int, const BcVector3&) {}
    void setVoiceLoopCount(int, int) {}
    void setVoiceRange(int, float, float) {}
    void startVoice(int, SndSample*, SndVoiceListener*) {}
    void stopVoice(int) {}
    void releaseVoice(int) {}
    uint32_t voiceElapsedMs(int) const { return 0; }
    void setVoiceOwner(int, SndChannelOwner*) {}
    const BcMatrix4& listenerTransform() const { return m_listenerTransform; }

    // ---- Static buffers
    // A new buffer of the sample's file; false when closed or the file is refused.
    bool createBuffer(SndSample* sample);
    // A new buffer of a WAV file's bytes; its id, or 0 (readers of untrusted bytes use it).
    uint32_t createStaticBuffer(const uint8_t* bytes, uint64_t size, const char* name);
    // Removes the sample's newest buffer.
    void destroyBuffer(SndSample* sample);
    // Removes the sample's earlier buffers that are no longer playing.
    void destroyStoppedBuffers(SndSample* sample);

    // ---- Streams
    bool createStream(const BcString& name, SndStream* stream);
    // 1 when the streams are refilled by update() on the main thread rather than each on a
    // thread of its own: on the virtual clock with an output that follows it (a capture or
    // the null output), where the game runs faster than its sound plays and a thread could
    // fall behind the mix, so that a run's capture would differ from one run to the next.
    // Chosen when the device opens; tests may set it before making streams.
    int streamsServedByUpdate() const { return m_streamsServedByUpdate; }
    void setStreamsServedByUpdate(int on) { m_streamsServedByUpdate = on; }
    void destroyStream(SndStream* stream);
    // Whether the stream's reader goes back to the start at the end of the data (set by
    // creation and by every playStream); cleared, the stream plays to its end and stops.
    void setStreamLooping(SndStream* stream, int looping);
    // On the stream's thread: refills `length` bytes at `offset`; false once a one-shot
    // stream's data has ended.
    static bool refillStreamQuarter(SndBufferRecord* record, uint32_t offset, uint32_t length);
    // Fills `length` bytes from the data, looping or padding with silence at its end; the
    // count of data bytes goes to `dataBytes`. False at the end of a one-shot stream.
    static bool readStream(SndBufferRecord* record, uint8_t* destination, uint32_t length,
                           uint32_t* dataBytes = nullptr);
    void countStreamLoad(double seconds);
    double streamLoadSeconds() const { return m_streamLoadSeconds; }
    int32_t streamsLoaded() const { return m_streamsLoaded; }

    // ---- Inspection
    // The record of a buffer id, or null.
    SndBufferRecord* findRecord(uint32_t id) const;
    int32_t streamCount() const { return m_streamCount; }
    int32_t staticBufferCount() const { return m_staticBufferCount; }
    int32_t bufferCount() const { return m_buffers.count(); }
    uint32_t nextBufferId() const { return m_nextBufferId; }
    sys::AudioDevice* audioDevice() const { return m_device; }
    int zoneSetting() const { return m_zoneSetting; }
    // Updates so far and the game time of the last.
    int32_t updateCount() const { return m_updateCount; }
    float lastUpdateTime() const { return m_lastUpdateTime; }

private:
    bool validChannel(int channel) const;
    static uint32_t nowMs();
    void applyChannelVolume(int channel);
    void playChannelBuffer(int channel, SndBufferRecord* record);
    void takeOver(int channel);
    void stopChannelTelling(int channel, bool tell);
    void stopAll(bool suppress);
    void destroyAllBuffers();
    uint32_t registerRecord(SndBufferRecord* record);
    static void runStream(SndBufferRecord* record);
    // Refills what every stream without a thread has played since the last update.
    void serveStreams();
    // Refills the quarters up to `k`, whose notification was taken; false once the stream
    // has ended.
    static bool serveNotification(SndBufferRecord* record, int k);
    // On the stream's thread: refills the quarter just played, or after the end of a
    // one-shot stream's data silences it, or stops the buffer once the quarter holding the
    // data's end has played; false then.
    static bool serveQuarter(SndBufferRecord* record, int32_t quarter);

    int32_t m_open = 0;
    int32_t m_enabled = 1;
    BcMatrix4 m_listenerTransform;
    sys::AudioDevice* m_device = nullptr;
    BcHashTable<uint32_t, SndBufferRecord*> m_buffers;
    int32_t m_streamCount = 0;
    int32_t m_staticBufferCount = 0;
    uint32_t m_nextBufferId = kFirstBufferId;
    int32_t m_suppressNotifications = 0;
    int32_t m_streamsServedByUpdate = 0;
    BcHashTable<BcString, float> m_categories;
    std::vector<SndChannel> m_channels;
    // The streams the update refills (made while m_streamsServedByUpdate was 1).
    std::vector<SndBufferRecord*> m_updateServedStreams;
    int m_zoneSetting = 0;
    double m_streamLoadSeconds = 0.0;
    int32_t m_streamsLoaded = 0;
    int32_t m_updateCount = 0;
    float m_lastUpdateTime = 0.0f;
};
