#pragma once

#include "base/BcString.h"
#include "models/GsSemaphoreTrack.h"

#include <cstdint>
#include <vector>

class BcFile;

// The semaphore tracks of one animation, read from its ".sema" side file.
//
// The file is text, one label word before every value: "version 1", a track count, then per
// track its number (clamped into 0 to 31 as an unsigned word, so -1 and 40 give 31), a node
// count and that many node times in milliseconds.
class GsSemaphoreList
{
public:
    // Replaces the tracks by the file's; false (logged) when it cannot be opened, has another
    // version, or holds fewer words than its counts promise. A failed read leaves no tracks.
    bool read(const BcString& path);

    // Every track's fire over [from, to].
    void fire(uint32_t& mask, float from, float to) const;

    const std::vector<GsSemaphoreTrack>& tracks() const { return m_tracks; }
    void addTrack(const GsSemaphoreTrack& track) { m_tracks.push_back(track); }

private:
    bool readTracks(BcFile& file, const BcString& path);

    std::vector<GsSemaphoreTrack> m_tracks;
};
