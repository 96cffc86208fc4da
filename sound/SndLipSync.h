#pragma once

#include "base/BcString.h"

#include <cstdint>
#include <vector>

// The amplitude track that lets a character's mouth follow a spoken sample: a ".lipsync"
// file beside the sample (same directory and base name) holding a count, a rate in values
// per second and one amplitude byte per value, all little-endian. Read when an audio script
// adds the sample; looked up by the time since the sample's channel started.
class SndLipSync
{
public:
    static constexpr uint32_t kDefaultRate = 20;

    // The track file of a sample: its extension replaced by ".lipsync".
    static BcString pathFor(const BcString& samplePath);

    // Reads the file; false when there is none or it is unusable, which leaves no track
    // (count 0, rate 20). A file shorter than its count says is refused (logged), so the
    // allocation never exceeds what the file holds.
    bool read(const BcString& path);
    // The level at `elapsedMs` after the start, 0 to 1; the last value holds to the end, and
    // 0 without a track.
    float level(uint32_t elapsedMs) const;

    uint32_t count() const { return m_count; }
    uint32_t rate() const { return m_rate; }
    bool hasTrack() const { return !m_amplitudes.empty(); }
    const std::vector<uint8_t>& amplitudes() const { return m_amplitudes; }

private:
    void clear();

    uint32_t m_count = 0;
    uint32_t m_rate = kDefaultRate;
    std::vector<uint8_t> m_amplitudes;
};
