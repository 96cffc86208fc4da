#include "sound/SndBufferRecord.h"
#include "sound/SndDevice.h"
#include "sound/SndStream.h"
#include "sound/SndWaveHeader.h"
#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/WavWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Arbitrary bytes as a WAV file, read as a static sample and as a stream: sizes, offsets and
// formats that lie must be refused or played within the bytes present, never read or
// written out of bounds. Whatever is accepted is also mixed for a moment.
namespace
{

sys::CaptureAudioOutput* g_capture = nullptr;

} // namespace

// Small sound files made by the writer: 16-bit mono, and 8-bit stereo with chunks around the
// data.
static std::vector<std::string> seeds()
{
    tools::WavFile mono;
    mono.samplesPerSecond = 8000;
    mono.data = tools::pcm16({1000, -1000, 2000, -2000, 3000, -3000});
    tools::WavFile stereo;
    stereo.channels = 2;
    stereo.bitsPerSample = 8;
    stereo.data = tools::pcm8({0, 255, 128, 128, 64, 192});
    stereo.chunksBeforeData = {{"LIST", "INFO"}};
    stereo.chunksAfterData = {{"cue ", std::string(4, '\0')}};
    return {tools::writeWav(mono), tools::writeWav(stereo)};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    sys::AudioDevice* audio = nullptr;
    sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(22050), &audio);
    SndDevice::instance()->openOn(audio);
    g_capture = audio ? audio->captureOutput() : nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SndDevice* device = SndDevice::instance();
    SndWaveHeader header;
    header.setBytes(data, size);
    parseWaveHeader(header, "fuzz.wav");

    const uint32_t id = device->createStaticBuffer(data, size, "fuzz.wav");
    if (SndBufferRecord* record = device->findRecord(id))
    {
        record->buffer->setVolume(-300);
        record->buffer->play(0, 0, sys::kAudioPlayLooping);
        g_capture->advance(512);
    }

    if (std::FILE* file = std::fopen("fuzz.wav", "wb"))
    {
        const bool written = std::fwrite(data, 1, size, file) == size;
        if (std::fclose(file) == 0 && written)
        {
            SndStream stream;
            if (stream.load("fuzz.wav"))
            {
                device->setChannelVolume(0, 200);
                device->playStream(0, &stream, nullptr);
                g_capture->advance(2048);
                device->stopChannel(0);
            }
        }
    }
    device->releaseAllSounds();
    g_capture->clear();
    return 0;
}
