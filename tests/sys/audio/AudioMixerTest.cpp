/*
 * Checks the mixer and its outputs against exact results. Tests on the AudioTest fixture fill a
 * buffer with known samples, play it, mix a number of output frames and compare the interleaved
 * left and right values, the status and the cursor, which counts bytes and not frames. The
 * AudioOutputTest cases make their own outputs or devices, or just ask which output would be
 * chosen. Those that depend on time switch the process-wide clock to virtual first and back at the
 * end.
 */
#include "sys/audio/CaptureAudioOutput.h"
#include "sys/audio/NullAudioOutput.h"
#include "sys/os/Event.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tests/sys/audio/AudioTestDevice.h"
#include "tools/WavWriter.h"

#include <cmath>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using sys::AudioBuffer;

// Takes interleaved stereo, so each silent frame adds two zeros: three frames add six values.
std::vector<int16_t> withSilence(std::vector<int16_t> frames, size_t silentFrames)
{
    frames.insert(frames.end(), silentFrames * 2, 0);
    return frames;
}

TEST_F(AudioTest, EachFormatPlaysOnceSampleForSampleThenFallsSilent)
{
    struct Case
    {
        const char* name;
        uint16_t channels, bits;
        std::string bytes;
        std::vector<int16_t> stereo;
    };
    // Eight-bit samples are unsigned around 0x80 and scale by 256: 0x81 gives 256, 0xFF gives 127
    // * 256 = 32512 and 0x00 gives -32768. A mono sample is expected on both sides.
    const Case cases[] = {
        {"16-bit mono", 1, 16, tools::pcm16({100, -200, 32767, -32768}),
         both({100, -200, 32767, -32768})},
        {"16-bit stereo", 2, 16, tools::pcm16({1, 2, -3, 4}), {1, 2, -3, 4}},
        {"8-bit mono", 1, 8, tools::pcm8({0x80, 0x81, 0x7F, 0xFF, 0x00}),
         both({0, 256, -256, 32512, -32768})},
        {"8-bit stereo", 2, 8, tools::pcm8({0x90, 0x70}), {4096, -4096}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioBuffer* buffer = makeBuffer(c.channels, c.bits, 8000, c.bytes);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->play(0, 0, 0), sys::kAudioOk);
        EXPECT_EQ(status(buffer), sys::kAudioStatusPlaying);
        const size_t frames = c.stereo.size() / 2;
        // Mixes three frames more than the buffer holds, so that the end falls inside the mix and
        // the rest must be silent.
        EXPECT_EQ(mix(static_cast<uint32_t>(frames + 3)), withSilence(c.stereo, 3));
        // Played out: stopped, and the cursor back at the start for the next play.
        EXPECT_EQ(status(buffer), 0u);
        EXPECT_EQ(cursor(buffer), 0u);
        // Played again without setting a position: the same samples come out only if the cursor
        // really went back to the start.
        buffer->play(0, 0, 0);
        EXPECT_EQ(mix(static_cast<uint32_t>(frames)), c.stereo);
    }
}

// Another rate: where an output frame falls on a source frame, it is that frame; the frames
// between are band-limited (AudioResamplerTest measures them). A rate that is a whole
// multiple of the output's plays every n-th frame.
TEST_F(AudioTest, OtherRatesPlayEachSourceFrameWhereTheOutputMeetsIt)
{
    // 65536 lies outside the 16-bit range, so the marker cannot be mistaken for an expected
    // sample. This is why `heard` holds int.
    constexpr int x = 1 << 16; // a frame between: the resampler's value, measured elsewhere
    struct Case
    {
        uint32_t rate;
        std::vector<int16_t> source;
        bool looping;
        uint32_t skipped;       // output frames mixed before `heard`
        std::vector<int> heard; // mono, per output frame
    };
    // At 4000 a source frame spans 8000 / 4000 = 2 output frames, so source frame 2 (200) is met
    // at output frame 4. At 16000 the step is two source frames, which leaves 1, 3 and 5. The
    // looping case has a lap of 2 * 2 = 4 output frames, so skipping 40 is ten whole laps and
    // `heard` starts at the first source frame again.
    const Case cases[] = {
        // Half the output rate: the last frame leads to silence, and the one-shot ends.
        {4000, {0, 100, 200, -300}, false, 0, {0, x, 100, x, 200, x, -300, x, 0, 0}},
        // A quarter: three frames between source frames.
        {2000, {0, 400}, false, 0, {0, x, x, x, 400, x, x, x, 0, 0}},
        // Twice the output rate: every other frame.
        {16000, {1, 2, 3, 4, 5, 6}, false, 0, {1, 3, 5, 0, 0}},
        // Looping, once the silence before the start has left the kernel's reach: the last
        // frame leads back to the first, and a loop alternating between two values at half
        // its rate has their mean halfway between them.
        {4000, {0, 100}, true, 40, {0, 50, 100, 50, 0, 50, 100, 50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        AudioBuffer* buffer = makeBuffer(1, 16, c.rate, tools::pcm16(c.source));
        buffer->play(0, 0, c.looping ? sys::kAudioPlayLooping : 0);
        mix(c.skipped);
        const std::vector<int16_t> heard = mix(static_cast<uint32_t>(c.heard.size()));
        for (size_t frame = 0; frame < c.heard.size(); ++frame)
        {
            // The source is mono, so both sides must agree even in the frames whose value is not
            // checked here.
            EXPECT_EQ(heard[2 * frame], heard[2 * frame + 1]) << frame;
            if (c.heard[frame] != x)
            {
                EXPECT_EQ(heard[2 * frame], c.heard[frame]) << frame;
            }
        }
        // A buffer left looping would be summed into whatever is mixed after it.
        buffer->stop();
    }
}

TEST_F(AudioTest, VoicesAreSummedAndTheSumClamped)
{
    // The three voices differ in layout and length. Frame 0 is 1000 - 500 + 256 = 756 on the left
    // and 1000 + 0 + 256 = 1256 on the right. Frame 1 reaches 40000 on the left and is clamped to
    // 32767, while the right side keeps 30001. In frame 3 only the longest voice is left, with 7.
    AudioBuffer* a = makeBuffer(1, 16, 8000, tools::pcm16({1000, 30000, -30000, 7}));
    AudioBuffer* b = makeBuffer(2, 16, 8000, tools::pcm16({-500, 0, 10000, 1, -10000, -2}));
    AudioBuffer* c = makeBuffer(1, 8, 8000, tools::pcm8({0x81}));
    a->play(0, 0, 0);
    b->play(0, 0, 0);
    c->play(0, 0, 0);
    EXPECT_EQ(mix(4), (std::vector<int16_t>{756, 1256, 32767, 30001, -32768, -30002, 7, 7}));
}

TEST_F(AudioTest, ALoopingBufferWrapsAcrossItsEndWithoutAGap)
{
    AudioBuffer* buffer = makeBuffer(1, 16, 8000, tools::pcm16({1, 2, 3}));
    buffer->play(0, 0, sys::kAudioPlayLooping);
    EXPECT_EQ(mix(7), both({1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(status(buffer), sys::kAudioStatusPlaying | sys::kAudioStatusLooping);
    // Seven frames are two laps of three and one frame more, which is byte 2.
    EXPECT_EQ(cursor(buffer), 2u);
    // Across many blocks the loop stays exact.
    const std::vector<int16_t> long_ = mix(3 * 1000);
    // The first seven frames left the loop at its second sample, so frame 0 here is (0 + 1) % 3 +
    // 1 = 2, then 3, then 1.
    for (size_t frame = 0; frame < 3000; ++frame)
        ASSERT_EQ(long_[2 * frame], static_cast<int16_t>((frame + 1) % 3 + 1)) << frame;
}

// A buffer shorter than one step of its rate passes its end several times in a step: it
// plays from within its own bytes, never past them.
TEST_F(AudioTest, ALoopShorterThanOneStepStaysInsideItsBytes)
{
    // At 24000 against an output of 8000 one step is three source frames, and the buffer holds a
    // single one.
    AudioBuffer* buffer = makeBuffer(1, 16, 24000, tools::pcm16({7}));
    ASSERT_NE(buffer, nullptr);
    buffer->play(0, 0, sys::kAudioPlayLooping);
    EXPECT_EQ(mix(4), both({7, 7, 7, 7}));
    EXPECT_EQ(cursor(buffer), 0u);
}

TEST_F(AudioTest, StopKeepsTheCursorAndPlayResumesThere)
{
    AudioBuffer* buffer = makeBuffer(1, 16, 8000, tools::pcm16({1, 2, 3, 4, 5, 6}));
    buffer->play(0, 0, 0);
    EXPECT_EQ(mix(2), both({1, 2}));
    buffer->stop();
    EXPECT_EQ(mix(2), both({0, 0}));
    EXPECT_EQ(status(buffer), 0u);
    // Two 16-bit mono frames were played, which is four bytes; the two silent frames mixed after
    // the stop did not move the cursor.
    EXPECT_EQ(cursor(buffer), 4u);
    buffer->play(0, 0, 0);
    EXPECT_EQ(mix(2), both({3, 4}));
    // Moves the cursor while the buffer plays: byte 2 is the second frame, so 2 and 3 are heard
    // again.
    EXPECT_EQ(buffer->setCurrentPosition(2), sys::kAudioOk);
    EXPECT_EQ(mix(2), both({2, 3}));
    // An odd offset is taken to the frame holding it; one past the end is refused.
    EXPECT_EQ(buffer->setCurrentPosition(11), sys::kAudioOk);
    EXPECT_EQ(cursor(buffer), 10u);
    // The buffer is 12 bytes long, so 12 is the first offset outside it.
    EXPECT_EQ(buffer->setCurrentPosition(12), sys::kAudioInvalidParam);
    EXPECT_EQ(buffer->play(1, 0, 0), sys::kAudioInvalidParam);
}

TEST_F(AudioTest, NotificationsAreSignalledAsTheCursorPassesTheirOffsets)
{
    AudioBuffer* buffer =
        makeBuffer(1, 16, 8000, tools::pcm16({0, 0, 0, 0, 0, 0, 0, 0}),
                   sys::kAudioBufferCtrlVolume | sys::kAudioBufferCtrlPositionNotify);
    sys::Event events[3];
    // The buffer is 16 bytes long. The offsets are two frame starts, 4 and 8, and 15, the second
    // byte of the last frame.
    const sys::PositionNotify notifies[3] = {{4, &events[0]}, {8, &events[1]}, {15, &events[2]}};
    ASSERT_EQ(buffer->setNotificationPositions(3, notifies), sys::kAudioOk);
    // Gives one digit per event. The steps below rely on a successful wait using the signal up:
    // event 0 reads 1 when the cursor gets to 4 and 0 in the next step.
    auto fired = [&]
    {
        std::string which;
        for (int i = 0; i < 3; ++i)
            which += events[i].wait(0) ? "1" : "0";
        return which;
    };
    buffer->play(0, 0, sys::kAudioPlayLooping);
    // The steps run on from one another, two bytes a frame: the cursor goes to 2, 4, 8 and 14, and
    // the fifth step takes it from 14 to the wrap at 0. An offset counts as passed when the cursor
    // arrives at it, so event 0 is signalled at 4 and not a frame later.
    const struct
    {
        uint32_t frames;
        const char* fired;
        uint32_t cursor;
    } steps[] = {
        {1, "000", 2}, {1, "100", 4}, {2, "010", 8}, {3, "000", 14},
        // The last frame of the buffer holds offset 15: it is passed at the wrap.
        {1, "001", 0},
        // Two laps in one go signal each event once.
        {16, "111", 0},
    };
    for (const auto& step : steps)
    {
        mix(step.frames);
        EXPECT_EQ(fired(), step.fired) << "after " << step.frames;
        EXPECT_EQ(cursor(buffer), step.cursor);
    }
    // Not while playing; not without the control; not outside the buffer.
    EXPECT_EQ(buffer->setNotificationPositions(3, notifies), sys::kAudioInvalidCall);
    // Stopped first, so that the refusals that follow are about the offset and the event: they
    // answer invalid parameter, where a playing buffer answers invalid call.
    buffer->stop();
    // Offset 16 is one past the last byte.
    const sys::PositionNotify outside = {16, &events[0]};
    EXPECT_EQ(buffer->setNotificationPositions(1, &outside), sys::kAudioInvalidParam);
    const sys::PositionNotify noEvent = {2, nullptr};
    EXPECT_EQ(buffer->setNotificationPositions(1, &noEvent), sys::kAudioInvalidParam);
    AudioBuffer* plain = makeBuffer(1, 16, 8000, tools::pcm16({0, 0}));
    EXPECT_EQ(plain->setNotificationPositions(1, notifies), sys::kAudioControlUnavailable);

    // A one-shot that ends passes every offset left before its end.
    buffer->setCurrentPosition(6);
    // The refused calls left the three earlier offsets in place. Starting from byte 6, five frames
    // remain; they pass 8 and 15, while 4 already lies behind the cursor.
    buffer->play(0, 0, 0);
    mix(8);
    EXPECT_EQ(fired(), "011");
}

TEST_F(AudioTest, VolumeIsHundredthsOfADecibel)
{
    // Zero is full level and every 2000 is a factor of ten: -2000 turns 10000 into 1000, and -6000
    // turns it into 10.
    const int32_t volumes[] = {0, -4, -761, -2000, -6000, -9999, -10000};
    for (int32_t volume : volumes)
    {
        SCOPED_TRACE(volume);
        AudioBuffer* buffer = makeBuffer(1, 16, 8000, tools::pcm16({10000, -20000, 32767}));
        ASSERT_EQ(buffer->setVolume(volume), sys::kAudioOk);
        // Starts at 1, a volume that setVolume refuses, so a getVolume that wrote nothing would be
        // noticed.
        int32_t read = 1;
        buffer->getVolume(&read);
        EXPECT_EQ(read, volume);
        // The lowest volume is full silence and not what the formula would give, 10^-5.
        const double gain = volume == -10000 ? 0.0 : std::pow(10.0, volume / 2000.0);
        // The tolerance is relative to the gain, so for the silent volume it is zero and the gain
        // must be exactly 0.
        EXPECT_NEAR(AudioBuffer::gainOf(volume), gain, gain * 1e-6);
        buffer->play(0, 0, 0);
        std::vector<int16_t> expected;
        for (double sample : {10000.0, -20000.0, 32767.0})
            expected.push_back(static_cast<int16_t>(std::lrint(sample * gain)));
        // The three frames use the buffer up, so this voice adds nothing to the mix of the next
        // volume.
        EXPECT_EQ(mix(3), both(expected));
    }
    AudioBuffer* buffer = makeBuffer(1, 16, 8000, tools::pcm16({1}));
    EXPECT_EQ(buffer->setVolume(1), sys::kAudioInvalidParam);
    EXPECT_EQ(buffer->setVolume(-10001), sys::kAudioInvalidParam);
    // Made with flags of 0, so without volume control; the refusal is then about the control,
    // though -100 is in range.
    AudioBuffer* fixed = makeBuffer(1, 16, 8000, tools::pcm16({1}), 0);
    EXPECT_EQ(fixed->setVolume(-100), sys::kAudioControlUnavailable);
}

TEST_F(AudioTest, ALockWrapsAroundTheEndInTwoParts)
{
    AudioBuffer* buffer = makeBuffer(1, 8, 8000, tools::pcm8({1, 2, 3, 4, 5, 6, 7, 8}));
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t bytes1 = 0, bytes2 = 0;
    // Four bytes from offset 6 of 8 are bytes 6 and 7 as the first part and bytes 0 and 1 as the
    // second.
    ASSERT_EQ(buffer->lock(6, 4, &part1, &bytes1, &part2, &bytes2, 0), sys::kAudioOk);
    EXPECT_EQ(bytes1, 2u);
    EXPECT_EQ(bytes2, 2u);
    // The parts show the buffer's contents.
    EXPECT_EQ(static_cast<uint8_t*>(part1)[0], 7);
    EXPECT_EQ(static_cast<uint8_t*>(part2)[1], 2);
    void* other = nullptr;
    uint32_t otherBytes = 0;
    // A second lock is refused while the first is held, even for a byte that could be had by
    // itself.
    EXPECT_EQ(buffer->lock(0, 1, &other, &otherBytes, nullptr, nullptr, 0),
              sys::kAudioInvalidCall);
    std::memset(part1, 0x80 + 10, bytes1);
    std::memset(part2, 0x80 + 20, bytes2);
    // With the parts swapped the unlock is refused and the lock stays held, so the correct unlock
    // after it still succeeds. Once that has ended the lock, a further unlock is an invalid call.
    EXPECT_EQ(buffer->unlock(part2, bytes1, part1, bytes2), sys::kAudioInvalidParam);
    ASSERT_EQ(buffer->unlock(part1, bytes1, part2, bytes2), sys::kAudioOk);
    EXPECT_EQ(buffer->unlock(part1, bytes1, part2, bytes2), sys::kAudioInvalidCall);
    buffer->play(0, 0, 0);
    // The second part was written with 0x80 + 20 and lands at the start, the first with 0x80 + 10
    // and lands at the end. Bytes 2 to 5 keep their old values, for example 3 * 256 - 32768 =
    // -32000.
    EXPECT_EQ(mix(8), both({20 * 256, 20 * 256, 3 * 256 - 32768, 4 * 256 - 32768,
                            5 * 256 - 32768, 6 * 256 - 32768, 10 * 256, 10 * 256}));

    // In turn: an offset at the end, more bytes than the buffer has, and no bytes at all.
    for (auto [offset, bytes] : {std::pair{8u, 1u}, {0u, 9u}, {0u, 0u}})
        EXPECT_EQ(buffer->lock(offset, bytes, &part1, &bytes1, &part2, &bytes2, 0),
                  sys::kAudioInvalidParam);
    // With this flag the offset 5 and the size 0 do not count: the whole buffer comes back as one
    // part, though a size of 0 was refused just above.
    ASSERT_EQ(buffer->lock(5, 0, &part1, &bytes1, &part2, &bytes2, sys::kAudioLockEntireBuffer),
              sys::kAudioOk);
    EXPECT_EQ(bytes1, 8u);
    EXPECT_EQ(bytes2, 0u);
    EXPECT_EQ(buffer->unlock(part1, bytes1, part2, bytes2), sys::kAudioOk);
}

TEST_F(AudioTest, BuffersOfNoPlayableLayoutAreRefused)
{
    struct Case
    {
        const char* name;
        uint16_t tag, channels, bits, align;
        uint32_t rate, bytes;
        int result;
    };
    // Each row spoils one property of an otherwise plausible layout. "block lies" claims 2 bytes a
    // frame where two 16-bit channels need 4; "less than a frame" has 3 bytes for a frame of 4. A
    // bad format and a bad size give different results.
    const Case cases[] = {
        {"float", 3, 1, 32, 4, 8000, 64, sys::kAudioBadFormat},
        {"three channels", 1, 3, 16, 6, 8000, 60, sys::kAudioBadFormat},
        {"24 bits", 1, 1, 24, 3, 8000, 60, sys::kAudioBadFormat},
        {"rate too low", 1, 1, 16, 2, 99, 60, sys::kAudioBadFormat},
        {"rate too high", 1, 1, 16, 2, 200001, 60, sys::kAudioBadFormat},
        {"block lies", 1, 2, 16, 2, 8000, 60, sys::kAudioBadFormat},
        {"empty", 1, 1, 16, 2, 8000, 0, sys::kAudioInvalidParam},
        {"less than a frame", 1, 2, 16, 4, 8000, 3, sys::kAudioInvalidParam},
        {"too big", 1, 1, 16, 2, 8000, 0x10000000, sys::kAudioInvalidParam},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sys::BufferDescription description;
        description.bufferBytes = c.bytes;
        // Bytes per second are computed from the row's own rate and block size, so that they agree
        // with them and are not a second reason to refuse.
        description.format = {c.tag, c.channels, c.rate, c.rate * c.align, c.align, c.bits};
        // A marker that is not null and is not dereferenced: the check for null below proves that
        // the refused call cleared it.
        sys::AudioBuffer* buffer = reinterpret_cast<sys::AudioBuffer*>(1);
        EXPECT_EQ(device->createSoundBuffer(description, &buffer), c.result);
        EXPECT_EQ(buffer, nullptr);
    }
}

TEST_F(AudioTest, BuffersOutliveTheirDeviceSilently)
{
    AudioBuffer* buffer = makeBuffer(1, 16, 8000, tools::pcm16({1, 2}));
    buffer->play(0, 0, sys::kAudioPlayLooping);
    device->release();
    device = nullptr;
    // The buffer is still asked and stopped after the device's release; it goes on reporting the
    // looping play it was in.
    EXPECT_EQ(status(buffer), sys::kAudioStatusPlaying | sys::kAudioStatusLooping);
    EXPECT_EQ(buffer->stop(), sys::kAudioOk);
}

TEST_F(AudioTest, TheCaptureIsWrittenAsAWav)
{
    makeBuffer(2, 16, 8000, tools::pcm16({5, -5}))->play(0, 0, 0);
    // One frame more than the buffer holds, so the file must end with a silent frame.
    mix(2);
    const std::string path = ::testing::TempDir() + "zezov_capture_test.wav";
    ASSERT_TRUE(capture->writeWav(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Room for more than the expected file, so that surplus bytes would show; the resize then
    // keeps what was really read.
    std::string bytes(100, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    std::remove(path.c_str());
    tools::WavFile expected;
    expected.channels = 2;
    expected.samplesPerSecond = 8000;
    expected.data = tools::pcm16({5, -5, 0, 0});
    EXPECT_EQ(bytes, tools::writeWav(expected));
}

TEST(AudioOutputTest, TheNullOutputConsumesAtTheClocksRate)
{
    // Virtual before the device is made and until it is released, so the device sees one time base
    // throughout.
    sys::HighResolutionClock::setVirtual(true);
    sys::AudioDevice* device = nullptr;
    ASSERT_EQ(sys::AudioDevice::createWithOutput(std::make_unique<sys::NullAudioOutput>(8000),
                                                 &device),
              sys::kAudioOk);
    EXPECT_EQ(device->outputKind(), sys::AudioOutputKind::null);
    sys::BufferDescription description;
    description.bufferBytes = 1600; // 800 frames: 0.1 s
    description.format = {1, 1, 8000, 16000, 2, 16};
    sys::AudioBuffer* buffer = nullptr;
    ASSERT_EQ(device->createSoundBuffer(description, &buffer), sys::kAudioOk);
    buffer->play(0, 0, 0);
    const int64_t second = sys::HighResolutionClock::frequency();
    // A twentieth of a second is 400 frames at 8000, which is 800 bytes. The same step again
    // reaches the end of the 800 frames, and the status drops to 0.
    sys::HighResolutionClock::advanceVirtual(second / 20);
    uint32_t status = 0, play = 0;
    buffer->getStatus(&status);
    buffer->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(status, sys::kAudioStatusPlaying);
    EXPECT_EQ(play, 800u);
    sys::HighResolutionClock::advanceVirtual(second / 20);
    buffer->getStatus(&status);
    EXPECT_EQ(status, 0u);
    buffer->release();
    device->release();
    sys::HighResolutionClock::setVirtual(false);
}

// A value that is not taken, or not built in, is said in one line for whoever runs the game.
TEST(AudioOutputTest, TheOutputIsChosenFromTheEnvironment)
{
    using sys::AudioOutputKind;
    struct Case
    {
        const char* requested;
        bool sdlBuilt;
        AudioOutputKind kind;
        const char* notice;
    };
    // Whether SDL is built in is passed as an argument, so one build covers both answers. With no
    // value, or with an unknown word, the choice is sdl where it is built and null otherwise, but
    // only the unknown word brings a notice. Capture does not depend on SDL.
    const Case cases[] = {
        {"null", true, AudioOutputKind::null, nullptr},
        {"capture", true, AudioOutputKind::capture, nullptr},
        {"sdl", true, AudioOutputKind::sdl, nullptr},
        {"sdl", false, AudioOutputKind::null,
         "ZEZOV_AUDIO=sdl: this build has no SDL2; the sound goes to the null output."},
        {nullptr, true, AudioOutputKind::sdl, nullptr},
        {nullptr, false, AudioOutputKind::null, nullptr},
        {"", false, AudioOutputKind::null, nullptr},
        {"alsa", true, AudioOutputKind::sdl,
         "ZEZOV_AUDIO=alsa is not a value it takes (null, capture or sdl); using sdl."},
        {"none", false, AudioOutputKind::null,
         "ZEZOV_AUDIO=none is not a value it takes (null, capture or sdl); using null."},
        {"capture", false, AudioOutputKind::capture, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.requested ? c.requested : "(unset)") +
                     " sdl=" + std::to_string(c.sdlBuilt));
        // A new recorder for each case, because its constructor forgets the lines of the case
        // before.
        NoticeRecorder notices;
        EXPECT_EQ(sys::AudioDevice::chooseOutput(c.requested, c.sdlBuilt), c.kind);
        notices.stop();
        // A case without a notice expects an empty list, so an unwanted line fails it too.
        EXPECT_EQ(notices.lines(),
                  c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    }
}

} // namespace

namespace
{

// A sound capture that cannot be written is said in one line for whoever runs the game when
// the capture starts, not after the run made for it; the end does not say it again, and
// nothing is written. One that can be written says nothing.
TEST(AudioOutputTest, ACaptureThatCannotBeWrittenIsSaidWhenItStarts)
{
    // Sets up the obstacles: "taken" is a folder where a file is wanted, "file.txt" is a file
    // where a folder is wanted, and "old.wav" is an existing file that has to be replaced.
    TempDirectory folder;
    folder.write("taken/inside.txt", "");
    folder.write("file.txt", "");
    folder.write("old.wav", "old");
    // Mode 0500 lets the owner list and enter the folder but create nothing in it. It stays empty,
    // so the temporary folder can still be removed.
    const std::string readOnly = folder.path() + "/read-only";
    ::mkdir(readOnly.c_str(), 0500);
    const struct
    {
        std::string path;
        const char* reason; // null: written
        bool needsNonRoot;  // permissions do not stop the superuser
    } cases[] = {
        {folder.path() + "/mix.wav", nullptr, false},
        {folder.path() + "/old.wav", nullptr, false},
        {folder.path() + "/no/mix.wav", "No such file or directory", false},
        {folder.path() + "/taken", "Is a directory", false},
        {folder.path() + "/file.txt/mix.wav", "Not a directory", false},
        {readOnly + "/mix.wav", "Permission denied", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;
        NoticeRecorder notices;
        std::vector<std::string> atStart;
        {
            // Lives in a block of its own, so that its stop and its destruction are both over
            // before the notices and the file are checked.
            sys::CaptureAudioOutput output(44100, false, c.path);
            // Start succeeds even for a path that cannot be written.
            ASSERT_EQ(output.start(nullptr), sys::kAudioOk);
            // A copy, since lines() refers to the shared list, which would also show lines said
            // later.
            atStart = notices.lines();
            output.stop();
        }
        notices.stop();
        const std::vector<std::string> expected =
            c.reason ? std::vector<std::string>{"The sound capture cannot be written to \"" +
                                                c.path + "\": " + c.reason +
                                                "; the run goes on, and nothing is written."}
                     : std::vector<std::string>{};
        EXPECT_EQ(atStart, expected);
        // The same list as at the start: stopping and destroying the output added no line.
        EXPECT_EQ(notices.lines(), expected);
        std::ifstream written(c.path, std::ios::binary);
        std::string head(4, 0);
        written.read(head.data(), 4);
        // Four bytes must be readable and spell the WAV signature. The old content of "old.wav"
        // has just three bytes, so it fails this unless the capture replaced it.
        EXPECT_EQ(written.good() && head == "RIFF", c.reason == nullptr);
    }
}

TEST(AudioOutputTest, ACaptureChosenByTheEnvironmentFollowsTheClockAndWritesItsWav)
{
    TempDirectory folder;
    ScopedEnvironment environment;
    // Set before the device is created, since create() takes its choice from the environment.
    environment.set("ZEZOV_AUDIO", "capture");
    const std::string path = folder.path() + "/run.wav";
    environment.set("ZEZOV_AUDIO_CAPTURE_FILE", path.c_str());
    sys::HighResolutionClock::setVirtual(true);
    sys::AudioDevice* device = nullptr;
    ASSERT_EQ(sys::AudioDevice::create(&device), sys::kAudioOk);
    ASSERT_NE(device->captureOutput(), nullptr);
    sys::BufferDescription description;
    description.bufferBytes = 44100 * 2;
    description.format = {1, 1, 44100, 88200, 2, 16};
    sys::AudioBuffer* buffer = nullptr;
    ASSERT_EQ(device->createSoundBuffer(description, &buffer), sys::kAudioOk);
    buffer->play(0, 0, 0);
    // A hundredth of a second at 44100 is 441 frames, or 882 bytes of 16-bit mono. The buffer
    // lasts a whole second, so it is still playing.
    sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 100);
    uint32_t play = 0;
    buffer->getCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 441u * 2);
    EXPECT_EQ(device->captureOutput()->frameCount(), 441u);
    buffer->release();
    device->release();
    sys::HighResolutionClock::setVirtual(false);
    // Opened after the device's release, when the capture is over.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 0, SEEK_END);
    // A header of 44 bytes and 441 frames of 4 bytes each, as the output is stereo although the
    // buffer is mono: 1808 bytes.
    EXPECT_EQ(std::ftell(file), 44 + 441 * 4);
    std::fclose(file);
}

} // namespace
