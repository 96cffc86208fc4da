#include "models/GsSemaphoreList.h"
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
    const tools::SemaFile sema{{{1, {100.0f, 200.0f}}, {0, {999.5f}}, {31, {}}}};
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        if (argv[i][0] != '-' && std::filesystem::is_directory(argv[i], error))
        {
            const std::string path = std::string(argv[i]) + "/seed-valid";
            if (!std::filesystem::exists(path, error))
                writeFile(path, tools::writeSema(sema));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedCorpus(*argc, *argv);
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile("input.sema", std::string(reinterpret_cast<const char*>(data), size));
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
