/*
 * Keeps raw timer readings and converts only their differences to milliseconds; without a start()
 * the first lap counts from tick 0.
 */
#include "base/BcStopwatch.h"

#include "base/BcTimer.h"

void BcStopwatch::start()
{
    const int64_t t = BcTimer::instance()->ticks();
    m_startTicks = t;
    m_nowTicks = t;
    m_lastReadingTicks = t;
    m_lapMs = 0.0f;
}

void BcStopwatch::lap()
{
    BcTimer* timer = BcTimer::instance();
    const int64_t t = timer->ticks();
    m_nowTicks = t;
    m_lapMs = static_cast<float>(timer->ticksToMilliseconds(t - m_lastReadingTicks));
    m_lastReadingTicks = t;
}

// Readings 100, 150 and 180 give laps of 50 and 30 ticks, and 180 - 100 = 80 here.
double BcStopwatch::accumulatedMs() const
{
    // Laps add up to the distance from the start reading.
    return BcTimer::instance()->ticksToMilliseconds(m_nowTicks - m_startTicks);
}
