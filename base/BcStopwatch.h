#pragma once

#include <cstdint>

// Measures laps of the timer (BcTimer). Readings are kept as 64-bit ticks, so that laps
// stay exact however long the game runs; only the lap itself is a float.
class BcStopwatch
{
public:
    // Takes a reading; the lap and the accumulated time start from 0.
    void start();
    // Takes a reading; the lap is the time since the previous start or lap.
    void lap();

    // The last lap in milliseconds.
    float lapMs() const { return m_lapMs; }
    // The sum of the laps since start, in milliseconds.
    double accumulatedMs() const;
    // Timer ticks of the latest and the previous reading.
    int64_t nowTicks() const { return m_nowTicks; }
    int64_t lastReadingTicks() const { return m_lastReadingTicks; }

private:
    int64_t m_startTicks = 0;
    int64_t m_lastReadingTicks = 0;
    int64_t m_nowTicks = 0;
    float m_lapMs = 0.0f;
};
