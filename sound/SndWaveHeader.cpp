/*
 * Finds the format and the sample data of a WAV file by walking a cursor over bytes that setBytes
 * was given. The format must come first: reaching "data" ends the walk, either with the data's
 * offset and claimed size or with a logged refusal. Each size is compared with the bytes left
 * before the cursor moves by it.
 */
#include "sound/SndWaveHeader.h"

#include "base/BcLog.h"
#include "sys/audio/AudioTypes.h"

#include <cstring>

namespace
{

// Builds the value byte by byte, lowest first, so neither alignment nor the host's byte order
// matters: 44 AC 00 00 (hex) gives 44100.
uint32_t word32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t word16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

bool isTag(const uint8_t* at, const char* tag)
{
    return std::memcmp(at, tag, 4) == 0;
}

void takeFormat(SndWaveHeader& header, const uint8_t* at)
{
    header.formatTag = word16(at);
    header.channels = word16(at + 2);
    header.samplesPerSecond = word32(at + 4);
    header.averageBytesPerSecond = word32(at + 8);
    header.blockAlign = word16(at + 12);
    header.bitsPerSample = word16(at + 14);
}

// The fields the mixer and the device rely on: a block size that matches the layout, and
// a byte rate the length and the stream buffer can be worked out from.
const char* formatFault(const SndWaveHeader& header)
{
    if (header.channels != 1 && header.channels != 2)
        return "channel count is not 1 or 2";
    if (header.bitsPerSample != 8 && header.bitsPerSample != 16)
        return "sample size is not 8 or 16 bits";
    if (header.samplesPerSecond < sys::kAudioMinRate || header.samplesPerSecond > sys::kAudioMaxRate)
        return "sample rate out of range";
    // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes a block.
    if (header.blockAlign != header.channels * header.bitsPerSample / 8)
        return "block size does not match the layout";
    if (header.averageBytesPerSecond == 0 ||
        header.averageBytesPerSecond > sys::kAudioMaxRate * 4u)
        return "byte rate out of range";
    return nullptr;
}

bool refuse(const char* fileName, const char* why)
{
    logError("Sound: \"%s\" is not a usable WAV file: %s\n", fileName, why);
    return false;
}

} // namespace

// Null bytes leave all three pointers null, and the walk then refuses the file without reading.
void SndWaveHeader::setBytes(const uint8_t* bytes, uint64_t size)
{
    start = bytes;
    position = bytes;
    limit = bytes ? bytes + size : bytes;
}

bool parseWaveHeader(SndWaveHeader& header, const char* fileName)
{
    bool haveFormat = false;
    auto left = [&] { return static_cast<uint64_t>(header.limit - header.position); };
    while (header.position && header.position < header.limit)
    {
        if (left() <= 4)
            break;
        const uint8_t* tag = header.position;
        header.position += 4;
        if (isTag(tag, "RIFF"))
        {
            // The RIFF size is stepped over unused. The "WAVE" that follows matches no known tag,
            // so the loop passes it like any other four bytes.
            header.position += left() >= 4 ? 4 : left();
        }
        else if (isTag(tag, "fmt ") || isTag(tag, "fact"))
        {
            if (left() < 4)
                break;
            const uint32_t size = word32(header.position);
            header.position += 4;
            // A chunk that reaches the limit leaves no room for "data" after it, so an equal size
            // ends the walk too.
            if (size >= left())
                break;
            if (isTag(tag, "fmt "))
            {
                if (size < 16)
                    return refuse(fileName, "\"fmt \" chunk shorter than 16 bytes");
                takeFormat(header, header.position);
                haveFormat = true;
            }
            header.position += size;
        }
        else if (isTag(tag, "data"))
        {
            if (left() < 4)
                break;
            if (!haveFormat)
                return refuse(fileName, "\"data\" before \"fmt \"");
            if (const char* fault = formatFault(header))
                return refuse(fileName, fault);
            header.dataSize = word32(header.position);
            header.position += 4;
            // In the plainest layout this is 44: 12 bytes up to "WAVE", 24 for a 16-byte "fmt "
            // chunk and 8 for the "data" tag and size.
            header.dataOffset = static_cast<uint32_t>(header.position - header.start);
            return true;
        }
    }
    header.position = header.limit;
    return refuse(fileName, "no \"data\" chunk");
}
