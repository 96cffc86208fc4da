/*
 * Parses a text file of labelled values into tracks, which then update a caller's bit mask for a
 * time interval. The order is version, track count, then for each track its number, node count and
 * nodes. A failure at any depth returns false to read(), which empties the list.
 */
#include "models/GsSemaphoreList.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMaths.h"
#include "base/BcString.h"

#include <climits>
#include <cstdlib>

namespace
{

constexpr int32_t kVersion = 1;
constexpr uint32_t kWordCapacity = 256;

// One word of the file; false at its end.
struct WordReader
{
    BcFile& file;
    // Overwritten by each next(), so a value must be converted before the following read. Labels
    // are skipped without being checked.
    char word[kWordCapacity];

    bool next() { return file.readWord(word, kWordCapacity) >= 0; }
    // A label, then its value.
    bool nextValue() { return next() && next(); }
};

// atoi without its undefined behaviour: out-of-range values saturate.
int32_t wordToInt(const char* word)
{
    // The 64-bit result lets the range tests see the excess: 99999999999 becomes INT32_MAX. A word
    // without a leading number gives 0, which is refused as a version.
    const long long value = std::strtoll(word, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool failEarlyEnd(const BcString& path, const char* what)
{
    logError("GsSemaphoreList: \"%s\" ends before %s\n", path.c_str(), what);
    return false;
}

} // namespace

bool GsSemaphoreList::read(const BcString& path)
{
    // Cleared before opening, so a failed open leaves no tracks from an earlier read.
    m_tracks.clear();
    BcFile file;
    if (!file.open(path, BcFile::modeRead))
        return false;
    logMessage("Loading semaphores ... %s\n", path.c_str());
    const bool ok = readTracks(file, path);
    file.close();
    // Tracks are appended as they are read, so a late failure would otherwise leave the first ones
    // behind.
    if (!ok)
        m_tracks.clear();
    return ok;
}

bool GsSemaphoreList::readTracks(BcFile& file, const BcString& path)
{
    WordReader in{file, {}};
    if (!in.nextValue())
        return failEarlyEnd(path, "its version");
    const int32_t version = wordToInt(in.word);
    if (version != kVersion)
    {
        logMessage("   Version out of date: version=%d  required version=%d\n", version, kVersion);
        return false;
    }
    if (!in.nextValue())
        return failEarlyEnd(path, "its track count");
    const int32_t trackCount = wordToInt(in.word);
    if (trackCount < 0)
    {
        logError("GsSemaphoreList: \"%s\" has a negative track count %d\n", path.c_str(),
                 trackCount);
        return false;
    }
    // Counts are not trusted: every track and node must be present as words, so the loops
    // end with the file however large the counts claim to be.
    for (int32_t t = 0; t < trackCount; ++t)
    {
        if (!in.nextValue())
            return failEarlyEnd(path, "the track count is reached");
        GsSemaphoreTrack track;
        // Kept to the bit numbers of a 32-bit mask: 40 becomes 31, -2 becomes 0.
        track.setNumber(static_cast<int32_t>(clampToRange(wordToInt(in.word), 0, 31)));
        if (!in.nextValue())
            return failEarlyEnd(path, "a track's node count");
        const int32_t nodeCount = wordToInt(in.word);
        if (nodeCount < 0)
        {
            logError("GsSemaphoreList: \"%s\" has a negative node count %d\n", path.c_str(),
                     nodeCount);
            return false;
        }
        for (int32_t n = 0; n < nodeCount; ++n)
        {
            // A node is two words: the first is only logged, the second is its time.
            if (!in.next())
                return failEarlyEnd(path, "the node count is reached");
            logMessage("time token = %s\n", in.word);
            if (!in.next())
                return failEarlyEnd(path, "a node's time");
            logMessage("time_ token = %s\n", in.word);
            track.addTime(std::strtof(in.word, nullptr));
        }
        m_tracks.push_back(std::move(track));
    }
    return true;
}

// One mask passes through the tracks in file order; with no tracks it stays as the caller set it.
void GsSemaphoreList::fire(uint32_t& mask, float from, float to) const
{
    for (const GsSemaphoreTrack& track : m_tracks)
        track.fire(mask, from, to);
}
