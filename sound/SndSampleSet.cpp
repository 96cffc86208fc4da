/*
 * Prepares and plays one layer of a sound through the device. addSample() creates the entry,
 * prepare() loads its sample on a briefly held channel, and play() allocates a channel anew and
 * starts it with the layer's settings. selectVariant() takes the volume from the controllers and
 * channelVolume() reads it, so it has to run before play() for a start at the current level.
 */
#include "sound/SndSampleSet.h"

#include "base/BcEvaluator.h"
#include "base/BcMaths.h"
#include "sound/SndDevice.h"
#include "sound/SndSound.h"
#include "sound/SndVoiceListener.h"

#include <cmath>

namespace
{

constexpr float kVolumeSteps = 127.0f;
constexpr int kLoudestChannelVolume = 65535;

} // namespace

SndSampleSet::SndSampleSet(SndSound* owner) : m_owner(owner)
{
    m_entries.reserve(8);
}

SndSampleSet::~SndSampleSet()
{
    // Started channels keep a pointer to this layer as their owner, so they must be stopped before
    // it goes. The device may have been destroyed earlier.
    if (SndDevice::hasInstance())
        SndDevice::instance()->stopSoundsOf(this);
}

bool SndSampleSet::addSample(const BcString& fileName)
{
    if (fileName.isEmpty())
        return false;
    // Destroys the previous sample, and with it its buffers, before the new entry is made.
    m_entries.clear();
    SndSampleEntry& entry = m_entries.emplace_back();
    entry.fileName = fileName;
    // The owner's kind is read now, so it has to be set before samples are added; a plain layer
    // whose entry was made while spatial would have no sample to play.
    if (!isSpatial())
        entry.sample = std::make_unique<SndSample>(fileName);
    // The result is ignored because a track is optional: without one, level() gives 0.
    entry.lipSync.read(SndLipSync::pathFor(fileName));
    m_currentVariant = 0;
    return true;
}

// The evaluator must not be null, as selectVariant() uses it unchecked.
void SndSampleSet::addController(int32_t kind, const BcRefPointer<BcEvaluator>& evaluator)
{
    m_controllers.push_back(Controller{kind, evaluator});
}

void SndSampleSet::setRange(float minimum, float maximum)
{
    m_minimumDistance = minimum;
    m_maximumDistance = maximum;
}

const SndSampleEntry* SndSampleSet::currentEntry() const
{
    if (m_entries.empty())
        return nullptr;
    // A negative variant turns into a huge index here, so the single bounds test below covers both
    // ends.
    const size_t index = static_cast<size_t>(m_currentVariant);
    return index < m_entries.size() ? &m_entries[index] : &m_entries.front();
}

bool SndSampleSet::isSpatial() const
{
    return m_owner && m_owner->kind() == SndSound::kSpatial;
}

uint32_t SndSampleSet::channelVolume() const
{
    const float soundVolume = m_owner ? m_owner->volume() : 1.0f;
    // Sound volume 0.8 and layer volume 0.5 give 50.8, so 51; a negative product becomes 0.
    const int volume = roundToInt(soundVolume * m_volume * kVolumeSteps);
    return static_cast<uint32_t>(volume < 0 ? 0 : std::min(volume, kLoudestChannelVolume));
}

void SndSampleSet::prepare(SndVoiceListener* listener)
{
    if (isSpatial())
        return;
    const SndSampleEntry* entry = currentEntry();
    if (!entry || !entry->sample)
        return;
    // The channel is needed only to bind the sample: nothing is started on it, and it is released
    // at the end.
    SndDevice* device = SndDevice::instance();
    const int channel = device->allocateChannel(entry->sample.get());
    // A negative channel means none could be had; this layer is skipped without an error and the
    // sound's other layers carry on.
    if (channel < 0)
        return;
    device->setChannelPriority(channel, m_priority);
    device->bindSample(channel, entry->sample.get(), listener);
    device->releaseChannelRecord(channel);
}

void SndSampleSet::play(const BcVector3* position, SndVoiceListener* listener)
{
    const SndSampleEntry* entry = currentEntry();
    if (!entry)
        return;
    // Set before anything starts, so the listener already knows the layer when it hears of the
    // start.
    if (listener)
        listener->setSampleSet(this);
    if (isSpatial())
        playOnVoice(position, listener);
    else if (entry->sample)
        playOnChannel(entry->sample.get(), listener);
}

void SndSampleSet::playOnChannel(SndSample* sample, SndVoiceListener* listener)
{
    SndDevice* device = SndDevice::instance();
    const int channel = device->allocateChannel(sample);
    if (channel < 0)
        return;
    // The settings go in before the start, so the sample begins with the right volume and loop
    // count. The owner set afterwards is what lets the destructor find and stop this channel.
    // Releasing the record comes last, when the channel number is no longer needed.
    device->setChannelPriority(channel, m_priority);
    device->setChannelCategory(channel, m_mixGroup);
    device->setChannelVolume(channel, channelVolume());
    device->setChannelLoopCount(channel, m_loopCount);
    device->startChannel(channel, sample, listener);
    device->setChannelOwner(channel, this);
    device->releaseChannelRecord(channel);
}

// The device keeps no 3-D voices (allocation answers -1), so this ends at once; the steps
// stay for a device that has them.
void SndSampleSet::playOnVoice(const BcVector3* position, SndVoiceListener* listener)
{
    SndDevice* device = SndDevice::instance();
    const int voice = device->allocateVoice();
    if (voice < 0)
        return;
    device->setVoicePriority(voice, m_priority);
    device->setVoiceRange(voice, m_minimumDistance, m_maximumDistance);
    device->setVoicePosition(voice, position ? *position : BcVector3(0.0f, 0.0f, 0.0f));
    device->setVoiceVolume(voice, channelVolume());
    device->setVoiceLoopCount(voice, m_loopCount);
    device->startVoice(voice, nullptr, listener);
    device->setVoiceOwner(voice, this);
    device->releaseVoice(voice);
}

void SndSampleSet::selectVariant(float seconds)
{
    const size_t count = m_entries.size();
    if (count >= 2)
    {
        const float total = static_cast<float>(count);
        const float index = std::fmod(seconds * m_variantRate * total, total);
        m_currentVariant = std::isfinite(index) && index >= 0.0f ? truncateToInt(index) : 0;
    }
    // Controllers run in the order they were added, so of two with the same kind the later one
    // wins. An unknown kind is evaluated but changes nothing.
    for (Controller& controller : m_controllers)
    {
        controller.evaluator->evaluateIfChanged(seconds);
        const float value = controller.evaluator->value();
        switch (controller.kind)
        {
        case kVolumeController:
            m_volume = value;
            break;
        case kPanController:
            m_pan = value;
            break;
        case kPitchController:
            // Pitch is held as a whole number: 2.6 becomes 3.
            m_pitch = roundToInt(value);
            break;
        default:
            break;
        }
    }
}
