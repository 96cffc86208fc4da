#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcStopwatch.h"

#include <cstdint>

// The per-frame time step the whole game advances by. step() runs once per frame (the main
// loop, before the root state's update): the real step is at least 1 ms, the game step is
// the real one scaled and then capped (100 ms by default), and both are added up. Updates
// read the step and totals from here; nothing passes them down. Main thread only.
class BcFrameClock : public BcSingletonObject<BcFrameClock>
{
    BC_DECLARE_CLASS(BcFrameClock, BcSingletonObject<BcFrameClock>)

public:
    BcFrameClock();

    // Measures the frame since the previous step and advances the totals.
    void step();
    // Zeroes the steps and totals and restores scales and cap; the stopwatch runs on.
    void reset();

    // This frame's game step (scaled and capped), in milliseconds and in seconds.
    float deltaMs() const { return m_deltaMs; }
    float deltaSeconds() const { return m_deltaSeconds; }
    // This frame's real step in milliseconds (at least 1).
    float rawDeltaMs() const { return m_rawDeltaMs; }
    // Running totals. Kept in double so that they stay exact over hours of play.
    double gameTimeMs() const { return m_gameTimeMs; }
    double realTimeMs() const { return m_realTimeMs; }
    // Total game time in seconds.
    double gameTime() const { return m_gameTime; }
    // Steps taken so far (0 before the first): a stamp for work done once a frame however
    // often a frame asks for it. Never reset, so that a stamp never matches a later frame.
    uint64_t frameNumber() const { return m_frameNumber; }

    // Game speed: 0 freezes game time, 0.2 is slow motion, 1 is normal.
    void setTimeScale(float scale) { m_timeScale = scale; }
    float timeScale() const { return m_timeScale; }
    // A second factor multiplied in.
    void setSpeedScale(float scale) { m_speedScale = scale; }
    float speedScale() const { return m_speedScale; }
    // Cap of the game step in milliseconds; not positive means no cap.
    void setMaxDeltaMs(float maxMs) { m_maxDeltaMs = maxMs; }
    float maxDeltaMs() const { return m_maxDeltaMs; }

private:
    float scaledAndCapped(float realMs) const;

    BcStopwatch m_stopwatch;
    float m_deltaMs = 0.0f;
    float m_rawDeltaMs = 0.0f;
    float m_deltaSeconds = 0.0f;
    double m_gameTimeMs = 0.0;
    double m_realTimeMs = 0.0;
    double m_gameTime = 0.0;
    uint64_t m_frameNumber = 0;
    float m_timeScale = 1.0f;
    float m_speedScale = 1.0f;
    float m_maxDeltaMs = 100.0f;
};
