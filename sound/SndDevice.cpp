#include "sound/SndDevice.h"

#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "sound/SndBufferRecord.h"
#include "sound/SndChannelOwner.h"
#include "sound/SndSample.h"
#include "sound/SndStream.h"
#include "sound/SndVoiceListener.h"
#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/AudioOutput.h"
#include "sys/os/HighResolutionClock.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kDefaultCategoryVolume = 0.5f;

} // namespace

SndDevice::SndDevice() : m_listenerTransform(BcMatrix4::identity()) {}

SndDevice::~SndDevice()
{
    close();
}

// ---- Lifecycle

int SndDevice::open()
{
    if (!m_enabled)
    {
        m_open = 0;
        return 0;
    }
    if (m_open)
        return 1;
    sys::AudioDevice* device = nullptr;
    const int created = sys::AudioDevice::create(&device);
    if (created != sys::kAudioOk)
    {
        logMessage("DirectSoundCreate failed %d.\r\n", created);
        return 0;
    }
    logMessage("DirectSoundCreate ok.\r\n");
    // The line above is the one the engine has always written, whatever opened; this one says
    // what did, so that "ok" after a failed sound card is not read as sound.
    logMessage("Sound output: %s.\r\n", device->output().description().c_str());
    return openOn(device);
}

int SndDevice::openOn(sys::AudioDevice* device)
{
    if (!device)
        return 0;
    if (!m_enabled || m_open)
    {
        device->release();
        return m_open;
    }
    // The outputs need no window: the level alone is passed on.
    const int level = device->setCooperativeLevel(nullptr, sys::kAudioCooperativeNormal);
    if (level != sys::kAudioOk)
    {
        logMessage("DirectSound's SetCooperativeLevel failed %d.\r\n", level);
        device->release();
        return 0;
    }
    m_device = device;
    m_open = 1;
    m_streamsServedByUpdate =
        sys::HighResolutionClock::isVirtual() && device->output().followsClock() ? 1 : 0;
    if (m_channels.empty())
        m_channels.resize(kChannelCount);
    return 1;
}

void SndDevice::close()
{
    if (!m_open)
        return;
    destroyAllBuffers();
    m_device->release();
    m_device = nullptr;
    m_open = 0;
}

void SndDevice::setEnabled(int enabled)
{
    m_enabled = enabled;
    if (!enabled)
        close();
}

void SndDevice::releaseAllSounds()
{
    if (!m_enabled)
    {
        m_open = 0;
        return;
    }
    stopAll(true);
}

void SndDevice::stopAndFreeAll()
{
    stopAll(false);
}

void SndDevice::stopAll(bool suppress)
{
    m_suppressNotifications = suppress ? 1 : 0;
    stopChannel(0);
    for (int channel = 1; channel < channelCount(); ++channel)
        stopChannelQuiet(channel);
    destroyAllBuffers();
    m_suppressNotifications = 0;
}

void SndDevice::destroyAllBuffers()
{
    for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it)
        delete it.value();
    m_buffers.clear();
    m_updateServedStreams.clear();
    m_streamCount = 0;
    m_staticBufferCount = 0;
}

void SndDevice::update(float gameTimeSeconds)
{
    ++m_updateCount;
    m_lastUpdateTime = gameTimeSeconds;
    if (!m_open)
        return;
    if (m_streamsServedByUpdate)
        serveStreams();
    for (int index = 0; index < channelCount(); ++index)
    {
        SndChannel& ch = m_channels[static_cast<size_t>(index)];
        if (!ch.playing)
            continue;
        if (ch.volumeChanged)
        {
            applyChannelVolume(index);
            ch.volumeChanged = 0;
        }
        SndBufferRecord* record = findRecord(ch.bufferId);
        // A stream has no length: a loop count left on its channel sets no limit.
        if (record && ch.loopCount > 0 && record->lengthMs > 0 && record->isPlaying())
        {
            const uint64_t limit = uint64_t(uint32_t(ch.loopCount)) * record->lengthMs;
            if (uint32_t(nowMs() - ch.startTime) > limit)
                record->buffer->stop();
        }
        if (record && record->isPlaying())
        {
            if (ch.owner)
                ch.owner->selectVariant(gameTimeSeconds);
            if (ch.listener)
                ch.listener->update(index);
            continue;
        }
        ch.playing = 0;
        ch.bufferId = 0;
        if (SndVoiceListener* listener = ch.listener)
        {
            ch.listener = nullptr;
            listener->finished(index);
        }
    }
}

void SndDevice::setZoneSetting(int /*first*/, int second)
{
    m_zoneSetting = second;
}

BcResource* SndDevice::findResource(const BcString& name) const
{
    return m_enabled ? BcResourceManager::instance()->find(name) : nullptr;
}

// ---- Categories

void SndDevice::setCategoryVolume(const BcString& name, float volume)
{
    m_categories.insert(name, volume, 1);
}

float SndDevice::categoryVolume(const BcString& name) const
{
    float volume = kDefaultCategoryVolume;
    m_categories.find(name, &volume);
    return volume;
}

// ---- Channels

bool SndDevice::validChannel(int channel) const
{
    return m_open && channel >= 0 && channel < channelCount();
}

uint32_t SndDevice::nowMs()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(BcTimer::instance()->seconds() * 1000.0));
}

int SndDevice::allocateChannel(SndSample* sample)
{
    if (!m_open)
        return -1;
    // A channel is free once its sound has ended and the update has told the sound's
    // listener so. A channel whose buffer has fallen silent since the last update still
    // owes its listener that report: handing it out now would let the next sound's listener
    // replace the one never told, and an owner waiting for the end (a sound queue) would wait
    // for ever. Such a channel is taken only when no channel is free, before any that still
    // sounds, and its listener is told then.
    //
    // With every channel busy the oldest one-shot gives way. A loop (the crowd's bed) started
    // long before everything else, so by age alone it would always be the one taken, and a
    // loop taken is stopped and heard to drop out until its owner restarts it: a loop gives
    // way only when every busy channel plays one.
    int ended = -1, candidate = -1, loopCandidate = -1;
    for (int index = 1; index < channelCount(); ++index)
    {
        SndChannel& ch = m_channels[static_cast<size_t>(index)];
        if (ch.reserved)
            continue;
        const SndBufferRecord* record = findRecord(ch.bufferId);
        if (!record || !record->isPlaying())
        {
            if (!ch.playing)
            {
                ch.reserved = 1;
                ch.sample = sample;
                return index;
            }
            if (ended < 0)
                ended = index;
            continue;
        }
        uint32_t status = 0;
        record->buffer->getStatus(&status);
        int& best = (status & sys::kAudioStatusLooping) ? loopCandidate : candidate;
        if (best < 0 || ch.startTime < m_channels[static_cast<size_t>(best)].startTime)
            best = index;
    }
    const int taken = ended >= 0 ? ended : candidate >= 0 ? candidate : loopCandidate;
    if (taken < 0)
        return -1;
    // Reserved before its listener hears of it: a listener that plays a sound when told (a
    // queue's next cue) is given another channel.
    SndChannel& ch = m_channels[static_cast<size_t>(taken)];
    ch.reserved = 1;
    ch.sample = sample;
    takeOver(taken);
    return taken;
}

// The sound on the channel gives way: a one-shot plays on to its end untracked, a loop would
// never end and is stopped, and whoever listened is told the channel stopped (also when its
// sound had just ended unreported).
void SndDevice::takeOver(int channel)
{
    SndChannel& ch = m_channels[static_cast<size_t>(channel)];
    if (SndBufferRecord* record = findRecord(ch.bufferId))
    {
        uint32_t status = 0;
        record->buffer->getStatus(&status);
        if (status & sys::kAudioStatusLooping)
            record->buffer->stop();
    }
    const bool wasPlaying = ch.playing != 0;
    SndVoiceListener* listener = ch.listener;
    ch.playing = 0;
    ch.listener = nullptr;
    ch.owner = nullptr;
    if (wasPlaying && listener)
        listener->stopped(channel);
}

int SndDevice::allocateStreamChannel()
{
    if (!m_open)
        return -1;
    SndChannel& ch = m_channels[0];
    if (ch.reserved)
        return -1;
    // Reserved first, so that a listener that asks again when told it stopped is refused. A
    // stream that has ended since the last update is told too: the next stream's listener
    // would replace its own.
    ch.reserved = 1;
    const SndBufferRecord* record = findRecord(ch.bufferId);
    if ((record && record->isPlaying()) || ch.playing)
        stopChannel(0);
    return 0;
}

void SndDevice::setChannelPriority(int channel, int priority)
{
    if (validChannel(channel))
        m_channels[static_cast<size_t>(channel)].priority = priority;
}

void SndDevice::setChannelCategory(int channel, const BcString& category)
{
    if (validChannel(channel))
        m_channels[static_cast<size_t>(channel)].category = category;
}

void SndDevice::setChannelLoopCount(int channel, int loopCount)
{
    if (validChannel(channel))
        m_channels[static_cast<size_t>(channel)].loopCount = loopCount;
}

void SndDevice::setChannelOwner(int channel, SndChannelOwner* owner)
{
    if (validChannel(channel))
        m_channels[static_cast<size_t>(channel)].owner = owner;
}

void SndDevice::setChannelVolume(int channel, uint32_t volume)
{
    if (!validChannel(channel))
        return;
    SndChannel& ch = m_channels[static_cast<size_t>(channel)];
    ch.volume = static_cast<uint32_t>(categoryVolume(ch.category) * static_cast<float>(volume));
    ch.volumeChanged = 1;
    applyChannelVolume(channel);
}

void SndDevice::setMusicVolume(int channel, uint32_t volume)
{
    if (!validChannel(channel))
        return;
    SndChannel& ch = m_channels[static_cast<size_t>(channel)];
    ch.volume = static_cast<uint32_t>(categoryVolume("music") * static_cast<float>(volume));
    ch.volumeChanged = 1;
    applyChannelVolume(channel);
}

// 256 steps to a level in hundredths of a decibel: 0 is silence (-10000), 255 is -4. A
// category above 1 cannot raise a sound past full level.
void SndDevice::applyChannelVolume(int channel)
{
    const SndChannel& ch = m_channels[static_cast<size_t>(channel)];
    SndBufferRecord* record = findRecord(ch.bufferId);
    if (!record)
        return;
    const double level = std::max(static_cast<double>(ch.volume) / 256.0, 0.0001);
    const double attenuation = std::trunc(2500.0 * std::log10(level));
    record->buffer->setVolume(static_cast<int32_t>(
        std::clamp(attenuation, double{sys::kAudioVolumeMin}, double{sys::kAudioVolumeMax})));
}

void SndDevice::playChannelBuffer(int channel, SndBufferRecord* record)
{
    const bool once = m_channels[static_cast<size_t>(channel)].loopCount == 1;
    record->looping = once ? 0 : 1;
    record->buffer->play(0, 0, once ? 0 : sys::kAudioPlayLooping);
}

void SndDevice::startChannel(int channel, SndSample* sample, SndVoiceListener* listener)
{
    if (!validChannel(channel))
        return;
    SndChannel& ch = m_channels[static_cast<size_t>(channel)];
    // Callers that restart a channel (the crowd's loop) pass no sample: its own is meant.
    if (!sample)
        sample = ch.sample;
    if (!sample || !sample->isLoaded())
        return;
    ch.bufferId = sample->bufferId();
    if (SndBufferRecord* record = findRecord(ch.bufferId))
    {
        record->buffer->stop();
        record->buffer->setCurrentPosition(0);
        playChannelBuffer(channel, record);
    }
    applyChannelVolume(channel);
    ch.listener = listener;
    ch.playing = 1;
    ch.volumeChanged = 0;
    ch.startTime = nowMs();
    ch.owner = nullptr;
    ch.sample = sample;
    ch.stream = nullptr;
    if (listener)
        listener->started(channel);
}

void SndDevice::bindSample(int channel, SndSample* sample, SndVoiceListener* listener)
{
    if (!validChannel(channel))
        return;
    if (sample)
        sample->load(sample->fileName());
    if (listener)
        listener->prepared(channel);
}

void SndDevice::stopChannel(int channel)
{
    stopChannelTelling(channel, true);
}

void SndDevice::stopChannelQuiet(int channel)
{
    stopChannelTelling(channel, !m_suppressNotifications);
}

void SndDevice::stopChannelTelling(int channel, bool tell)
{
    if (!validChannel(channel))
        return;
    SndChannel& ch = m_channels[static_cast<size_t>(channel)];
    if (SndBufferRecord* record = findRecord(ch.bufferId))
        record->buffer->stop();
    if (!ch.playing)
        return;
    ch.playing = 0;
    if (tell && ch.listener)
        ch.listener->stopped(channel);
}

void SndDevice::releaseChannel(int channel)
{
    if (validChannel(channel))
        m_channels[static_cast<size_t>(channel)].reserved = 0;
}

void SndDevice::releaseChannelRecord(int channel)
{
    releaseChannel(channel);
}

uint32_t SndDevice::channelElapsedMs(int channel) const
{
    if (!validChannel(channel))
        return 0;
    return nowMs() - m_channels[static_cast<size_t>(channel)].startTime;
}

void SndDevice::stopSoundsOf(SndChannelOwner* owner)
{
    for (int channel = 0; channel < channelCount(); ++channel)
    {
        const SndChannel& ch = m_channels[static_cast<size_t>(channel)];
        if (ch.playing && ch.owner == owner)
            stopChannelQuiet(channel);
    }
}

void SndDevice::forgetSample(SndSample* sample)
{
    for (SndChannel& ch : m_channels)
    {
        if (ch.sample == sample)
            ch.sample = nullptr;
    }
}

void SndDevice::forgetListener(SndVoiceListener* listener)
{
    for (SndChannel& ch : m_channels)
    {
        if (ch.listener == listener)
            ch.listener = nullptr;
    }
}

SndBufferRecord* SndDevice::findRecord(uint32_t id) const
{
    SndBufferRecord* record = nullptr;
    if (id != 0)
        m_buffers.find(id, &record);
    return record;
}

uint32_t SndDevice::registerRecord(SndBufferRecord* record)
{
    const uint32_t id = m_nextBufferId++;
    m_buffers.insert(id, record, 1);
    return id;
}
