#include "base/BcImage.h"
#include "base/BcMemoryStream.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/Tim2Writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Arbitrary bytes as a TIM2 file: headers, alignment, mipmaps and colour tables that lie must be
// refused, never read or written out of bounds. An accepted picture is also resampled.

// Small sound pictures made by the writer: 32-bit with two mipmap levels, and 8-bit with a
// colour table, aligned.
static std::vector<std::string> seeds()
{
    tools::Tim2File direct;
    direct.imageType = 3;
    direct.clutType = 0;
    direct.width = 2;
    direct.height = 2;
    direct.levels = {std::string(16, '\x40'), std::string(4, '\x7F')};
    tools::Tim2File mapped;
    mapped.aligned = true;
    mapped.clutColours = 256;
    mapped.width = 2;
    mapped.height = 2;
    mapped.levels = {std::string("\x00\x01\x02\x03", 4)};
    mapped.clut = std::string(1024, '\x20');
    return {tools::writeTim2(direct), tools::writeTim2(mapped)};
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
    if (image.readTim2Stream(in, -1, "fuzz.tm2") && size > 0)
        image.resampleAll(3, 2, 1.5f);
    return 0;
}
