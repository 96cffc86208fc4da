#pragma once

#include "base/BcVector3.h"
#include "objects/GsSoundObject.h"

class SndEffectResource;

// A positioned effect meant for a 3-D voice, heard within its box and range. The device
// keeps no 3-D voices, so the effect stays silent; its switch, range and fade still run.
class SoundFX : public GsSoundObject
{
    BC_DECLARE_CLASS(SoundFX, GsSoundObject)

public:
    SoundFX(const BcString& name, int32_t loopCount, float rampTime, int32_t on,
            float initialVolume, int32_t minimumDistance, int32_t maximumDistance,
            const BcVector3& position, const BcVector3& boxSize, SndEffectResource* effect,
            int32_t zoneIndex, uint32_t startWord);
    ~SoundFX() override;

    void postUpdate() override;
    void appendDebugText(const BcString& prefix) override;

    // The listener position clamped into the box around the object.
    BcVector3 effectivePoint(const BcVector3& listener) const;
    // Beyond the maximum distance from `listener`.
    bool outOfRange(const BcVector3& listener) const;

    int32_t minimumDistance() const { return m_minimumDistance; }
    int32_t maximumDistance() const { return m_maximumDistance; }
    int32_t isVoicePlaying() const { return m_voicePlaying; }
    // The effect the record named (not owned) and the record's start word.
    SndEffectResource* effect() const { return m_effect; }
    uint32_t startWord() const { return m_startWord; }
    int32_t loopCount() const { return m_loopCount; }
    const BcString& debugText() const { return m_debugText; }

private:
    void releaseVoice();

    SndEffectResource* m_effect;
    int32_t m_voice = -1;
    int32_t m_voicePlaying = 0;
    int32_t m_minimumDistance;
    int32_t m_maximumDistance;
    int32_t m_loopCount;
    BcVector3 m_boxSize;
    uint32_t m_startWord;
    BcString m_debugText;
};
