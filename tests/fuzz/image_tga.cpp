#include "base/BcImage.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/TgaWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Arbitrary bytes as a TGA file: sizes, colour maps and run-length packets that lie must be
// refused, never read or written out of bounds. An accepted picture is also converted, so the
// pixel access and the quantiser see what the reader made.

// Small sound pictures made by the writer: 32-bit true colour, its run-length form, and
// colour-mapped.
static std::vector<std::string> seeds()
{
    tools::TgaFile plain;
    plain.width = 2;
    plain.height = 2;
    plain.descriptor = 8 | 32;
    plain.pixelData = std::string("\x01\x02\x03\xFF\x01\x02\x03\xFF\x09\x08\x07\x80"
                                  "\x06\x05\x04\x00",
                                  16);
    tools::TgaFile packed = plain;
    packed.imageType = 10;
    packed.pixelData = tools::encodeTgaRle(plain.pixelData, 4);
    tools::TgaFile mapped;
    mapped.colourMapType = 1;
    mapped.imageType = 1;
    mapped.colourMapLength = 2;
    mapped.colourMapEntryBits = 24;
    mapped.colourMap = std::string("\x00\x00\xFF\x00\xFF\x00", 6);
    mapped.width = 2;
    mapped.height = 1;
    mapped.pixelDepth = 8;
    mapped.pixelData = std::string("\x00\x01", 2);
    return {tools::writeTga(plain), tools::writeTga(packed), tools::writeTga(mapped)};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BcImage image;
    if (image.readTgaData(data, size, -1, "fuzz.tga") && size > 0)
        image.convert(data[size - 1] % 5);
    return 0;
}
