/*
 * Plays a music stream and a short sample together through SDL audio, built only when
 * ZEZOV_HAVE_SDL is defined. Output advances in real time here, so the test keeps updating the
 * device until the stream has been refilled twice, then checks which start and finish calls the
 * listener received.
 */
#ifdef ZEZOV_HAVE_SDL

#include "sound/SndStream.h"
#include "sound/SndStreamRequest.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/ScopedEnvironment.h"

namespace
{

// On SDL's dummy driver, which consumes the mix in real time: the stream's thread keeps up
// with the card, quarter after quarter, and a sample plays out.
TEST(SndSdlTest, MusicStreamsAndASamplePlaysOnSdlAudio)
{
    ScopedEnvironment environment;
    environment.set("SDL_AUDIODRIVER", "dummy");
    environment.set("ZEZOV_AUDIO", "sdl");
    TempDirectory folder;
    ScopedWorkingDirectory cwd(folder.path());
    // The environment must be set before this: any device already made is dropped, and the one
    // created next opens with the settings above.
    SndDevice::destroyInstance();
    SndDevice* device = SndDevice::instance();
    ASSERT_EQ(device->open(), 1);
    ASSERT_EQ(device->audioDevice()->outputKind(), sys::AudioOutputKind::sdl);

    tools::WavFile music;
    music.samplesPerSecond = 8000;
    music.data = tools::pcm16(std::vector<int16_t>(6000, 1000));
    folder.write("music.wav", tools::writeWav(music));
    BcResourceManager::instance()->pushLevel();
    SndStream* stream = nullptr;
    // Hands over the address of stream, which is checked only after loadRequested has run.
    SndStreamRequest::create()->set("music.wav", &stream);
    BcResourceManager::instance()->loadRequested();
    ASSERT_NE(stream, nullptr);
    RecordingListener listener;
    ASSERT_EQ(device->allocateStreamChannel(), 0);
    device->setMusicVolume(0, 255);
    device->playStream(0, stream, &listener);

    tools::WavFile effect = music;
    effect.data = tools::pcm16(std::vector<int16_t>(800, 2000)); // 0.1 s
    folder.write("effect.wav", tools::writeWav(effect));
    SndSample sample("effect.wav");
    const int channel = device->allocateChannel(&sample);
    device->bindSample(channel, &sample, nullptr);
    device->startChannel(channel, &sample, &listener);
    // Gives up the reservation without stopping the sound, which is still expected to finish.
    device->releaseChannel(channel);

    const SndBufferRecord* record = device->findRecord(stream->bufferId());
    EXPECT_TRUE(eventually(
        [&]
        {
            device->update(0.0f);
            return record->refills >= 2;
        }));
    EXPECT_EQ(device->channel(0).playing, 1);
    // Relies on the 0.1 s effect being over by the second refill.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started 0", "started " +
                                                        std::to_string(channel),
                                                        "finished " + std::to_string(channel)}));
    // Resources go before the device, which the stream is still playing on.
    BcResourceManager::destroyInstance();
    SndDevice::destroyInstance();
}

} // namespace

#endif
