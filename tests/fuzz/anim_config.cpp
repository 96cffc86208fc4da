#include "base/BcLog.h"
#include "models/GsBonedMesh.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/AnimConfigWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary text as an anim configuration: short lines, unknown keywords and numbers that are no numbers stop the reading or are stored safely; every semaphore info kept has an event.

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
                writeFile(path, tools::AnimConfigWriter()
                                    .bind("sparks", "mesh", true, "a")
                                    .semaphore(3, {"sound", "elbow", "a", "b"}, "lefty")
                                    .environment("pub")
                                    .semaphore(4, {"loopsound", "1", "2.5", "elbow", "c"})
                                    .setup({"shader", "skin", "blend", "true", "one", "zero"})
                                    .text());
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
    writeFile("input.cfg", std::string(reinterpret_cast<const char*>(data), size));
    GsBonedMesh mesh;
    mesh.readAnimConfig("input.cfg");
    for (const auto& info : mesh.semaphoreInfos())
        if (info->words.empty())
            std::abort();
    std::remove("error.log");
    return 0;
}
