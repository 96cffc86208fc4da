#include "scene/GsBrushRenderTypes.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/BrushTypesWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Arbitrary "configure/brushrendertypes.cfg" files read into a fresh table, which then answers
// lookups.

// A small sound file made by the writer.
static std::vector<std::string> seeds()
{
    return {tools::writeBrushTypes({{"Default", {"Export"}},
                                    {"Shadow caster", {"Export", "Lightmap", "LightmapShadowCast"}},
                                    {"Hidden", {}}},
                                   {"// render kinds"})};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    std::filesystem::create_directories("configure");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(GsBrushRenderTypes::kFileName, "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    GsBrushRenderTypes::destroyInstance();
    const GsBrushRenderTypes* types = GsBrushRenderTypes::instance();
    // Every name read is found again.
    for (const GsBrushTypeTable::Entry& entry : types->types().entries())
        if (types->flagValue(entry.name) == GsBrushTypeTable::kUnknown)
            std::abort();
    // Flags read back give the name of the first entry with those flags (which a file may
    // itself call "Invalid Flags").
    for (const GsBrushTypeTable::Entry& entry : types->types().entries())
    {
        const GsBrushTypeTable::Entry* first = types->types().entryWithFlags(entry.flags);
        if (!first || types->typeName(entry.flags) != first->name)
            std::abort();
    }
    return 0;
}
