#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "models/GsAnimTrack.h"
#include "models/GsSemaphoreList.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcArchive;
class GsSkeleton;

// One ".anim" file: a track of keys per bone (track i animates bone i) over a time range in
// milliseconds, and the semaphores of its ".sema" side file when there is one.
//
// The file, little-endian without padding: version (u32, 4), start and end time (u32 ms),
// track count (u16), then per track a key count (u16) and that many 24-byte keys.
class GsAnim : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsAnim)

public:
    // Locked-axis bits: the axes on which the root bone's motion becomes root motion.
    static constexpr uint32_t lockX = 1;
    static constexpr uint32_t lockY = 2;
    static constexpr uint32_t lockZ = 4;

    GsAnim() = default;
    GsAnim(const GsAnim&) = delete;
    GsAnim& operator=(const GsAnim&) = delete;
    virtual ~GsAnim() = default;

    // Reads the file and its ".sema" side file. False (logged) when the file cannot be
    // opened, has another version, ends early or holds a track without keys or with keys out
    // of time order; the anim is then left without tracks.
    bool read(const BcString& path);
    // Reads a ".sema" file into a new semaphore list; false, and no semaphores, when it
    // cannot be read.
    bool readSemaphores(const BcString& path);

    const BcString& name() const { return m_name; }
    float startTime() const { return m_start; }
    float endTime() const { return m_end; }
    // The end time.
    float duration() const { return m_end; }
    uint32_t trackCount() const { return static_cast<uint32_t>(m_tracks.size()); }
    const GsAnimTrack& track(uint32_t i) const { return m_tracks[i]; }
    uint32_t lockedAxes() const { return m_lockedAxes; }
    void setLockedAxes(uint32_t bits) { m_lockedAxes = bits; }
    // Null when the anim has no semaphores.
    const GsSemaphoreList* semaphores() const { return m_semaphores.get(); }

    // Poses every bone that has a track and is not a placeholder, at `time` ms: with weight
    // exactly 1 the sampled pose, otherwise a blend from the bone's blend pose towards it.
    // Writes rotations and positions only; the caller updates the skeleton.
    void samplePose(GsSkeleton& skeleton, float time, float weight) const;

    // Root motion of bone `track`, masked to the locked axes; zero when the anim has no such
    // track. With a weight other than 1 the positions blend from that bone's blend position
    // in `skeleton` (from zero when the skeleton is null or lacks the bone).
    // The motion from the first key to `time`.
    BcVector3 rootOffset(const GsSkeleton* skeleton, int32_t track, float time,
                         float weight) const;
    // The motion from `time` to the last key.
    BcVector3 remainingRootOffset(const GsSkeleton* skeleton, int32_t track, float time,
                                  float weight) const;
    // The motion from `fromTime` to `toTime`; across the end when toTime < fromTime.
    BcVector3 rootDelta(const GsSkeleton* skeleton, int32_t track, float fromTime, float toTime,
                        float weight) const;
    // The vector with every component of an axis that is not locked set to 0.
    BcVector3 maskLockedAxes(const BcVector3& v) const;

    // The whole milliseconds sampled for a time: the end time as it is, other times wrapped
    // into the anim's length (time 0 for an anim of no length).
    int32_t sampleTime(float time) const;
    // The pose of a track at whole milliseconds; times outside the keys take the nearest
    // key.
    void sampleTrack(uint32_t track, int32_t time, BcQuaternion& rotation,
                     BcVector3& position) const;

    // For building anims in code (tests, tools): replaces the tracks and times.
    void setTracks(float startTime, float endTime, std::vector<GsAnimTrack> tracks);

private:
    // The keys around `time` and the fraction between them.
    struct KeyPair
    {
        const GsAnimKey* a;
        const GsAnimKey* b;
        float fraction;
    };
    static KeyPair findKeys(const GsAnimTrack& track, int32_t time);
    bool readTracks(BcArchive& in);
    BcVector3 weightedPosition(const GsSkeleton* skeleton, int32_t track, float time,
                               float weight) const;

    BcString m_name;
    float m_start = 0.0f;
    float m_end = 0.0f;
    std::vector<GsAnimTrack> m_tracks;
    uint32_t m_lockedAxes = 0;
    std::unique_ptr<GsSemaphoreList> m_semaphores;
};
