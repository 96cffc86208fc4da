#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// A RIFF/WAVE file field by field: 8-bit unsigned or 16-bit signed PCM, mono or stereo, any
// rate, extra chunks around the data, and overrides of every size and count so that tests
// can also build files that lie.
struct WavChunk
{
    std::string tag; // four characters
    std::string body;
};

struct WavFile
{
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 22050;
    uint16_t bitsPerSample = 16;
    // Sample bytes exactly as they go into the "data" chunk.
    std::string data;

    // Computed from the fields above when negative.
    int64_t averageBytesPerSecond = -1;
    int32_t blockAlign = -1;
    // The "fmt " size word and the format bytes written (16 when negative: just the fields;
    // fewer cuts the chunk short, more pads it with zeros).
    int64_t formatSize = -1;
    int64_t formatBytes = -1;
    // The "data" size word when not negative (the bytes written stay `data`).
    int64_t dataSize = -1;
    // The "RIFF" size word when not negative.
    int64_t riffSize = -1;
    bool writeFormat = true;
    bool formatAfterData = false;
    // Chunks between "fmt " and "data", and after "data".
    std::vector<WavChunk> chunksBeforeData;
    std::vector<WavChunk> chunksAfterData;
};

std::string writeWav(const WavFile& file);

// Sample bytes of 16-bit samples (interleaved when stereo) and of 8-bit samples.
std::string pcm16(const std::vector<int16_t>& samples);
std::string pcm8(const std::vector<uint8_t>& samples);

} // namespace tools
