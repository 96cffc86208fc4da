#include "tests/fuzz/FuzzVenue.h"

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a venue's ".geometry" file, beside a sound two-zone ".level" file:
// damaged brushes, unknown kinds and wrong zone counts stop the reading, never read out of
// bounds; the zones of the level file are made whatever the geometry holds. The corpus is
// seeded with a sound geometry file.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterVenueFuzzer(argc, argv, kVenueGeometry, kVenueLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadFuzzedVenue(kVenueGeometry, data, size);
    return 0;
}
