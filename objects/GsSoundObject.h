#pragma once

#include "world/GsTransform.h"
#include "world/GsZoneObject.h"

#include <cstdint>

// A sound placed in a level: a nominal volume that scripts set or ramp, an on/off switch
// with a timed fade, and the device level (0-127) made of both. Scripts drive it with
// "volume", "ramptime" and "switch"; the property "on" reads the switch.
class GsSoundObject : public GsZoneObject
{
    BC_DECLARE_CLASS(GsSoundObject, GsZoneObject)

public:
    // Fade rate used for a ramp time of 0: the fade is over within a frame.
    static constexpr float kInstantFadeRate = 10000.0f;

    GsSoundObject(const BcString& name, float rampTime, int32_t on, float initialVolume,
                  int32_t zoneIndex);
    ~GsSoundObject() override = default;

    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    void handleMessage() override;

    // The ramp's value at `now` (seconds of the performance timer).
    float nominalVolume(float now) const;
    // The same at the timer's present time.
    float nominalVolume() const;
    // Ramps from `from` to `to` over `seconds`, starting at `startTime`.
    void setVolumeRamp(float from, float to, float seconds, float startTime);
    void setRampTime(float seconds);
    // Turns on or off; turning on from off asks for a new start.
    void setSwitch(int32_t on);

    // Moves the fade level toward `target` by the frame's step and recomputes the device
    // level; true when that level changed.
    bool updateVolume(float target);
    // The same with an explicit elapsed time and timer time.
    bool updateVolume(float target, float elapsedSeconds, float now);

    float appliedVolume() const { return m_appliedVolume; }
    float fadeLevel() const { return m_fadeLevel; }
    float fadeRate() const { return m_fadeRate; }
    int32_t isOn() const { return m_on; }
    int32_t startPending() const { return m_startPending; }

protected:
    // The timer's present time in seconds.
    static float timerNow();

    float m_rampStart = 0.0f;
    float m_rampEnd = 0.0f;
    float m_rampStartTime = 0.0f;
    float m_rampDuration = 0.0f;
    float m_appliedVolume = 0.0f;
    float m_fadeLevel = 0.0f;
    float m_fadeRate = kInstantFadeRate;
    int32_t m_on = 0;
    int32_t m_startPending = 1;
    GsTransform m_frame;
};
