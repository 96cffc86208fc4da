#include "models/GsSemaphoreList.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/SemaWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary text as a ".sema" file: counts beyond the words present, numbers out of range and
// times that are no numbers must fail the file or be stored safely, never read out of bounds
// or loop without end. An accepted list is fired over a few windows.

namespace
{

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const tools::SemaFile sema{{{1, {100.0f, 200.0f}}, {0, {999.5f}}, {31, {}}}};
    seedFuzzCorpus(*argc, *argv, tools::writeSema(sema));
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("input.sema", data, size);
    GsSemaphoreList list;
    if (list.read("input.sema"))
    {
        uint32_t mask = 0;
        list.fire(mask, 0.0f, 1000.0f);
        list.fire(mask, 150.0f, 150.0f);
        list.fire(mask, -INFINITY, INFINITY);
        list.fire(mask, NAN, 10.0f);
        for (const GsSemaphoreTrack& track : list.tracks())
            mask |= track.bit();
    }
    std::remove("error.log");
    return 0;
}
