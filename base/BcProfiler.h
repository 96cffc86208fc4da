#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The developer's frame-profiling settings. It keeps a cleared timing store stamped with its
// creation time, the display settings, and whether a level is running (the level sets that
// flag as it enters and leaves its running phase). No code section is timed and no report
// is drawn: those tools are not part of this game. Main thread only.
class BcProfiler : public BcSingletonObject<BcProfiler>
{
    BC_DECLARE_CLASS(BcProfiler, BcSingletonObject<BcProfiler>)

public:
    static constexpr std::size_t slotCount = 64;

    BcProfiler();
    ~BcProfiler() override = default;

    // Set by the level while it is in its running phase.
    void setEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    bool enabled() const { return m_enabled != 0; }

    int32_t displayMode() const { return m_displayMode; }
    int32_t displayFrame() const { return m_displayFrame; }
    int32_t displayFrameCopy() const { return m_displayFrameCopy; }
    // Timer milliseconds when the profiler was made.
    double startTimeMs() const { return m_startTimeMs; }
    // Milliseconds held by timing slot `index` (below slotCount).
    double slot(std::size_t index) const { return m_slots[index]; }
    std::size_t namedSlotCount() const { return m_namedSlots.size(); }
    int32_t nextSlot() const { return m_nextSlot; }

private:
    double m_startTimeMs = 0.0;
    std::array<double, slotCount> m_slots{};
    int32_t m_displayMode = 0;
    int32_t m_displayFrame = 1;
    int32_t m_displayFrameCopy = 0;
    int32_t m_enabled = 0;
    // Section names and their slot numbers; the next free slot starts at 1.
    std::vector<std::pair<BcString, int32_t>> m_namedSlots;
    int32_t m_nextSlot = 1;
};
