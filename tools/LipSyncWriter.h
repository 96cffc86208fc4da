#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// A ".lipsync" track: a little-endian count and rate, then one amplitude byte per value.
struct LipSyncFile
{
    uint32_t rate = 20;
    std::vector<uint8_t> amplitudes;
    // The count word when not negative (the bytes written stay `amplitudes`), so that
    // tests can build files that claim more or fewer values than they hold.
    int64_t count = -1;
};

std::string writeLipSync(const LipSyncFile& file);

} // namespace tools
