/*
 * Builds a WAVE file in memory as a byte string. writeWav gathers the chunks in a body first,
 * because the RIFF size word ahead of them counts their bytes. The three size words follow the
 * bytes written unless the caller gives a value of zero or more, which changes the word alone.
 */
#include "tools/WavWriter.h"

#include "tools/BinaryWriter.h"

namespace tools
{
namespace
{

// Low byte first; bits above the lowest 16 are dropped.
void u16(BinaryWriter& out, uint32_t value)
{
    out.u8(static_cast<uint8_t>(value)).u8(static_cast<uint8_t>(value >> 8));
}

void chunk(BinaryWriter& out, const WavChunk& c)
{
    out.raw(c.tag).u32(static_cast<uint32_t>(c.body.size())).raw(c.body);
}

std::string formatChunk(const WavFile& file)
{
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes, and at 22050 samples per second an average of
    // 88200. A given blockAlign also feeds the computed average.
    const uint32_t align = file.blockAlign >= 0 ? static_cast<uint32_t>(file.blockAlign)
                                                : file.channels * file.bitsPerSample / 8u;
    const uint32_t average = file.averageBytesPerSecond >= 0
                                 ? static_cast<uint32_t>(file.averageBytesPerSecond)
                                 : file.samplesPerSecond * align;
    BinaryWriter fields;
    u16(fields, file.formatTag);
    u16(fields, file.channels);
    fields.u32(file.samplesPerSecond).u32(average);
    u16(fields, align);
    u16(fields, file.bitsPerSample);
    std::string body = fields.bytes();
    const size_t written = file.formatBytes >= 0 ? static_cast<size_t>(file.formatBytes) : 16;
    // The fields fill 16 bytes, so a count of 14 cuts off the bits per sample and 18 adds two
    // zeros.
    body.resize(written, '\0');
    BinaryWriter out;
    out.raw("fmt ").u32(file.formatSize >= 0 ? static_cast<uint32_t>(file.formatSize)
                                             : static_cast<uint32_t>(written));
    out.raw(body);
    return out.bytes();
}

} // namespace

std::string writeWav(const WavFile& file)
{
    BinaryWriter body;
    body.raw("WAVE");
    if (file.writeFormat && !file.formatAfterData)
        body.raw(formatChunk(file));
    for (const WavChunk& c : file.chunksBeforeData)
        chunk(body, c);
    body.raw("data")
        .u32(file.dataSize >= 0 ? static_cast<uint32_t>(file.dataSize)
                                : static_cast<uint32_t>(file.data.size()))
        .raw(file.data);
    if (file.writeFormat && file.formatAfterData)
        body.raw(formatChunk(file));
    for (const WavChunk& c : file.chunksAfterData)
        chunk(body, c);
    BinaryWriter out;
    // The computed size leaves out the 8 bytes of the "RIFF" tag and the size word itself.
    out.raw("RIFF").u32(file.riffSize >= 0 ? static_cast<uint32_t>(file.riffSize)
                                           : static_cast<uint32_t>(body.bytes().size()));
    out.raw(body.bytes());
    return out.bytes();
}

std::string pcm16(const std::vector<int16_t>& samples)
{
    BinaryWriter out;
    // The cast keeps the bit pattern: -2 becomes 0xFFFE and is stored as FE FF.
    for (int16_t sample : samples)
        u16(out, static_cast<uint16_t>(sample));
    return out.bytes();
}

std::string pcm8(const std::vector<uint8_t>& samples)
{
    return std::string(samples.begin(), samples.end());
}

} // namespace tools
