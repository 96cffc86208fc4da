#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The times (milliseconds) at which one numbered semaphore of an animation fires.
class GsSemaphoreTrack
{
public:
    GsSemaphoreTrack() = default;
    GsSemaphoreTrack(int32_t number, std::vector<float> times)
        : m_number(number), m_times(std::move(times))
    {
    }

    // 0 to 31.
    int32_t number() const { return m_number; }
    const std::vector<float>& times() const { return m_times; }
    void setNumber(int32_t number) { m_number = number; }
    void addTime(float time) { m_times.push_back(time); }

    // The track's mask bit: numbers 1 to 31 are bits 0 to 30, number 0 is bit 31.
    uint32_t bit() const { return 1u << ((static_cast<uint32_t>(m_number) - 1u) & 31u); }
    // Sets the track's bit in `mask` when a node time t has from <= t <= to. Both ends count,
    // so a node on the boundary between two updates fires in both.
    void fire(uint32_t& mask, float from, float to) const;

private:
    int32_t m_number = 0;
    std::vector<float> m_times;
};
