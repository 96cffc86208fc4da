#pragma once

#include <cstdint>

namespace sys
{

// How many output frames are due by sys::HighResolutionClock since start(): outputs that
// consume at the real-time rate ask it, so that a run on the virtual clock repeats exactly.
class AudioClockPacer
{
public:
    explicit AudioClockPacer(uint32_t rate) : m_rate(rate) {}

    void start();
    // Frames due now that were not yet taken; marks them taken.
    uint32_t takeDue();

private:
    // At most this much is taken at once, so that a long stall does not mix for ages.
    static constexpr uint32_t kMaxSeconds = 10;

    uint32_t m_rate;
    int64_t m_startTicks = 0;
    uint64_t m_taken = 0;
};

} // namespace sys
