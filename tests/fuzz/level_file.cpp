#include "tests/fuzz/FuzzVenue.h"

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a venue's ".level" file, beside a sound ".geometry" file: offsets,
// counts and strings that leave the file must be refused (no zones, no records), never read
// out of bounds. The corpus is seeded with a sound two-zone venue.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterVenueFuzzer(argc, argv, kVenueLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadFuzzedVenue(kVenueLevel, data, size);
    return 0;
}
