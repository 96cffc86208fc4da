#include "sound/SndStream.h"
#include "sound/SndStreamRequest.h"
#include "tests/sound/SoundTestSupport.h"

#include <cstdio>

namespace
{

// Distinct values, so that a repeated or skipped sample shows.
int16_t valueAt(size_t i)
{
    return static_cast<int16_t>(static_cast<int>(i * 37 % 60000) - 30000);
}

std::vector<int16_t> distinct(size_t count)
{
    std::vector<int16_t> samples;
    for (size_t i = 0; i < count; ++i)
        samples.push_back(valueAt(i));
    return samples;
}

class StreamTest : public SoundTest
{
protected:
    // At 8000 frames a second of 16-bit mono: a 4000-frame quarter, 16000 in the buffer.
    static constexpr uint32_t kQuarterFrames = 4000;

    StreamTest() { BcResourceManager::instance()->pushLevel(); }

    SndStream* request(const std::string& name)
    {
        SndStream* stream = reinterpret_cast<SndStream*>(1);
        SndStreamRequest::create()->set(name.c_str(), &stream);
        BcResourceManager::instance()->loadRequested();
        return stream;
    }

    // Plays the stream on channel 0 at full level.
    void start(SndStream* stream, SndVoiceListener* listener = nullptr)
    {
        ASSERT_EQ(device->allocateStreamChannel(), 0);
        device->setCategoryVolume("music", 1.0f);
        device->setMusicVolume(0, 256);
        device->playStream(0, stream, listener);
    }

    SndBufferRecord* recordOf(SndStream* stream)
    {
        return device->findRecord(stream->bufferId());
    }

    // Mixes quarter after quarter, each time letting the stream's thread refill the one just
    // played, until `quarters` have played or the stream ended; returns the left channel.
    std::vector<int16_t> playQuarters(SndStream* stream, int quarters)
    {
        SndBufferRecord* record = recordOf(stream);
        std::vector<int16_t> heard;
        const uint32_t before = record->refills;
        for (int q = 1; q <= quarters && !record->ended; ++q)
        {
            const std::vector<int16_t> part = mixLeft(kQuarterFrames);
            heard.insert(heard.end(), part.begin(), part.end());
            EXPECT_TRUE(eventually([&] { return record->refills >= before + q || record->ended; }))
                << "quarter " << q << " was not refilled";
        }
        return heard;
    }
};

TEST_F(StreamTest, TheBufferHoldsTwoSecondsInQuartersOfWholeFrames)
{
    const struct
    {
        uint32_t rate;
        uint16_t channels;
        uint32_t bufferBytes, quarter;
    } cases[] = {
        {44100, 2, 352800, 88200},
        {22050, 1, 88200, 22050},
        // Half a second of 11025 Hz 16-bit mono is 11025 bytes: the quarter keeps whole frames.
        {11025, 1, 44096, 11024},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        tools::WavFile file;
        file.samplesPerSecond = c.rate;
        file.channels = c.channels;
        file.data = tools::pcm16(std::vector<int16_t>(400, 1));
        const std::string name = "geometry" + std::to_string(c.rate) + ".wav";
        folder.write(name, tools::writeWav(file));
        SndStream* stream = request(name);
        ASSERT_NE(stream, nullptr);
        const SndBufferRecord* record = recordOf(stream);
        EXPECT_EQ(record->bufferBytes, c.bufferBytes);
        EXPECT_EQ(record->quarter, c.quarter);
        EXPECT_EQ(record->lengthMs, 0u);
    }
    EXPECT_EQ(device->streamCount(), 3);
}

TEST_F(StreamTest, ALoopingStreamIsHeardAsItsDataOverAndOverWithoutAGap)
{
    const struct
    {
        const char* name;
        size_t frames;
    } cases[] = {{"longer than the buffer", 21000}, {"shorter than a quarter", 1500}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeMono16("loop.wav", distinct(c.frames));
        SndStream* stream = request("loop.wav");
        ASSERT_NE(stream, nullptr);
        start(stream);
        const std::vector<int16_t> heard = playQuarters(stream, 13);
        ASSERT_EQ(heard.size(), 13u * kQuarterFrames);
        for (size_t i = 0; i < heard.size(); ++i)
            ASSERT_EQ(heard[i], valueAt(i % c.frames)) << "frame " << i;
        device->stopChannel(0);
        device->releaseChannel(0);
        BcResourceManager::instance()->popLevel();
        BcResourceManager::instance()->pushLevel();
    }
}

// A game's mixer may mix a whole frame's sound, or several frames' after a long one, before
// the stream's thread wakes: here blocks of 735, 2205 and 8820 frames (a frame at 60, 20 and
// 5 frames a second of 44.1 kHz), the longest passing up to three quarters at once. The
// thread then refills every quarter played, in the order they played. Data that is not a
// whole number of frames loops over its whole frames only, as a static buffer does.
TEST_F(StreamTest, ALoopPlaysTrueWhenTheMixerRunsAheadOfTheThread)
{
    const struct
    {
        const char* name;
        uint16_t channels;
        uint16_t bits;
        uint32_t frames; // whole frames of data
        uint32_t extra;  // bytes of a last, partial frame
    } files[] = {
        {"16-bit mono, half a frame over", 1, 16, 1001, 1},
        {"16-bit stereo, three bytes over", 2, 16, 1700, 3},
        {"8-bit stereo, a byte over", 2, 8, 2501, 1},
        {"16-bit mono, longer than the buffer", 1, 16, 21001, 1},
        {"16-bit stereo, whole frames", 2, 16, 4999, 0},
    };
    constexpr uint32_t kHeard = 96000; // six times round the buffer
    for (const auto& f : files)
        for (uint32_t block : {735u, 2205u, 8820u})
        {
            SCOPED_TRACE(testing::Message() << f.name << ", blocks of " << block);
            tools::WavFile file;
            file.samplesPerSecond = kRate;
            file.channels = f.channels;
            file.bitsPerSample = f.bits;
            // Left samples distinct, right samples something else, the partial frame loud.
            std::vector<int16_t> left;
            if (f.bits == 16)
            {
                std::vector<int16_t> samples;
                for (uint32_t i = 0; i < f.frames; ++i)
                {
                    left.push_back(valueAt(i));
                    samples.push_back(valueAt(i));
                    if (f.channels == 2)
                        samples.push_back(static_cast<int16_t>(-valueAt(i)));
                }
                file.data = tools::pcm16(samples);
            }
            else
            {
                std::vector<uint8_t> samples;
                for (uint32_t i = 0; i < f.frames; ++i)
                {
                    const uint8_t value = static_cast<uint8_t>(i * 7 % 251 + 1);
                    left.push_back(static_cast<int16_t>((value - 128) * 256));
                    samples.push_back(value);
                    if (f.channels == 2)
                        samples.push_back(static_cast<uint8_t>(255 - value));
                }
                file.data = tools::pcm8(samples);
            }
            file.data += std::string(f.extra, '\x7f');
            folder.write("odd.wav", tools::writeWav(file));
            SndStream* stream = request("odd.wav");
            ASSERT_NE(stream, nullptr);
            SndBufferRecord* record = recordOf(stream);
            start(stream);

            std::vector<int16_t> heard;
            while (heard.size() < kHeard)
            {
                const std::vector<int16_t> part = mixLeft(block);
                heard.insert(heard.end(), part.begin(), part.end());
                // Every quarter ended so far has its notification; the thread refills them all.
                const uint32_t played = static_cast<uint32_t>(heard.size()) / kQuarterFrames;
                ASSERT_TRUE(eventually([&] { return record->refills >= played; }))
                    << record->refills << " of " << played << " quarters refilled";
            }
            for (size_t i = 0; i < heard.size(); ++i)
                ASSERT_EQ(heard[i], left[i % f.frames]) << "frame " << i;
            EXPECT_EQ(record->refills, static_cast<uint32_t>(heard.size()) / kQuarterFrames);
            device->stopChannel(0);
            device->releaseChannel(0);
            BcResourceManager::instance()->popLevel();
            BcResourceManager::instance()->pushLevel();
        }
}

// On the virtual clock with an output that follows it (a capture of a whole game), the game
// runs faster than its sound plays and a stream's thread could wake after the mixer had come
// round to a quarter it had not refilled: the capture would differ from run to run. There
// the device's own update refills the streams instead, with no thread: what is heard is the
// data in order, looping or played out to its end, whatever the threads do.
TEST_F(StreamTest, OnTheVirtualClockTheUpdateRefillsTheStreamsWithoutAThread)
{
    // The device opened on the fixture's capture, which does not follow the clock, keeps the
    // threads; a capture that follows the virtual clock has the update refill.
    EXPECT_EQ(device->streamsServedByUpdate(), 0);
    {
        SndDevice::destroyInstance();
        sys::AudioDevice* audio = nullptr;
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(kRate, true),
                                           &audio);
        SndDevice::instance()->openOn(audio);
        EXPECT_EQ(SndDevice::instance()->streamsServedByUpdate(), 1);
        SndDevice::destroyInstance();
        audio = nullptr;
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(kRate),
                                           &audio);
        device = SndDevice::instance();
        device->openOn(audio);
        capture = audio->captureOutput();
    }
    device->setStreamsServedByUpdate(1);
    const struct
    {
        const char* name;
        size_t frames;
        int looping;
    } cases[] = {{"a loop longer than the buffer", 21000, 1}, {"a one-shot", 20800, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeMono16("music.wav", distinct(c.frames));
        SndStream* stream = request("music.wav");
        ASSERT_NE(stream, nullptr);
        SndBufferRecord* record = recordOf(stream);
        RecordingListener listener;
        start(stream, &listener);
        device->setStreamLooping(stream, c.looping);
        EXPECT_FALSE(record->thread.started());
        // Frames of 735 sample frames, each followed by the device's update.
        std::vector<int16_t> heard;
        while (heard.size() < 52000u)
        {
            const std::vector<int16_t> part = mixLeft(735);
            heard.insert(heard.end(), part.begin(), part.end());
            device->update(0.0f);
        }
        for (size_t i = 0; i < heard.size(); ++i)
            ASSERT_EQ(heard[i], c.looping || i < c.frames ? valueAt(i % c.frames) : 0)
                << "frame " << i;
        if (!c.looping)
        {
            EXPECT_TRUE(record->ended);
            EXPECT_TRUE(record->servedOut);
            EXPECT_EQ(listener.heard, (std::vector<std::string>{"started 0", "finished 0"}));
        }
        EXPECT_FALSE(record->thread.started());
        device->stopChannel(0);
        device->releaseChannel(0);
        BcResourceManager::instance()->popLevel();
        BcResourceManager::instance()->pushLevel();
    }
}

TEST_F(StreamTest, AOneShotStreamPlaysItsDataToTheEndThenStops)
{
    // The chunk after the data must not be heard.
    tools::WavFile file;
    file.samplesPerSecond = kRate;
    file.data = tools::pcm16(distinct(20800));
    file.chunksAfterData.push_back({"junk", tools::pcm16(std::vector<int16_t>(3000, 12345))});
    folder.write("once.wav", tools::writeWav(file));
    SndStream* stream = request("once.wav");
    ASSERT_NE(stream, nullptr);
    RecordingListener listener;
    start(stream, &listener);
    device->setStreamLooping(stream, 0);

    const std::vector<int16_t> heard = playQuarters(stream, 20);
    ASSERT_TRUE(recordOf(stream)->ended);
    // It stops once the quarter holding the last sample has played: the rest is silence.
    ASSERT_EQ(heard.size(), 6u * kQuarterFrames);
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], i < 20800 ? valueAt(i) : 0) << "frame " << i;
    device->update(0.0f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started 0", "finished 0"}));
    // Played out, it cannot be played again.
    device->playStream(0, stream, nullptr);
    EXPECT_EQ(mixLeft(10), std::vector<int16_t>(10, 0));
}

TEST_F(StreamTest, AnEightBitOneShotIsPaddedWithItsSilence)
{
    tools::WavFile file;
    file.samplesPerSecond = kRate;
    file.bitsPerSample = 8;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < 17000; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7 % 251 + 1));
    file.data = tools::pcm8(bytes);
    folder.write("eight.wav", tools::writeWav(file));
    SndStream* stream = request("eight.wav");
    ASSERT_NE(stream, nullptr);
    start(stream);
    device->setStreamLooping(stream, 0);
    const std::vector<int16_t> heard = playQuarters(stream, 20);
    ASSERT_TRUE(recordOf(stream)->ended);
    ASSERT_GT(heard.size(), bytes.size());
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], i < bytes.size() ? (bytes[i] - 128) * 256 : 0) << "frame " << i;
}

TEST_F(StreamTest, StoppingKeepsThePlaceAndPlayingResumesThere)
{
    writeMono16("music.wav", distinct(30000));
    SndStream* stream = request("music.wav");
    RecordingListener listener;
    start(stream, &listener);
    std::vector<int16_t> heard = mixLeft(1000);
    device->stopChannel(0);
    EXPECT_EQ(mixLeft(500), std::vector<int16_t>(500, 0));
    device->playStream(0, stream, &listener);
    const std::vector<int16_t> rest = playQuarters(stream, 5);
    heard.insert(heard.end(), rest.begin(), rest.end());
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], valueAt(i)) << "frame " << i;
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"started 0", "stopped 0", "started 0"}));

    // A loop count left on the channel sets no limit on a stream.
    device->setChannelLoopCount(0, 1);
    for (int frame = 0; frame < 10; ++frame)
    {
        advanceClock(1000);
        device->update(0.0f);
    }
    EXPECT_EQ(device->channel(0).playing, 1);

    // Taking the stream channel again stops the stream, telling its listener.
    device->releaseChannel(0);
    EXPECT_EQ(device->allocateStreamChannel(), 0);
    EXPECT_EQ(listener.heard.back(), "stopped 0");
}

TEST_F(StreamTest, ARewoundStreamPlaysFromTheStartOfItsData)
{
    writeMono16("music.wav", distinct(30000));
    SndStream* stream = request("music.wav");
    start(stream);
    // Into the second buffer's worth, so that the reader has refilled and moved on.
    playQuarters(stream, 5);
    device->stopChannel(0);
    ASSERT_TRUE(stream->rewind());
    device->playStream(0, stream, nullptr);
    const std::vector<int16_t> heard = playQuarters(stream, 5);
    ASSERT_EQ(heard.size(), 5u * kQuarterFrames);
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], valueAt(i)) << "frame " << i;

    // A file gone since cannot be streamed again: the stream falls silent, logged.
    device->stopChannel(0);
    ASSERT_EQ(std::remove((folder.path() + "/music.wav").c_str()), 0);
    EXPECT_FALSE(stream->rewind());
    EXPECT_FALSE(stream->isLoaded());
    EXPECT_NE(errorLog().find("cannot be streamed again"), std::string::npos) << errorLog();
}

TEST_F(StreamTest, DestroyingAPlayingStreamEndsItsThreadAndTheChannelFinishes)
{
    writeMono16("music.wav", distinct(30000));
    SndStream* stream = request("music.wav");
    RecordingListener listener;
    start(stream, &listener);
    playQuarters(stream, 2);
    BcResourceManager::instance()->popLevel();
    EXPECT_EQ(device->streamCount(), 0);
    EXPECT_EQ(device->bufferCount(), 0);
    device->update(0.0f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started 0", "finished 0"}));
    EXPECT_EQ(mixLeft(4), std::vector<int16_t>(4, 0));
    BcResourceManager::instance()->pushLevel();
}

TEST_F(StreamTest, RequestsReuseAHeldStreamAndGiveNullForBadFiles)
{
    writeMono16("music.wav", distinct(100));
    SndStream* first = request("music.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(request("MUSIC.wav"), first);
    EXPECT_EQ(device->streamsLoaded(), 1);
    EXPECT_EQ(device->streamCount(), 1);

    EXPECT_EQ(request("missing.wav"), nullptr);
    tools::WavFile late;
    late.data = tools::pcm16({1, 2});
    late.chunksBeforeData.push_back({"LIST", std::string(2000, 'x')});
    folder.write("late.wav", tools::writeWav(late));
    EXPECT_EQ(request("late.wav"), nullptr); // no data within the first kilobyte
    tools::WavFile noData;
    noData.data.clear();
    folder.write("nodata.wav", tools::writeWav(noData));
    EXPECT_EQ(request("nodata.wav"), nullptr);
    EXPECT_EQ(device->streamCount(), 1);

    // Closed, the device makes none.
    device->close();
    writeMono16("other.wav", distinct(100));
    EXPECT_EQ(request("other.wav"), nullptr);
}

// Files that hold nothing to play are refused like any other bad file: no stream, and a
// line in the error log naming the file.
TEST_F(StreamTest, FilesWithNothingToPlayAreRefusedWithALogLine)
{
    const auto wav = [](std::string data) {
        tools::WavFile file;
        file.samplesPerSecond = kRate;
        file.data = std::move(data);
        return tools::writeWav(file);
    };
    const struct
    {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"empty.wav", "", "is not a usable WAV file: the file is empty"},
        {"nodata.wav", wav(""), "holds no sound data that can be played"},
        {"halfframe.wav", wav("\x01"), "holds no sound data that can be played"},
        {"cut.wav", wav(tools::pcm16({1, 2, 3})).substr(0, 44),
         "holds no sound data that can be played"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.bytes);
        EXPECT_EQ(request(c.name), nullptr);
        const std::string log = errorLog();
        const size_t line = log.find(std::string("\"") + c.name + "\"");
        ASSERT_NE(line, std::string::npos) << log;
        EXPECT_NE(log.find(c.logged, line), std::string::npos) << log;
    }
    EXPECT_EQ(device->streamCount(), 0);
}

} // namespace
