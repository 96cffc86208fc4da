/*
 * Checks GsAnim from two sides: reading the binary file with its semaphore side file, and sampling
 * keys into a skeleton's pose or into root motion. The file tests use the animation writer for
 * good files and build bytes by hand where a damaged variant needs a cut or a patched count. The
 * sampling tests go without files and hand their tracks to setTracks(), where track 0 drives bone
 * 0, track 1 drives bone 1 and so on. A weight below 1 mixes the sampled key with the bone's blend
 * pose, which therefore has to be set before sampling.
 */
#include "models/GsAnim.h"
#include "models/GsSkeleton.h"

#include "tests/models/AnimTestSupport.h"
#include "tools/BinaryWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using animtest::AnimFolder;
using animtest::key;
using animtest::memoryKey;
using animtest::movingAnim;
using animtest::track;

constexpr float kTolerance = 1e-3f;

void expectNear(const BcVector3& actual, const BcVector3& expected, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// A little-endian 16-bit word, which the fixture writer does not have.
tools::BinaryWriter& u16(tools::BinaryWriter& out, uint16_t value)
{
    return out.u8(static_cast<uint8_t>(value)).u8(static_cast<uint8_t>(value >> 8));
}

void writeKey(tools::BinaryWriter& out, uint32_t time, float x)
{
    // A key takes 24 bytes: 4 for the time, 12 for the position and 8 for the rotation words x, y,
    // z and w. The words are fractions of 32768, so 32767 in w is as close to the identity
    // rotation as a signed word gets.
    out.u32(time).f32(x).f32(0.0f).f32(0.0f);
    for (uint16_t word : {0, 0, 0, 32767})
        u16(out, word);
}

// One track of two keys, 0 and 1000, written by hand.
std::string handWritten(uint32_t version = 4)
{
    tools::BinaryWriter out;
    // The header is the version, the start time and the end time, 12 bytes, then the track count
    // at offset 12. Each track begins with its own key count, here at offset 14, so the whole file
    // is 16 + 2 * 24 = 64 bytes.
    out.u32(version).u32(0).u32(1000);
    u16(out, 1);
    u16(out, 2);
    writeKey(out, 0, 1.0f);
    writeKey(out, 1000, 3.0f);
    return out.bytes();
}

class GsAnimFile : public AnimFolder
{
};

TEST_F(GsAnimFile, ReadsWhatTheWriterWrote)
{
    tools::AnimFile file = movingAnim(2, 1000, static_cast<float>(M_PI / 2));
    // The extra key gives track 1 three keys while track 0 keeps two, so a reader that used one
    // key count for both tracks would fail.
    file.tracks[1].insert(file.tracks[1].begin() + 1, key(400, 9.0f, 8.0f, 7.0f));
    const std::string path = writeAnim("Walk.anim", file);
    GsAnim anim;
    ASSERT_TRUE(anim.read(path.c_str()));
    EXPECT_EQ(anim.name(), path.c_str());
    EXPECT_EQ(anim.startTime(), 0.0f);
    EXPECT_EQ(anim.duration(), 1000.0f);
    ASSERT_EQ(anim.trackCount(), 2u);
    ASSERT_EQ(anim.track(1).keyCount(), 3u);
    EXPECT_EQ(anim.track(1).key(1).time, 400u);
    expectNear(anim.track(1).key(1).position, {9.0f, 8.0f, 7.0f});
    // A quarter turn about z: w and z are sqrt(0.5) as fractions of 32768.
    EXPECT_EQ(anim.track(0).key(1).rotationWords[2], 23170);
    // A w of 1 would be 32768, one more than a signed 16-bit word holds, so it is stored as 32767.
    EXPECT_EQ(anim.track(0).key(0).rotationWords[3], 32767);
    EXPECT_EQ(anim.semaphores(), nullptr);
}

TEST_F(GsAnimFile, DamagedFilesFailAndAreLogged)
{
    const std::string good = handWritten();
    tools::BinaryWriter noKeys;
    noKeys.u32(4).u32(0).u32(1000);
    u16(noKeys, 1);
    u16(noKeys, 0);
    // Both times lie within 0 to 1000, so the order of the keys is the only thing wrong here.
    tools::BinaryWriter backwards;
    backwards.u32(4).u32(0).u32(1000);
    u16(backwards, 1);
    u16(backwards, 2);
    writeKey(backwards, 500, 0.0f);
    writeKey(backwards, 100, 0.0f);
    // This file is 40 bytes long yet claims 60000 tracks. The expected message is about the count,
    // not about the file ending early.
    tools::BinaryWriter manyTracks;
    manyTracks.u32(4).u32(0).u32(1000);
    u16(manyTracks, 60000);
    u16(manyTracks, 1);
    writeKey(manyTracks, 0, 0.0f);
    std::string manyKeys = good;
    // Offset 14 is the low byte of the little-endian key count and the high byte stays 0. The 255
    // keys would need 6120 bytes where 48 are left.
    manyKeys[14] = static_cast<char>(0xFF); // the key count becomes 255

    // The header cut at 10 bytes stops inside the end time, and taking 5 bytes off the 64 leaves
    // the second key incomplete.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"empty", "", "ends early"},
        {"wrong version", handWritten(3), "version 3"},
        {"header cut", good.substr(0, 10), "ends early"},
        {"key cut", good.substr(0, good.size() - 5), "ends early"},
        {"track without keys", noKeys.bytes(), "has no keys"},
        {"keys out of order", backwards.bytes(), "earlier than the key before"},
        {"more tracks than the file holds", manyTracks.bytes(), "larger than the file"},
        {"more keys than the file holds", manyKeys, "larger than the file"},
    };
    for (const auto& c : cases)
    {
        const std::string path = m_dir.write("bad.anim", c.bytes);
        GsAnim anim;
        EXPECT_FALSE(anim.read(path.c_str())) << c.name;
        // A failed read leaves no tracks behind, even when, as in "key cut", the first key was
        // complete.
        EXPECT_EQ(anim.trackCount(), 0u) << c.name;
        EXPECT_NE(errorLog().find(c.logged), std::string::npos) << c.name << "\n" << errorLog();
        // Several cases expect the same "ends early", so the log is removed each time; otherwise
        // an earlier case's message could satisfy a later one.
        std::remove("error.log");
    }
    GsAnim missing;
    EXPECT_FALSE(missing.read("nowhere.anim"));
    EXPECT_NE(errorLog().find("missing file: nowhere.anim (GsAnim)"), std::string::npos);
}

TEST_F(GsAnimFile, TheSemaphoreSideFileIsFoundByName)
{
    const std::string path = writeAnim("Throw.anim", movingAnim(1, 1000));
    writeSema("Throw.sema", {{{3, {250.0f}}}});
    GsAnim anim;
    ASSERT_TRUE(anim.read(path.c_str()));
    ASSERT_NE(anim.semaphores(), nullptr);
    ASSERT_EQ(anim.semaphores()->tracks().size(), 1u);
    EXPECT_EQ(anim.semaphores()->tracks()[0].number(), 3);

    // A side file that cannot be read leaves the anim without semaphores, still loaded.
    m_dir.write("Throw.sema", "version 2\ntracks 0\n");
    // The anim read here still holds the semaphores of the first read, so the null below also
    // shows that a new read drops them.
    ASSERT_TRUE(anim.read(path.c_str()));
    EXPECT_EQ(anim.semaphores(), nullptr);
}

// Sampling, in code-built anims: bone 0 moves from x 0 at 0 to x 1000 at 1000.
class GsAnimSampling : public testing::Test
{
protected:
    GsAnimSampling() : m_skeleton(2)
    {
        // Bone 1 stands still at (0, 5, 0), which makes it easy to tell whether its track was
        // applied.
        m_anim.setTracks(0.0f, 1000.0f,
                         {track({memoryKey(0, 0.0f), memoryKey(1000, 1000.0f)}),
                          track({memoryKey(0, 0.0f, 5.0f), memoryKey(1000, 0.0f, 5.0f)})});
    }

    float sampledX(float time, float weight = 1.0f)
    {
        m_anim.samplePose(m_skeleton, time, weight);
        return m_skeleton.bone(0).position().x;
    }

    GsAnim m_anim;
    GsSkeleton m_skeleton;
};

TEST_F(GsAnimSampling, TimesAreWholeMillisecondsWrappedIntoTheLength)
{
    // The integer time is x - 0.5 rounded halves to even: odd whole times sample a
    // millisecond early.
    const struct
    {
        // For example, 251 gives 250.5, which rounds to the even 250, while 1000 gives 999.5 and
        // rounds up to 1000. The end itself is kept and not wrapped to 0, but 2000 does come out
        // at 0. A negative time and NaN both sample time 0.
        float time;
        float x;
    } cases[] = {{0.0f, 0.0f},     {1000.0f, 1000.0f}, {500.0f, 500.0f},
                 {1500.0f, 500.0f}, {2000.0f, 0.0f},    {250.4f, 250.0f},
                 {251.0f, 250.0f}, {999.0f, 998.0f},   {-1.0f, 0.0f},
                 {NAN, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(sampledX(c.time), c.x, kTolerance) << c.time;
}

TEST_F(GsAnimSampling, WeightsBlendFromTheBlendPose)
{
    GsBone& bone = m_skeleton.bone(0);
    // At weight 0.5 the x is 100 + (600 - 100) * 0.5 = 350. The blend rotation is a half turn
    // about z, so half-way to the sampled identity lies a quarter turn with w = sqrt(0.5).
    bone.blendPosition() = {100.0f, 0.0f, 0.0f};
    bone.blendRotation() = {0.0f, 0.0f, 1.0f, 0.0f};
    const struct
    {
        float weight;
        float x;
        // A negative value is only a marker: it sends the row to the sqrt(0.5) comparison below.
        float w;
    } cases[] = {{1.0f, 600.0f, 32767.0f / 32768.0f}, {0.0f, 100.0f, 0.0f}, {0.5f, 350.0f, -1.0f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(sampledX(600.0f, c.weight), c.x, kTolerance) << c.weight;
        if (c.w >= 0.0f)
            EXPECT_NEAR(bone.rotation().w, c.w, kTolerance) << c.weight;
        else
            EXPECT_NEAR(bone.rotation().w, std::sqrt(0.5f), 1e-3f) << c.weight;
    }
}

TEST_F(GsAnimSampling, PlaceholdersAndBonesWithoutTracksKeepTheirPose)
{
    GsSkeleton skeleton(3);
    // The name makes samplePose() pass over the bone although track 1 exists and would have put it
    // at (0, 5, 0). Bone 2 is left alone because the anim has only two tracks.
    skeleton.bone(1).setName("UNUSED");
    skeleton.bone(1).position() = {7.0f, 7.0f, 7.0f};
    skeleton.bone(2).position() = {8.0f, 8.0f, 8.0f};
    m_anim.samplePose(skeleton, 300.0f, 1.0f);
    expectNear(skeleton.bone(0).position(), {300.0f, 0.0f, 0.0f});
    expectNear(skeleton.bone(1).position(), {7.0f, 7.0f, 7.0f});
    expectNear(skeleton.bone(2).position(), {8.0f, 8.0f, 8.0f});
}

TEST(GsAnimKeys, OneKeyAndTimesOutsideTheKeysTakeTheNearestKey)
{
    GsAnim anim;
    anim.setTracks(0.0f, 1000.0f,
                   {track({memoryKey(200, 2.0f), memoryKey(600, 6.0f)}), track({memoryKey(40, 9.0f)})});
    GsSkeleton skeleton(2);
    const struct
    {
        float time;
        // Before 200 and after 600 the end keys hold without extrapolation; at 400, half-way, x is
        // 2 + 4 * 0.5 = 4. The single key of the other track applies at every time, before or
        // after its own 40.
        float x0;
    } cases[] = {{0.0f, 2.0f}, {100.0f, 2.0f}, {400.0f, 4.0f}, {800.0f, 6.0f}, {1000.0f, 6.0f}};
    for (const auto& c : cases)
    {
        anim.samplePose(skeleton, c.time, 1.0f);
        EXPECT_NEAR(skeleton.bone(0).position().x, c.x0, kTolerance) << c.time;
        EXPECT_NEAR(skeleton.bone(1).position().x, 9.0f, kTolerance) << c.time;
    }
}

TEST(GsAnimKeys, KeysSharingATimeGiveNoGapToDivideBy)
{
    GsAnim anim;
    // The two keys at 400 span no time, so interpolating between them would divide by zero and
    // give NaN or infinity. Either key may win at 400, which is why the test only asks for at
    // least 4.
    anim.setTracks(0.0f, 1000.0f,
                   {track({memoryKey(0, 0.0f), memoryKey(400, 4.0f), memoryKey(400, 8.0f),
                           memoryKey(1000, 10.0f)})});
    GsSkeleton skeleton(1);
    for (float time : {400.0f, 401.0f, 700.0f})
    {
        anim.samplePose(skeleton, time, 1.0f);
        EXPECT_TRUE(std::isfinite(skeleton.bone(0).position().x)) << time;
        EXPECT_GE(skeleton.bone(0).position().x, 4.0f) << time;
    }
}

TEST(GsAnimKeys, AZeroLengthAnimSamplesTimeZero)
{
    GsAnim anim;
    // Wrapping into a length of 0 has no meaning, so each time becomes 0 and the key at 10 is
    // never reached.
    anim.setTracks(0.0f, 0.0f, {track({memoryKey(0, 4.0f), memoryKey(10, 8.0f)})});
    GsSkeleton skeleton(1);
    for (float time : {0.0f, 5.0f, 123.0f})
    {
        EXPECT_EQ(anim.sampleTime(time), 0) << time;
        anim.samplePose(skeleton, time, 1.0f);
        EXPECT_EQ(skeleton.bone(0).position().x, 4.0f) << time;
    }
}

// Root motion: bone 0 moves from (0, 0, 0) at 0 to (1000, 2000, 3000) at 1000.
class GsAnimRootMotion : public testing::Test
{
protected:
    GsAnimRootMotion() : m_skeleton(1)
    {
        m_anim.setTracks(0.0f, 1000.0f,
                         {track({memoryKey(0, 0.0f), memoryKey(1000, 1000.0f, 2000.0f, 3000.0f)})});
        m_anim.setLockedAxes(GsAnim::lockX | GsAnim::lockZ);
    }

    GsAnim m_anim;
    GsSkeleton m_skeleton;
};

TEST_F(GsAnimRootMotion, LockedAxesChooseTheComponents)
{
    const struct
    {
        // The mask is made of bits: 5 is lockX and lockZ, 7 is all three axes. A locked axis is
        // one whose motion is reported; the others come back as 0, so mask 0 gives no motion.
        uint32_t locked;
        BcVector3 offset;
    } cases[] = {{5, {400.0f, 0.0f, 1200.0f}}, {0, {0.0f, 0.0f, 0.0f}}, {7, {400.0f, 800.0f, 1200.0f}}};
    for (const auto& c : cases)
    {
        m_anim.setLockedAxes(c.locked);
        expectNear(m_anim.rootOffset(&m_skeleton, 0, 400.0f, 1.0f), c.offset, "offset");
        // What remains is the end minus the current position: 1000 - 400 = 600 on x, and likewise
        // on y and z before masking.
        expectNear(m_anim.remainingRootOffset(&m_skeleton, 0, 400.0f, 1.0f),
                   m_anim.maskLockedAxes(BcVector3(600.0f, 1200.0f, 1800.0f)), "remaining");
        expectNear(m_anim.rootDelta(&m_skeleton, 0, 400.0f, 600.0f, 1.0f),
                   m_anim.maskLockedAxes(BcVector3(200.0f, 400.0f, 600.0f)), "delta");
    }
}

TEST_F(GsAnimRootMotion, DeltaAcrossTheWrapIsTheMotionToTheEndPlusFromTheStart)
{
    // 900 to 200: 100 to the end, then 200 from the start.
    expectNear(m_anim.rootDelta(&m_skeleton, 0, 900.0f, 200.0f, 1.0f), {300.0f, 0.0f, 900.0f});
}

TEST_F(GsAnimRootMotion, WeightedMotionBlendsFromTheSkeletonsBlendPosition)
{
    m_skeleton.bone(0).blendPosition() = {100.0f, 0.0f, 100.0f};
    // Position (400, 800, 1200) half-way from (100, 0, 100): (250, _, 650).
    expectNear(m_anim.rootOffset(&m_skeleton, 0, 400.0f, 0.5f), {250.0f, 0.0f, 650.0f});
    // Without a skeleton the blend starts at zero.
    expectNear(m_anim.rootOffset(nullptr, 0, 400.0f, 0.5f), {200.0f, 0.0f, 600.0f});
}

TEST_F(GsAnimRootMotion, ABoneWithoutATrackHasNoMotion)
{
    // These lie below the range, just past the only track and far past it; each must give zero
    // motion and not index the tracks.
    for (int32_t bone : {-1, 1, 40})
    {
        expectNear(m_anim.rootOffset(&m_skeleton, bone, 400.0f, 1.0f), {0.0f, 0.0f, 0.0f});
        expectNear(m_anim.remainingRootOffset(&m_skeleton, bone, 400.0f, 1.0f), {0.0f, 0.0f, 0.0f});
        expectNear(m_anim.rootDelta(&m_skeleton, bone, 0.0f, 400.0f, 1.0f), {0.0f, 0.0f, 0.0f});
    }
}

} // namespace
