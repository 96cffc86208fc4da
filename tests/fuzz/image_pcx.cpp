#include "base/BcImage.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a PCX file: headers, run lengths and scan lines that lie must be refused,
// never read or written out of bounds.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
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
