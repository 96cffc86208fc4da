#include "base/BcLog.h"
#include "models/GsBonedMesh.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/AnimConfigWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary text as an anim configuration: short lines, unknown keywords and numbers that are no numbers stop the reading or are stored safely; every semaphore info kept has an event.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv,
                   tools::AnimConfigWriter()
                       .bind("sparks", "mesh", true, "a")
                       .semaphore(3, {"sound", "elbow", "a", "b"}, "lefty")
                       .environment("pub")
                       .semaphore(4, {"loopsound", "1", "2.5", "elbow", "c"})
                       .setup({"shader", "skin", "blend", "true", "one", "zero"})
                       .text());
    enterFuzzScratchFolder(argc, argv);
    setLogSuppressed(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("input.cfg", data, size);
    GsBonedMesh mesh;
    mesh.readAnimConfig("input.cfg");
    for (const auto& info : mesh.semaphoreInfos())
        if (info->words.empty())
            std::abort();
    std::remove("error.log");
    return 0;
}
