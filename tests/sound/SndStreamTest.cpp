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

} // namespace
