#include "base/BcImage.h"
#include "base/BcMemoryStream.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/BmpWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Arbitrary bytes as a BMP file: offsets, bit counts, palettes and rows that lie must be
// refused, never read or written out of bounds. An accepted picture is also resampled.

// Small sound pictures made by the writer: 24-bit, and 8-bit with a palette.
static std::vector<std::string> seeds()
{
    tools::BmpFile trueColour;
    trueColour.width = 2;
    trueColour.height = 2;
    trueColour.rows = {std::string("\x10\x20\x30\x40\x50\x60", 6),
                       std::string("\x70\x80\x90\xA0\xB0\xC0", 6)};
    tools::BmpFile mapped;
    mapped.width = 3;
    mapped.height = -2;
    mapped.bitsPerPixel = 8;
    mapped.coloursUsed = 2;
    mapped.palette = {0xFF0000u, 0x00FF00u};
    mapped.rows = {std::string("\x00\x01\x00", 3), std::string("\x01\x00\x01", 3)};
    return {tools::writeBmp(trueColour), tools::writeBmp(mapped)};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BcMemoryStream in(data, size);
    BcImage image;
    if (image.readBmpStream(in, -1, "fuzz.bmp") && size > 0)
        image.resampleAll(3, 2, 1.5f);
    return 0;
}
