#include "base/BcLog.h"
#include "models/GsBonedMesh.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/SphereFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary text as a sphere file: short lines are skipped, numbers that are no numbers read
// safely.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv,
                   tools::writeSphereFile({{"hand", "elbow", 0.1f, {0.4f, 0.0f, 0.0f}}}));
    enterFuzzScratchFolder(argc, argv);
    setLogSuppressed(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("input.sph", data, size);
    GsBonedMesh mesh;
    mesh.readSphereFile("input.sph");
    std::remove("error.log");
    return 0;
}
