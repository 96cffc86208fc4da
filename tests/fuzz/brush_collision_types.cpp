#include "scene/GsBrushCollisionTypes.h"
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

// Arbitrary "configure/brushcollisiontypes.cfg" files read into a fresh table, which then answers
// lookups.

// A small sound file made by the writer.
static std::vector<std::string> seeds()
{
    return {tools::writeBrushTypes(
        {{"Default", {"Export", "CollideWith_PlayerCharacters", "CollideWith_Camera"}},
         {"Wall", {"Export", "ImpactMark", "CollideWith_CoronaRay", "CollideWith_ZoneTrace"}},
         {"Ghost", {}}},
        {"// collision kinds"})};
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
    std::FILE* file = std::fopen(GsBrushCollisionTypes::kFileName, "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    GsBrushCollisionTypes::destroyInstance();
    const GsBrushCollisionTypes* types = GsBrushCollisionTypes::instance();
    // Every name read is found again, and its flags name a type.
    for (const GsBrushTypeTable::Entry& entry : types->types().entries())
        if (types->flagsFor(entry.name) == GsBrushTypeTable::kUnknown)
            std::abort();
    return 0;
}
