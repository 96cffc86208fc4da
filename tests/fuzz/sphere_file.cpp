#include "base/BcLog.h"
#include "models/GsBonedMesh.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/SphereFileWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary text as a sphere file: short lines are skipped, numbers that are no numbers read safely.

namespace
{

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void seedCorpus(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        if (argv[i][0] != '-' && std::filesystem::is_directory(argv[i], error))
        {
            const std::string path = std::string(argv[i]) + "/seed-valid";
            if (!std::filesystem::exists(path, error))
                writeFile(path, tools::writeSphereFile({{"hand", "elbow", 0.1f, {0.4f, 0.0f, 0.0f}}}));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedCorpus(*argc, *argv);
    enterFuzzScratchFolder(argc, argv);
    setLogSuppressed(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile("input.sph", std::string(reinterpret_cast<const char*>(data), size));
    GsBonedMesh mesh;
    mesh.readSphereFile("input.sph");
    std::remove("error.log");
    return 0;
}
