#include "sound/SndLipSync.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/LipSyncWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Arbitrary bytes as a ".lipsync" track: counts that lie must give no track, never a read
// past the file or an allocation beyond it; an accepted track is looked up at times from
// its start to long after its end.

// Small sound tracks made by the writer.
static std::vector<std::string> seeds()
{
    tools::LipSyncFile track;
    track.amplitudes = {0, 40, 255, 128, 3};
    tools::LipSyncFile empty;
    empty.rate = 50;
    return {tools::writeLipSync(track), tools::writeLipSync(empty)};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen("fuzz.lipsync", "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return 0;
    SndLipSync track;
    const bool read = track.read("fuzz.lipsync");
    if (track.count() != track.amplitudes().size() || (!read && track.hasTrack()))
        __builtin_trap();
    float total = 0.0f;
    for (uint32_t ms : {0u, 1u, 49u, 50u, 1000u, 123456u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        const float level = track.level(ms);
        if (!(level >= 0.0f && level <= 1.0f))
            __builtin_trap();
        total += level;
    }
    (void)total;
    std::remove("error.log");
    return 0;
}
