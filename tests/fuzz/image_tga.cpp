#include "base/BcImage.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a TGA file: sizes, colour maps and run-length packets that lie must be
// refused, never read or written out of bounds. An accepted picture is also converted, so the
// pixel access and the quantiser see what the reader made.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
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
