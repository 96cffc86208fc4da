/*
 * Runs a positioned sound frame by frame: finds the point of its box nearest to the listener,
 * decides from that distance and the switch whether it should be heard, and starts, moves, fades
 * or ends one device voice to match. m_voicePlaying tells whether m_voice holds a voice, and
 * postUpdate() either tends that voice or tries to start one, not both in the same frame.
 */
#include "objects/SoundFX.h"

#include "sound/SndDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>

SoundFX::SoundFX(const BcString& name, int32_t loopCount, float rampTime, int32_t on,
                 float initialVolume, int32_t minimumDistance, int32_t maximumDistance,
                 const BcVector3& position, const BcVector3& boxSize, SndEffectResource* effect,
                 int32_t zoneIndex, uint32_t startWord)
    : GsSoundObject(name, rampTime, on, initialVolume, zoneIndex), m_effect(effect),
      m_minimumDistance(minimumDistance), m_loopCount(loopCount), m_boxSize(boxSize),
      m_startWord(startWord)
{
    m_frame.position = position;
    // The audio scripts' range rule: 44.8 times the minimum unless a smaller maximum is given.
    // A level's minimum can be any word: a range past what the distance holds stops there.
    const uint64_t derived = static_cast<uint64_t>(static_cast<uint32_t>(minimumDistance)) * 128u;
    // 128 times 0.35 gives the 44.8, and the fraction is dropped: a minimum of 7 gives 896, then
    // 313.6, then 313. A maximum of 200 lowers that to 200, while 500 or 0 leaves 313. A negative
    // minimum reads as a large unsigned word and ends at the int32_t limit.
    const double scaled = static_cast<double>(derived) * 0.35;
    constexpr uint32_t kLargest = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    uint32_t maximum = scaled >= kLargest ? kLargest : static_cast<uint32_t>(scaled);
    if (maximumDistance != 0 && static_cast<uint32_t>(maximumDistance) < maximum)
        maximum = static_cast<uint32_t>(maximumDistance);
    m_maximumDistance = static_cast<int32_t>(maximum);
}

SoundFX::~SoundFX()
{
    // releaseVoice() uses the device unchecked, so hasInstance() has to come first here.
    if (m_voicePlaying && SndDevice::hasInstance())
    {
        SndDevice::instance()->stopVoice(m_voice);
        releaseVoice();
    }
}

void SoundFX::releaseVoice()
{
    m_voicePlaying = 0;
    SndDevice::instance()->releaseVoice(m_voice);
    m_voice = -1;
}

// The std::max keeps the upper bound from falling below the lower one when a box size is negative,
// which std::clamp does not allow. A box 10 wide about x = 0 puts a listener at x = 8 on x = 5, so
// 3 away along x; a listener inside the box is at distance 0.
BcVector3 SoundFX::effectivePoint(const BcVector3& listener) const
{
    const BcVector3 centre = position();
    const BcVector3 half = m_boxSize * 0.5f;
    return {std::clamp(listener.x, centre.x - half.x, std::max(centre.x - half.x, centre.x + half.x)),
            std::clamp(listener.y, centre.y - half.y, std::max(centre.y - half.y, centre.y + half.y)),
            std::clamp(listener.z, centre.z - half.z, std::max(centre.z - half.z, centre.z + half.z))};
}

bool SoundFX::outOfRange(const BcVector3& listener) const
{
    const BcVector3 offset = effectivePoint(listener) - listener;
    return offset.length() > static_cast<float>(m_maximumDistance);
}

void SoundFX::postUpdate()
{
    SndDevice* device = SndDevice::instance();
    BcVector3 listener;
    device->listenerTransform().translation(listener);
    const BcVector3 point = effectivePoint(listener);
    const bool away = !m_on || outOfRange(listener);
    auto voiceVolume = [&]
    { return static_cast<uint32_t>(std::lround(m_appliedVolume)); };
    if (m_voicePlaying)
    {
        device->setVoicePosition(m_voice, point);
        if (away)
        {
            if (m_loopCount != 0)
            {
                // A looping effect that left its range does not start again by coming back.
                releaseVoice();
                m_startPending = 0;
            }
            else
            {
                // An effect with loop count 0 keeps its voice while it fades; only when the fade
                // level reaches zero is the voice stopped and given back.
                updateVolume(0.0f);
                device->setVoiceVolume(m_voice, voiceVolume());
                if (m_fadeLevel <= 0.0f)
                {
                    device->stopVoice(m_voice);
                    releaseVoice();
                }
            }
        }
        else if (updateVolume(1.0f))
            device->setVoiceVolume(m_voice, voiceVolume());
        return;
    }
    if (!m_on || !m_startPending || away)
        return;
    const int voice = device->allocateVoice();
    // m_startPending is left set, so the next frame can ask for a voice again.
    if (voice < 0)
        return;
    m_voice = voice;
    device->setVoiceVolume(voice, voiceVolume());
    device->setVoiceLoopCount(voice, m_loopCount);
    device->setVoiceRange(voice, static_cast<float>(m_minimumDistance),
                          static_cast<float>(m_maximumDistance));
    device->startVoice(voice, nullptr, nullptr);
    device->setVoicePosition(voice, point);
    m_voicePlaying = 1;
}

void SoundFX::appendDebugText(const BcString& prefix)
{
    m_debugText = prefix;
    m_debugText.append(m_voicePlaying ? "Playing\n" : "Not playing\n");
    m_debugText.append(m_on ? "On\n" : "Off\n");
    GsZoneObject::appendDebugText(m_debugText);
}
