#include "game/frontend/StringTable.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/StrWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Arbitrary bytes as a ".str" file: sizes and offsets that lie must leave the table empty,
// never read outside the file. Every item of an accepted table is a terminated text inside
// the block.

// Small sound tables made by the writer: texts one after another, and items sharing bytes.
static std::vector<std::string> seeds()
{
    tools::StrTable shared = tools::strTableOf({"Double top", "Bull"});
    shared.offsets.push_back(7);
    return {tools::writeStr(tools::strTableOf({"Play", "Options", ""})), tools::writeStr(shared)};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StringTable table("Fuzz");
    const bool loaded = table.loadFromMemory(data, size, "fuzz.str");
    if (!loaded && table.count() != 0)
        std::abort();
    size_t length = 0;
    for (uint32_t i = 0; i <= table.count(); ++i)
        length += std::strlen(table.get(i));
    if (table.count() == 0 && length != 0)
        std::abort();
    return 0;
}
