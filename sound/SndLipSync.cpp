/*
 * Reads a track of mouth levels and turns the time since a sample's start into a level from 0 to
 * 1. read() checks the file's claims against its length before it stores anything. level() relies
 * on that: while a track is held, m_count equals the number of amplitudes.
 */
#include "sound/SndLipSync.h"

#include "base/BcFile.h"
#include "base/BcFileStream.h"
#include "base/BcLog.h"
#include "base/BcMaths.h"

#include <string_view>

namespace
{

constexpr uint32_t kHeaderBytes = 8;

// Assembled byte by byte, so neither the host's byte order nor the alignment of the buffer
// matters.
uint32_t littleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

} // namespace

BcString SndLipSync::pathFor(const BcString& samplePath)
{
    // The sample's name with its extension (the last dot of its file name) replaced; the
    // directory stays as written.
    const std::string_view path(samplePath.c_str(), samplePath.length());
    const size_t nameStart = path.find_last_of("/\\:");
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a directory. In "a.b/voice" the dot is at 1 and
    // the separator at 3, so the whole path is kept and the suffix appended.
    const bool hasExtension =
        dot != std::string_view::npos && (nameStart == std::string_view::npos || dot > nameStart);
    BcString result =
        BcString::fromBytes(path.data(), static_cast<uint32_t>(hasExtension ? dot : path.size()));
    result.appendCString(".lipsync");
    return result;
}

void SndLipSync::clear()
{
    m_count = 0;
    m_rate = kDefaultRate;
    // Swapping with an empty vector gives the memory back, which clear() on the vector need not
    // do.
    std::vector<uint8_t>().swap(m_amplitudes);
}

bool SndLipSync::read(const BcString& path)
{
    // Cleared first, so that each failed return below leaves no track instead of the previous one.
    clear();
    BcFile file;
    if (!file.open(path, BcFile::modeRead))
        return false;
    const int64_t length = file.length();
    uint8_t header[kHeaderBytes] = {};
    if (length < int64_t{kHeaderBytes} || file.stream()->read(header, kHeaderBytes) != kHeaderBytes)
    {
        logError("SndLipSync: \"%s\" is too short for its count and rate\n", path.c_str());
        return false;
    }
    const uint32_t count = littleEndian32(header);
    const uint32_t rate = littleEndian32(header + 4);
    // The count is trusted only as far as the file holds bytes for it.
    const uint64_t held = static_cast<uint64_t>(length) - kHeaderBytes;
    if (count > held)
    {
        logError("SndLipSync: \"%s\" claims %u values but holds %llu\n", path.c_str(), count,
                 static_cast<unsigned long long>(held));
        return false;
    }
    // Filled in a local and swapped in at the end, so a short read leaves the members cleared.
    std::vector<uint8_t> amplitudes(count);
    if (count > 0 && file.stream()->read(amplitudes.data(), count) != count)
    {
        logError("SndLipSync: \"%s\" could not be read whole\n", path.c_str());
        return false;
    }
    m_count = count;
    m_rate = rate;
    m_amplitudes.swap(amplitudes);
    return true;
}

float SndLipSync::level(uint32_t elapsedMs) const
{
    if (m_amplitudes.empty())
        return 0.0f;
    const uint32_t last = m_count - 1;
    const float position = static_cast<float>(m_rate) * (static_cast<float>(elapsedMs) * 0.001f);
    // Compared as a float first: a position past the last value (or beyond any integer)
    // holds the last value.
    uint32_t index = last;
    // At rate 20, 120 ms gives position 2.4 and index 2, while 130 ms gives 2.6 and index 3.
    if (position < static_cast<float>(last))
        index = static_cast<uint32_t>(roundToInt(position));
    // Still needed for huge counts: above 2^24 the float form of `last` can round upwards and let
    // a larger index through.
    if (index > last)
        index = last;
    return static_cast<float>(m_amplitudes[index]) * (1.0f / 255.0f);
}
