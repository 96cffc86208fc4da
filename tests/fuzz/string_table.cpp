#include "game/frontend/StringTable.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Arbitrary bytes as a ".str" file: sizes and offsets that lie must leave the table empty,
// never read outside the file. Every item of an accepted table is a terminated text inside
// the block.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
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
