#include "base/BcImage.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/PcxWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Arbitrary bytes as a PCX file: headers, run lengths and scan lines that lie must be refused,
// never read or written out of bounds.

// Small sound pictures made by the writer: 8-bit run-length rows with a palette.
static std::vector<std::string> seeds()
{
    tools::PcxFile file;
    file.xMax = 3;
    file.yMax = 1;
    file.bytesPerLine = 4;
    file.data = tools::encodePcxLine(std::string("\x01\x01\x01\xC8", 4)) +
                tools::encodePcxLine(std::string("\x02\x03\x02\x03", 4));
    file.palette = {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu};
    return {tools::writePcx(file)};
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
    if (image.readPcxData(data, size, -1, "fuzz.pcx") && size > 0)
        image.convert(data[size - 1] % 5);
    return 0;
}
