// The engine's containers as the frame uses them: hash-table look-ups by string (shader and
// texture names) and by 4-byte id (the registries) in tables of 64 and 1,024 entries, and a
// list of 256 entries appended and cleared.
#include "base/BcHashTable.h"
#include "base/BcList.h"
#include "base/BcString.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// Shader and texture names are looked up by string every frame.
void stringKeyLookup(benchmark::State& state)
{
    BcHashTable<BcString, int> table;
    std::vector<BcString> names;
    for (int i = 0; i < state.range(0); ++i)
    {
        BcString name;
        name.format("textures/venue/m_board%04d.tga", i);
        names.push_back(name);
        table.insert(name, i, 0);
    }
    std::size_t next = 0;
    int found = 0;
    for (auto _ : state)
    {
        table.find(names[next], &found);
        next = (next + 1) % names.size();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(stringKeyLookup)->Arg(64)->Arg(1024);

// Registries key objects by 4-byte ids, whose hash has only eleven bits.
void idKeyLookup(benchmark::State& state)
{
    BcHashTable<uint32_t, int> table;
    for (int i = 0; i < state.range(0); ++i)
        table.insert(static_cast<uint32_t>(i * 7919), i, 0);
    uint32_t next = 0;
    int found = 0;
    for (auto _ : state)
    {
        table.find(next * 7919, &found);
        next = (next + 1) % static_cast<uint32_t>(state.range(0));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(idKeyLookup)->Arg(64)->Arg(1024);

void listAppendAndClear(benchmark::State& state)
{
    BcList<void*> list;
    for (auto _ : state)
    {
        for (int i = 0; i < 256; ++i)
            list.append(&list);
        list.clear();
    }
}
BENCHMARK(listAppendAndClear);

} // namespace
