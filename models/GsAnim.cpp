/*
 * Loads keyframe tracks from a file and turns a time into bone poses and root motion. read() fills
 * the tracks through readTracks(), whose checks give findKeys() what it relies on: one key or more
 * per track, in time order. Posing and root motion both go from sampleTime() through sampleTrack()
 * to findKeys(), which picks two keys and a fraction to interpolate with. The root motion methods
 * then subtract positions sampled this way and mask the result to the locked axes.
 */
#include "models/GsAnim.h"

#include "base/BcArchive.h"
#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMaths.h"
#include "base/BcMissingAssetReport.h"
#include "models/GsSkeleton.h"

#include <algorithm>

namespace
{

constexpr uint32_t kVersion = 4;
// 4 bytes of time, 12 of position and 8 of rotation words: what readKey() takes from the file for
// each key.
constexpr uint32_t kKeyBytes = 24;

// Builds the value low byte first, whatever the host's byte order: bytes 0x34, 0x12 give 0x1234.
uint16_t readU16(BcArchive& in)
{
    uint8_t bytes[2] = {0, 0};
    in.serialise(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void readKey(BcArchive& in, GsAnimKey& key)
{
    readFromStream(in, &key.time);
    serialiseVector3(in, key.position);
    for (int16_t& word : key.rotationWords)
    {
        const uint16_t bits = readU16(in);
        // The upper half of the unsigned range becomes negative: 0xC000 turns into -16384, which
        // GsAnimKey::rotation() scales to -0.5.
        word = static_cast<int16_t>(bits);
    }
}

// "drive\directory\name.anim" gives "drive\directory\name.sema".
BcString semaphorePath(const BcString& animPath)
{
    BcString drive, directory, name, extension;
    animPath.splitPath(drive, directory, name, extension);
    BcString path = drive;
    path.append(directory);
    path.append(name);
    path.appendCString(".sema");
    return path;
}

} // namespace

bool GsAnim::read(const BcString& path)
{
    // Dropping the old tracks and semaphores before opening means each early return leaves none
    // behind. The name and times keep their former values until the version has matched.
    m_tracks.clear();
    m_semaphores.reset();
    BcArchive in;
    if (!in.open(path, false))
    {
        reportMissingAsset(BcMissingAssetReport::kFile, path.c_str(), "GsAnim");
        return false;
    }
    uint32_t version = 0;
    readFromStream(in, &version);
    if (version != kVersion)
    {
        // A file too short to hold a version is reported by close(), so this message is kept for a
        // number that was really read.
        if (!in.failed())
            logError("GsAnim: \"%s\" has version %u, not %u\n", path.c_str(), version, kVersion);
        in.close();
        return false;
    }
    // Set before readTracks(), whose error messages print it.
    m_name = path;
    uint32_t start = 0;
    uint32_t end = 0;
    readFromStream(in, &start);
    readFromStream(in, &end);
    m_start = static_cast<float>(start);
    m_end = static_cast<float>(end);
    // Kept in a variable, with close() tested first below, so that the archive is closed even when
    // the tracks were bad.
    const bool tracksRead = readTracks(in);
    // close() logs a file that ended early.
    if (!in.close() || !tracksRead)
    {
        m_tracks.clear();
        return false;
    }
    const BcString sema = semaphorePath(path);
    // The side file is optional and its result is not passed on: an anim whose semaphores cannot
    // be read still counts as read.
    if (fileExists(sema))
        readSemaphores(sema);
    return true;
}

// On failure the tracks may be partly filled; read() clears them.
bool GsAnim::readTracks(BcArchive& in)
{
    const uint16_t trackCount = readU16(in);
    // Each track holds at least its key count: a count the file cannot hold fails here.
    if (in.failed() || !in.checkCount(trackCount, 2))
        return false;
    // Sized only after the count passed the check, so a damaged count cannot ask for memory out of
    // proportion to the file.
    m_tracks.resize(trackCount);
    for (uint32_t t = 0; t < trackCount; ++t)
    {
        const uint16_t keyCount = readU16(in);
        if (in.failed() || !in.checkCount(keyCount, kKeyBytes))
            return false;
        // findKeys() takes front() and back() of the keys, which is undefined for an empty vector.
        if (keyCount == 0)
        {
            logError("GsAnim: track %u of \"%s\" has no keys\n", t, m_name.c_str());
            return false;
        }
        std::vector<GsAnimKey>& keys = m_tracks[t].keys();
        keys.resize(keyCount);
        for (uint32_t k = 0; k < keyCount; ++k)
        {
            readKey(in, keys[k]);
            // findKeys() searches by halving, which needs ascending times. Equal times pass: keys
            // at 0, 100, 100 are accepted.
            if (k > 0 && keys[k].time < keys[k - 1].time)
            {
                logError("GsAnim: key %u of track %u of \"%s\" is earlier than the key before it\n",
                         k, t, m_name.c_str());
                return false;
            }
        }
        if (in.failed())
            return false;
    }
    return true;
}

bool GsAnim::readSemaphores(const BcString& path)
{
    auto list = std::make_unique<GsSemaphoreList>();
    if (!list->read(path))
    {
        m_semaphores.reset();
        return false;
    }
    // Installed only once fully read, so semaphores() does not return a half-filled list.
    m_semaphores = std::move(list);
    return true;
}

// Nothing is checked here: the caller must supply tracks that each have at least one key, in time
// order, as readTracks() would. Name, locked axes and semaphores stay as they were.
void GsAnim::setTracks(float startTime, float endTime, std::vector<GsAnimTrack> tracks)
{
    m_start = startTime;
    m_end = endTime;
    m_tracks = std::move(tracks);
}

int32_t GsAnim::sampleTime(float time) const
{
    // Without this case the end would wrap to the start: with times 0 to 1000, 1000 stays 1000
    // while 1250 gives 250. The exact comparison works for a held anim because GsAnimPlayer sets
    // its time to this same value.
    if (time == m_end)
        return fastFloor(m_end);
    const float length = m_end - m_start;
    if (length == 0.0f)
        return 0;
    return fastFloor(floatMod(time, length));
}

// The returned pointers lead into the track's own keys, so they last only until the tracks are
// changed.
GsAnim::KeyPair GsAnim::findKeys(const GsAnimTrack& track, int32_t time)
{
    const std::vector<GsAnimKey>& keys = track.keys();
    const GsAnimKey& first = keys.front();
    const GsAnimKey& last = keys.back();
    if (keys.size() == 1)
        return {&first, &first, 0.0f};
    // 64 bits hold both the signed time and the unsigned key times. Compared as 32-bit unsigned
    // values, a time of -1 would count as later than almost any key.
    const int64_t t = time;
    // Tested before the first key, so when all keys share one time the last of them wins.
    if (t >= static_cast<int64_t>(last.time))
        return {&keys[keys.size() - 2], &last, 1.0f};
    if (t <= static_cast<int64_t>(first.time))
        return {&first, &keys[1], 0.0f};
    // first.time < t < last.time: the first key later than t exists and is not key 0.
    const auto later = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](int64_t value, const GsAnimKey& key)
                                        { return value < static_cast<int64_t>(key.time); });
    // With keys at 0, 100 and 200 and t = 150, b is the key at 200, a the one at 100 and the
    // fraction 0.5. Where several keys share the time t, a is the last of them and the fraction is
    // 0.
    const GsAnimKey& b = *later;
    const GsAnimKey& a = *(later - 1);
    const float span = static_cast<float>(b.time - a.time);
    const float fraction = span > 0.0f ? static_cast<float>(t - a.time) / span : 0.0f;
    return {&a, &b, fraction};
}

// The index is not checked, so callers must keep it below trackCount(). Positions interpolate
// linearly: x of 10 and 20 with a fraction of 0.25 gives 12.5.
void GsAnim::sampleTrack(uint32_t track, int32_t time, BcQuaternion& rotation,
                         BcVector3& position) const
{
    const KeyPair keys = findKeys(m_tracks[track], time);
    BcQuaternion::slerp(rotation, keys.fraction, keys.a->rotation(), keys.b->rotation());
    position = keys.a->position + (keys.b->position - keys.a->position) * keys.fraction;
}

void GsAnim::samplePose(GsSkeleton& skeleton, float time, float weight) const
{
    const int32_t t = sampleTime(time);
    // A skeleton with more bones than the anim has tracks keeps the extra bones' poses.
    const uint32_t count = std::min(skeleton.boneCount(), trackCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        GsBone& bone = skeleton.bone(i);
        if (bone.isUnused())
            continue;
        BcQuaternion rotation;
        BcVector3 position;
        sampleTrack(i, t, rotation, position);
        if (weight == 1.0f)
        {
            bone.rotation() = rotation;
            bone.position() = position;
        }
        else
        {
            // The blend starts from the bone's stored blend pose, not from its current one, so
            // repeated calls do not creep towards the sample. A blend x of 2 and a sampled x of 10
            // with weight 0.25 give 4.
            BcQuaternion::slerp(bone.rotation(), weight, bone.blendRotation(), rotation);
            bone.position() =
                bone.blendPosition() + (position - bone.blendPosition()) * weight;
        }
    }
}

// Bits 5 turn (1, 2, 3) into (1, 0, 3). Masking twice changes nothing, so the root motion methods
// can mask sums of vectors that are already masked.
BcVector3 GsAnim::maskLockedAxes(const BcVector3& v) const
{
    return {(m_lockedAxes & lockX) ? v.x : 0.0f, (m_lockedAxes & lockY) ? v.y : 0.0f,
            (m_lockedAxes & lockZ) ? v.z : 0.0f};
}

// Blends a position just as samplePose() does, so root motion matches the pose shown. The track
// index must already have been checked by the caller.
BcVector3 GsAnim::weightedPosition(const GsSkeleton* skeleton, int32_t track, float time,
                                   float weight) const
{
    BcQuaternion rotation;
    BcVector3 position;
    sampleTrack(static_cast<uint32_t>(track), sampleTime(time), rotation, position);
    if (weight == 1.0f)
        return position;
    BcVector3 blend = BcVector3::zero();
    if (skeleton && static_cast<uint32_t>(track) < skeleton->boneCount())
        blend = skeleton->bone(static_cast<uint32_t>(track)).blendPosition();
    return blend + (position - blend) * weight;
}

BcVector3 GsAnim::rootOffset(const GsSkeleton* skeleton, int32_t track, float time,
                             float weight) const
{
    if (track < 0 || static_cast<uint32_t>(track) >= trackCount())
        return BcVector3::zero();
    const BcVector3 position = weightedPosition(skeleton, track, time, weight);
    // Only the sampled position is blended; the first key's is taken as stored. In a forward
    // rootDelta() it cancels out, as both offsets subtract it.
    return maskLockedAxes(position - m_tracks[track].keys().front().position);
}

BcVector3 GsAnim::remainingRootOffset(const GsSkeleton* skeleton, int32_t track, float time,
                                      float weight) const
{
    if (track < 0 || static_cast<uint32_t>(track) >= trackCount())
        return BcVector3::zero();
    const std::vector<GsAnimKey>& keys = m_tracks[track].keys();
    const BcVector3 whole = keys.back().position - keys.front().position;
    return maskLockedAxes(whole - rootOffset(skeleton, track, time, weight));
}

// A toTime below fromTime is read as one crossing of the end. If x runs evenly from 0 to 100 over
// 0 to 1000 ms, going from 900 to 100 at weight 1 gives 10 up to the end plus 10 from the start,
// 20 in all.
BcVector3 GsAnim::rootDelta(const GsSkeleton* skeleton, int32_t track, float fromTime,
                            float toTime, float weight) const
{
    if (track < 0 || static_cast<uint32_t>(track) >= trackCount())
        return BcVector3::zero();
    if (toTime >= fromTime)
        return maskLockedAxes(rootOffset(skeleton, track, toTime, weight) -
                              rootOffset(skeleton, track, fromTime, weight));
    return maskLockedAxes(remainingRootOffset(skeleton, track, fromTime, weight) +
                          rootOffset(skeleton, track, toTime, weight));
}
