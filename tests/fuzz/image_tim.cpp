#include "base/BcImage.h"
#include "base/BcMemoryStream.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/TimWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Arbitrary bytes as a TIM file: flags, colour tables and image blocks that lie must be
// refused, never read or written out of bounds. An accepted picture is also resampled.

// Small sound pictures made by the writer: 16-bit, and 4-bit with a colour table.
static std::vector<std::string> seeds()
{
    tools::TimFile direct;
    direct.flags = 2;
    direct.imageWidthUnits = 2;
    direct.imageHeight = 2;
    direct.pixels = std::string("\x1F\x00\xE0\x03\x00\x7C\xFF\x7F", 8);
    tools::TimFile mapped;
    mapped.flags = 8;
    mapped.clutWidth = 16;
    mapped.clut.assign(16, 0);
    mapped.clut[1] = 0x7FFF;
    mapped.imageWidthUnits = 1;
    mapped.imageHeight = 2;
    mapped.pixels = std::string("\x10\x01\x01\x10", 4);
    return {tools::writeTim(direct), tools::writeTim(mapped)};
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
    int positions[4] = {0, 0, 0, 0};
    if (image.readTimStream(in, positions, -1, "fuzz.tim") && size > 0)
        image.resampleAll(3, 2, 1.5f);
    return 0;
}
