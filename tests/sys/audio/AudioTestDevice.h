/*
 * Lets a test step the mixer by hand and compare exact samples. The constructor builds a device on
 * a capture output, makeBuffer creates a buffer and fills it through write, and mix advances the
 * output and returns just the newly captured samples. The fixture keeps the device and the buffers
 * it makes until its destructor releases them, so tests must not release those themselves.
 */
#pragma once

#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A mixer on a capture output that the test advances by hand.
class AudioTest : public ::testing::Test
{
protected:
    explicit AudioTest(uint32_t rate = 8000)
    {
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(rate),
                                           &device);
        // The unique_ptr has given the output away, so the fixture reaches it again through the
        // device.
        capture = device ? device->captureOutput() : nullptr;
    }
    ~AudioTest() override
    {
        // Buffers go before the device that created them.
        for (sys::AudioBuffer* buffer : buffers)
            buffer->release();
        if (device)
            device->release();
    }

    // A buffer of the given PCM layout holding `bytes` (the buffer's whole contents).
    sys::AudioBuffer* makeBuffer(uint16_t channels, uint16_t bits, uint32_t rate,
                                 const std::string& bytes,
                                 uint32_t flags = sys::kAudioBufferCtrlVolume)
    {
        sys::BufferDescription description;
        description.flags = flags;
        description.bufferBytes = static_cast<uint32_t>(bytes.size());
        description.format.channels = channels;
        description.format.bitsPerSample = bits;
        description.format.samplesPerSecond = rate;
        // Bytes per frame: 2 channels of 16 bits give 4, so 22050 Hz comes to 88200 bytes per
        // second.
        description.format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
        description.format.averageBytesPerSecond = rate * description.format.blockAlign;
        sys::AudioBuffer* buffer = nullptr;
        // An ASSERT can't be used in a function that returns a value; the caller checks for null
        // instead.
        EXPECT_EQ(device->createSoundBuffer(description, &buffer), sys::kAudioOk);
        if (!buffer)
            return nullptr;
        buffers.push_back(buffer);
        write(buffer, 0, bytes);
        return buffer;
    }

    // `offset` counts bytes, not frames: frame 100 of 16-bit mono is at 200.
    static void write(sys::AudioBuffer* buffer, uint32_t offset, const std::string& bytes)
    {
        void* part1 = nullptr;
        void* part2 = nullptr;
        uint32_t bytes1 = 0, bytes2 = 0;
        ASSERT_EQ(buffer->lock(offset, static_cast<uint32_t>(bytes.size()), &part1, &bytes1,
                               &part2, &bytes2, 0),
                  sys::kAudioOk);
        std::memcpy(part1, bytes.data(), bytes1);
        // With a single part, part2 may still be null, which memcpy must not get even for zero
        // bytes.
        if (bytes2)
            std::memcpy(part2, bytes.data() + bytes1, bytes2);
        ASSERT_EQ(buffer->unlock(part1, bytes1, part2, bytes2), sys::kAudioOk);
    }

    // Mixes `frames` and returns them (interleaved left, right).
    std::vector<int16_t> mix(uint32_t frames)
    {
        // The capture keeps growing across calls, so the old size marks where this call's samples
        // begin; 64 frames add 128 values.
        const size_t before = capture->samples().size();
        capture->advance(frames);
        return std::vector<int16_t>(capture->samples().begin() + static_cast<long>(before),
                                    capture->samples().end());
    }

    static uint32_t status(sys::AudioBuffer* buffer)
    {
        // A value that shows up in a failed check if the call writes nothing, where 0 could pass
        // for a real status.
        uint32_t value = 0xDEAD;
        buffer->getStatus(&value);
        return value;
    }

    // The play position in bytes: 300 is frame 150 in 16-bit mono.
    static uint32_t cursor(sys::AudioBuffer* buffer)
    {
        uint32_t play = 0xDEAD;
        buffer->getCurrentPosition(&play, nullptr);
        return play;
    }

    sys::AudioDevice* device = nullptr;
    sys::CaptureAudioOutput* capture = nullptr;
    std::vector<sys::AudioBuffer*> buffers;
};

// Stereo frames with the same value in both channels.
inline std::vector<int16_t> both(const std::vector<int16_t>& mono)
{
    // {5, -3} becomes {5, 5, -3, -3}, the layout mix returns.
    std::vector<int16_t> out;
    for (int16_t value : mono)
    {
        out.push_back(value);
        out.push_back(value);
    }
    return out;
}
