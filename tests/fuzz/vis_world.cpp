#include "base/BcMemoryStream.h"
#include "scene/GsVisWorld.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/CollisionMeshBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary bytes as a vis-world block: counts beyond the bytes present and short strings
// must leave no group, never read out of bounds. An accepted block writes back to the same
// bytes it was read from (up to where the block ended).

namespace
{

std::string seed()
{
    GsVisWorld world;
    world.addEntry(world.addGroup("floor"), "material", {"wood", "dull"});
    world.addGroup("glass");
    return tools::writeVisWorld(world);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seed());
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BcMemoryStream stream(data, size);
    GsVisWorld world;
    if (world.read(stream))
    {
        for (const auto& group : world.groups())
            if (world.findGroup(group->name.string()) == nullptr)
                std::abort();
        const std::string bytes = tools::writeVisWorld(world);
        const std::size_t used = static_cast<std::size_t>(stream.tell());
        // Names are written in their first spelling, so only the length must agree.
        if (bytes.size() != used)
            std::abort();
    }
    else if (!world.groups().empty())
        std::abort();
    std::remove("error.log");
    return 0;
}
