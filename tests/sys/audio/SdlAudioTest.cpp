/*
 * Plays a tenth of a second of sound through the audio device and its SDL output, then polls the
 * buffer's status until playback has ended. The environment must name the driver and the output
 * before the device is created, and the buffer is released before the device that made it.
 */
#ifdef ZEZOV_HAVE_SDL

#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/SdlAudioOutput.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/WavWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace
{

// SDL's dummy driver consumes the mix at the real-time rate without a sound card.
TEST(SdlAudioTest, ABufferPlaysOutOnTheDummyDriver)
{
    ScopedEnvironment environment;
    environment.set("SDL_AUDIODRIVER", "dummy");
    environment.set("ZEZOV_AUDIO", "sdl");
    sys::AudioDevice* device = nullptr;
    ASSERT_EQ(sys::AudioDevice::create(&device), sys::kAudioOk);
    // The cast below is unchecked, so a device with another output kind must stop the test here.
    ASSERT_EQ(device->outputKind(), sys::AudioOutputKind::sdl);
    EXPECT_STREQ(static_cast<sys::SdlAudioOutput&>(device->output()).driverName(), "dummy");
    EXPECT_EQ(device->output().description(),
              "sdl (the sound card, through SDL's \"dummy\" driver)");
    EXPECT_EQ(device->setCooperativeLevel(nullptr, sys::kAudioCooperativeNormal), sys::kAudioOk);

    sys::BufferDescription description;
    description.flags = sys::kAudioBufferCtrlVolume;
    description.bufferBytes = 4410 * 2; // 0.1 s of 16-bit mono at 44.1 kHz
    description.format = {1, 1, 44100, 88200, 2, 16};
    sys::AudioBuffer* buffer = nullptr;
    ASSERT_EQ(device->createSoundBuffer(description, &buffer), sys::kAudioOk);
    buffer->play(0, 0, 0);
    uint32_t status = sys::kAudioStatusPlaying;
    // The limit keeps a driver that consumes nothing from hanging the test: status then stays
    // nonzero and the check after the loop fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (status != 0 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->getStatus(&status);
    }
    EXPECT_EQ(status, 0u) << "the dummy driver never played the buffer out";
    buffer->release();
    device->release();
}

} // namespace

#endif
