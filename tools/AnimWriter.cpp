/*
 * Turns an animation description into the bytes of a file, or into an empty string if the
 * description breaks a rule. The whole description is checked first, and the put functions then
 * append to one string without checks of their own, relying on that pass.
 */
#include "tools/AnimWriter.h"

#include <cmath>
#include <cstring>

namespace tools
{

namespace
{

constexpr uint32_t kVersion = 4;
constexpr size_t kMaxCount = 65535;

void putU16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, which together with putU16 gives little-endian order on any host.
void putU32(std::string& out, uint32_t value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

void putF32(std::string& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, bits);
}

// Summed in double, where the square of even the largest float does not overflow.
double rotationLength(const AnimKey& key)
{
    double sum = 0.0;
    for (float c : key.rotation)
        sum += static_cast<double>(c) * c;
    return std::sqrt(sum);
}

// A unit component as a fraction of 32768, kept within a signed 16-bit word.
uint16_t rotationWord(double component)
{
    // A component of 1.0 gives 32768, one more than a signed word holds, so it becomes 32767. The
    // lower limit mirrors this at -32767.
    long word = std::lround(component * 32768.0);
    if (word > 32767)
        word = 32767;
    if (word < -32767)
        word = -32767;
    return static_cast<uint16_t>(static_cast<int16_t>(word));
}

std::string keyProblem(const AnimKey& key)
{
    for (float c : key.position)
    {
        if (!std::isfinite(c))
            return "a position is not finite";
    }
    // A NaN or infinite component carries through to the length, so this one test covers all four.
    const double length = rotationLength(key);
    if (!std::isfinite(length) || length == 0.0)
        return "a rotation has no direction";
    return "";
}

std::string trackProblem(const std::vector<AnimKey>& keys, uint32_t endTime)
{
    // Must come first: front() and back() below need a track that is not empty.
    if (keys.size() < 2)
        return "a track has fewer than two keys";
    if (keys.size() > kMaxCount)
        return "a track has more than 65535 keys";
    if (keys.front().time != 0)
        return "a track's first key is not at 0";
    if (keys.back().time != endTime)
        return "a track's last key is not at the end time";
    for (size_t k = 0; k < keys.size(); ++k)
    {
        // Equal times are refused too.
        if (k > 0 && keys[k].time <= keys[k - 1].time)
            return "a track's key times do not ascend";
        std::string problem = keyProblem(keys[k]);
        if (!problem.empty())
            return problem;
    }
    return "";
}

void putKey(std::string& out, const AnimKey& key)
{
    putU32(out, key.time);
    for (float c : key.position)
        putF32(out, c);
    // Not zero here, since keyProblem has refused such keys.
    const double length = rotationLength(key);
    for (float c : key.rotation)
        putU16(out, rotationWord(c / length));
}

} // namespace

std::string animFileProblem(const AnimFile& anim)
{
    if (anim.endTime == 0)
        return "the end time is 0";
    if (anim.tracks.size() > kMaxCount)
        return "more than 65535 tracks";
    for (const std::vector<AnimKey>& keys : anim.tracks)
    {
        std::string problem = trackProblem(keys, anim.endTime);
        if (!problem.empty())
            return problem;
    }
    return "";
}

std::string writeAnim(const AnimFile& anim)
{
    if (!animFileProblem(anim).empty())
        return "";
    std::string out;
    putU32(out, kVersion);
    putU32(out, 0);
    putU32(out, anim.endTime);
    // The counts fit 16 bits because larger ones were refused. The header takes 14 bytes and a
    // track of two keys 2 + 2 * 24 = 50, so a file with one such track has 64.
    putU16(out, static_cast<uint32_t>(anim.tracks.size()));
    for (const std::vector<AnimKey>& keys : anim.tracks)
    {
        putU16(out, static_cast<uint32_t>(keys.size()));
        for (const AnimKey& key : keys)
            putKey(out, key);
    }
    return out;
}

} // namespace tools
