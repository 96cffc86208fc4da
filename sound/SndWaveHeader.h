#pragma once

#include <cstdint>

// What the header walk finds in a RIFF/WAVE file: the first 16 bytes of its "fmt " chunk,
// where its sample data starts and the size its "data" chunk claims, over a cursor on the
// bytes being walked.
struct SndWaveHeader
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataOffset = 0; // from the start of the file
    uint32_t dataSize = 0;   // as the file says: callers clamp it to the bytes present

    const uint8_t* start = nullptr;
    const uint8_t* position = nullptr;
    const uint8_t* limit = nullptr;

    // Points the cursor at `size` bytes.
    void setBytes(const uint8_t* bytes, uint64_t size);
};

// Walks the chunks from the cursor to the limit: true when a "data" chunk follows a "fmt "
// chunk of at least 16 bytes describing 8- or 16-bit PCM, one or two channels, a rate of
// 100 to 200 000 and a consistent block size and byte rate. Chunks of other kinds are not
// skipped by their size but scanned four bytes at a time for a known tag. A file that
// breaks these rules is refused with a line in the error log naming `fileName`.
bool parseWaveHeader(SndWaveHeader& header, const char* fileName = "");
