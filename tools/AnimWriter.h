#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// One key of a bone track: milliseconds, position, rotation quaternion (x, y, z, w; any
// length but zero: the writer normalises it).
struct AnimKey
{
    uint32_t time = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// A ".anim" file: one track per bone in skeleton order, running from 0 to `endTime` ms.
struct AnimFile
{
    uint32_t endTime = 0;
    std::vector<std::vector<AnimKey>> tracks;
};

// What makes the description no valid file (empty when it is valid): an end time of 0,
// more than 65535 tracks or keys, a track of fewer than two keys, a first key not at 0, a
// last key not at the end time, times not ascending, a position that is not finite, a
// rotation of zero length or not finite.
std::string animFileProblem(const AnimFile& anim);

// The file's bytes, little-endian: version 4, start 0, end time, track count (u16), per
// track its key count (u16) and 24-byte keys with the rotation as fractions of 32768
// (at most 32767). Empty when animFileProblem finds a problem.
std::string writeAnim(const AnimFile& anim);

} // namespace tools
