#include "base/BcFrameClock.h"

BcFrameClock::BcFrameClock()
{
    m_stopwatch.start();
}

void BcFrameClock::reset()
{
    m_deltaMs = 0.0f;
    m_rawDeltaMs = 0.0f;
    m_deltaSeconds = 0.0f;
    m_gameTimeMs = 0.0;
    m_realTimeMs = 0.0;
    m_gameTime = 0.0;
    m_timeScale = 1.0f;
    m_speedScale = 1.0f;
    m_maxDeltaMs = 100.0f;
}

float BcFrameClock::scaledAndCapped(float realMs) const
{
    float ms = m_speedScale * m_timeScale * realMs;
    // The cap applies after scaling: a long stall (a load) moves the game 100 ms at most.
    if (m_maxDeltaMs > 0.0f && ms > m_maxDeltaMs)
        ms = m_maxDeltaMs;
    return ms;
}

void BcFrameClock::step()
{
    ++m_frameNumber;
    m_stopwatch.lap();
    float realMs = m_stopwatch.lapMs();
    // A frame never counts as shorter than one millisecond.
    if (realMs < 1.0f)
        realMs = 1.0f;
    m_rawDeltaMs = realMs;
    m_deltaMs = scaledAndCapped(realMs);
    m_deltaSeconds = m_deltaMs * 0.001f;
    m_realTimeMs += m_rawDeltaMs;
    m_gameTimeMs += m_deltaMs;
    m_gameTime += m_deltaSeconds;
}
