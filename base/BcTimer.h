#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

// The one source of wall time: the high-resolution counter, read from the moment the timer
// was made. Made on first use, from the main thread, which it pins to the first processor.
class BcTimer : public BcSingletonObject<BcTimer>
{
    BC_DECLARE_CLASS(BcTimer, BcSingletonObject<BcTimer>)

public:
    BcTimer();

    // Counter ticks since the timer was made (64-bit: exact for the whole run).
    int64_t ticks();
    // Ticks per second.
    int64_t frequency() const { return m_frequency; }
    // Time since the timer was made.
    double seconds();
    double milliseconds();
    // A tick count as milliseconds.
    double ticksToMilliseconds(int64_t ticks) const;

private:
    int64_t m_frequency;
    int64_t m_startCount;
    int64_t m_lastCount;
};
