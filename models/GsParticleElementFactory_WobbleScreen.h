#pragma once

#include "models/GsParticleElementFactory.h"

// "wobblescreen": a camera shake at the particle, at its birth ("instant") or when it hits,
// stronger for faster particles between the minimum and maximum speeds.
class GsParticleElementFactory_WobbleScreen : public GsParticleElementFactory
{
public:
    std::unique_ptr<GsParticleElement> createInstance() override;
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    float minVelocity() const { return m_minVelocity; }
    float maxVelocity() const { return m_maxVelocity; }
    float startStrength() const { return m_startStrength; }
    float endStrength() const { return m_endStrength; }
    float startFrequency() const { return m_startFrequency; }
    float endFrequency() const { return m_endFrequency; }
    // Seconds.
    float duration() const { return m_duration; }
    int32_t instant() const { return m_instant; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;

private:
    // A line of exactly two numbers.
    static Line readPair(BcTokeniser& tokeniser, float& first, float& second);

    float m_minVelocity = 0.0f;
    float m_maxVelocity = 0.0f;
    float m_startStrength = 0.06f;
    float m_endStrength = 0.0f;
    float m_startFrequency = 1.0f;
    float m_endFrequency = 1.0f;
    float m_duration = 0.2f;
    int32_t m_instant = 0;
};
