#include "sys/audio/AudioClockPacer.h"

#include "sys/os/HighResolutionClock.h"

namespace sys
{

void AudioClockPacer::start()
{
    m_startTicks = HighResolutionClock::now();
    m_taken = 0;
}

uint32_t AudioClockPacer::takeDue()
{
    const int64_t elapsed = HighResolutionClock::now() - m_startTicks;
    if (elapsed <= 0)
        return 0;
    const int64_t frequency = HighResolutionClock::frequency();
    // Whole seconds and the rest apart, so that the product cannot overflow.
    const uint64_t due = static_cast<uint64_t>(elapsed / frequency) * m_rate +
                         static_cast<uint64_t>((elapsed % frequency) * m_rate / frequency);
    if (due <= m_taken)
        return 0;
    uint64_t frames = due - m_taken;
    const uint64_t limit = uint64_t{kMaxSeconds} * m_rate;
    if (frames > limit)
    {
        // Behind by more than the limit: the excess is skipped, not mixed.
        m_taken = due - limit;
        frames = limit;
    }
    m_taken += frames;
    return static_cast<uint32_t>(frames);
}

} // namespace sys
