/*
 * Turns script messages into a device level, made of the nominal volume times the fade level times
 * 127. The ramp is worked out afresh from its stored ends and the performance timer, while the
 * fade level carries over between calls and moves one step in each updateVolume. The switch leaves
 * the fade alone: the caller of updateVolume chooses the target.
 */
#include "objects/GsSoundObject.h"

#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"

GsSoundObject::GsSoundObject(const BcString& name, float rampTime, int32_t on,
                             float initialVolume, int32_t zoneIndex)
    // Sound objects stay in the zone they were placed in: the music manager removes its
    // tracks from that zone again.
    : GsZoneObject(name, &m_frame, zoneIndex, 1), m_rampStart(initialVolume),
      m_rampEnd(initialVolume), m_on(on)
{
    setRampTime(rampTime);
}

float GsSoundObject::timerNow()
{
    return static_cast<float>(BcTimer::instance()->seconds());
}

BcVariant GsSoundObject::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property.string().compareNoCase("on") == 0)
    {
        BcVariant answer;
        answer.setFloat(static_cast<float>(m_on));
        return answer;
    }
    return GsZoneObject::getProperty(property, text);
}

// Commands and unknown words are left to the base class; finishMessage is called here just for the
// words handled in this method.
void GsSoundObject::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    const BcString& word = message->name().string();
    auto number = [message](int32_t index) { return message->argumentText(index).number(); };
    if (message->isCommand())
    {
        GsZoneObject::handleMessage();
        return;
    }
    if (word.compareNoCase("volume") == 0)
    {
        // With one argument both ends are equal, so the volume is the same at every time and the
        // start time of 0 does not matter.
        if (message->argumentCount() == 1)
            setVolumeRamp(number(0), number(0), 0.0f, 0.0f);
        else
            setVolumeRamp(number(0), number(1), number(2), timerNow());
    }
    else if (word.compareNoCase("ramptime") == 0)
        setRampTime(number(0));
    else if (word.compareNoCase("switch") == 0)
        setSwitch(static_cast<int32_t>(number(0)));
    else
    {
        GsZoneObject::handleMessage();
        return;
    }
    finishMessage();
}

float GsSoundObject::nominalVolume(float now) const
{
    const float elapsed = now - m_rampStartTime;
    if (elapsed > m_rampDuration)
        return m_rampEnd;
    // After this test elapsed is above 0 and no greater than the duration, so the division below
    // cannot meet a duration of 0.
    if (elapsed <= 0.0f)
        return m_rampStart;
    return m_rampStart + (m_rampEnd - m_rampStart) * elapsed / m_rampDuration;
}

float GsSoundObject::nominalVolume() const
{
    return nominalVolume(timerNow());
}

void GsSoundObject::setVolumeRamp(float from, float to, float seconds, float startTime)
{
    m_rampStart = from;
    m_rampEnd = to;
    m_rampDuration = seconds;
    m_rampStartTime = startTime;
}

void GsSoundObject::setRampTime(float seconds)
{
    // A ramp time of 2 gives a rate of 0.5, so a frame of 0.1 seconds moves the fade level by
    // 0.05.
    m_fadeRate = seconds == 0.0f ? kInstantFadeRate : 1.0f / seconds;
}

void GsSoundObject::setSwitch(int32_t on)
{
    if (!m_on && on)
        m_startPending = 1;
    m_on = on;
}

bool GsSoundObject::updateVolume(float target)
{
    return updateVolume(target, BcFrameClock::instance()->deltaSeconds(), timerNow());
}

bool GsSoundObject::updateVolume(float target, float elapsedSeconds, float now)
{
    const float step = elapsedSeconds * m_fadeRate;
    if (m_fadeLevel < target)
    {
        m_fadeLevel += step;
        if (m_fadeLevel > 1.0f)
            m_fadeLevel = 1.0f;
    }
    else if (m_fadeLevel > target)
    {
        m_fadeLevel -= step;
        if (m_fadeLevel < 0.0f)
            m_fadeLevel = 0.0f;
    }
    const float scaled = nominalVolume(now) * m_fadeLevel * 127.0f;
    // Cut to a whole number: a nominal 0.5 at full fade gives 63.5, so 63, and smaller changes
    // report false. Converting a negative float to unsigned is undefined, hence the test.
    const float level = scaled > 0.0f ? static_cast<float>(static_cast<uint32_t>(scaled)) : 0.0f;
    if (level == m_appliedVolume)
        return false;
    m_appliedVolume = level;
    return true;
}
