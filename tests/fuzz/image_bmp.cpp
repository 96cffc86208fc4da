#include "base/BcImage.h"
#include "base/BcMemoryStream.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a BMP file: offsets, bit counts, palettes and rows that lie must be
// refused, never read or written out of bounds. An accepted picture is also resampled.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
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
