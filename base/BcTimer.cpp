#include "base/BcTimer.h"

#include "sys/os/HighResolutionClock.h"

// The main thread is not pinned to a processor: the clock reads the same on every processor,
// and pinning would put the main thread of every running game (and of tests run side by side)
// on the first processor while the others idle.
BcTimer::BcTimer()
{
    m_frequency = sys::HighResolutionClock::frequency();
    m_startCount = sys::HighResolutionClock::now();
    m_lastCount = m_startCount;
}

int64_t BcTimer::ticks()
{
    m_lastCount = sys::HighResolutionClock::now();
    return m_lastCount - m_startCount;
}

double BcTimer::seconds()
{
    return static_cast<double>(ticks()) / static_cast<double>(m_frequency);
}

double BcTimer::milliseconds()
{
    return seconds() * 1000.0;
}

double BcTimer::ticksToMilliseconds(int64_t ticks) const
{
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(m_frequency);
}
