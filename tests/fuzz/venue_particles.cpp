#include "tests/fuzz/FuzzVenue.h"

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as the particle script of a venue's stage haze, which two of its emitter
// records run while the venue is drawn for some frames: whatever the script asks for, its
// particles stay within what an emitter and a venue may hold, and nothing reads out of
// bounds. The corpus is seeded with the haze as the crafted venues have it; the crafted-file
// stage passes the crafted scripts (".ps") through here.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterVenueFuzzer(argc, argv, kVenueHaze);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadFuzzedVenue(kVenueHaze, data, size);
    return 0;
}
