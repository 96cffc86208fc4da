#pragma once

#include "models/GsParticleElementFactory.h"

class SndAudioScript;

// "collidesound": a sound of a loaded audio script played where a particle hits, louder
// for faster hits between the minimum and maximum speeds.
class GsParticleElementFactory_CollideSound : public GsParticleElementFactory
{
public:
    std::unique_ptr<GsParticleElement> createInstance() override;
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    // The audio script named by "file" (held by the sound device); null when none.
    SndAudioScript* audioScript() const { return m_audioScript; }
    int32_t soundIndex() const { return m_soundIndex; }
    float minVelocity() const { return m_minVelocity; }
    float maxVelocity() const { return m_maxVelocity; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;

private:
    SndAudioScript* m_audioScript = nullptr;
    int32_t m_soundIndex = 0;
    float m_minVelocity = 0.0f;
    float m_maxVelocity = 1.0f;
};
