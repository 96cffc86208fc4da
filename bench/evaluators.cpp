// The evaluators: one waveform value of each of four kinds a frame (shader layers), a
// displacement map of 64 x 64 and 256 x 256 brought to the frame's time, and a noise grid of
// 256 and 1,024 built as a level loads.
#include "base/BcDisplacementMap.h"
#include "base/BcEvaluator.h"
#include "base/BcGraphFactory.h"
#include "base/BcTokeniser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace
{

// A tokeniser over `text`, written to a file of its own in a temporary folder.
std::unique_ptr<BcTokeniser> scriptOf(const std::string& text)
{
    // One folder for the whole run, removed when the program ends.
    struct Folder
    {
        Folder()
        {
            path =
                (std::filesystem::temp_directory_path() / "zezov-bench-evaluators-XXXXXX").string();
            if (!mkdtemp(path.data()))
                std::abort();
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const Folder folder;
    const std::string path = folder.path + "/script.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return std::make_unique<BcTokeniser>(path.c_str());
}

std::unique_ptr<BcDisplacementMap> mapOf(const std::string& lines)
{
    auto reader = scriptOf("{\n" + lines + "}\n");
    auto map = std::make_unique<BcDisplacementMap>("bench");
    if (!map->parse(*reader))
        std::abort();
    return map;
}

// Shader layers evaluate their waveforms every frame; the clock's time differs each frame.
void evaluateWaveform(benchmark::State& state)
{
    static const char* const words[] = {"sin", "noise", "triangle", "cuberoot"};
    auto reader = scriptOf(std::string("value ") + words[state.range(0)] + " 0 1 0 0.7\n");
    BcEvaluator evaluator;
    if (!evaluator.parse(*reader, 0))
        std::abort();
    float time = 0.0f;
    for (auto _ : state)
    {
        time += 0.016f;
        evaluator.evaluateIfChanged(time);
        benchmark::DoNotOptimize(evaluator.value());
    }
    state.SetLabel(words[state.range(0)]);
}
BENCHMARK(evaluateWaveform)->DenseRange(0, 3);

// Every displacement map is brought to the clock's time at the start of every frame.
void updateDisplacementMap(benchmark::State& state)
{
    const std::string side = std::to_string(state.range(0));
    auto map = mapOf("create noise " + side + " " + side + " 8 8 200\nmanip sin 0 120\n");
    float time = 0.0f;
    for (auto _ : state)
    {
        time += 0.016f;
        benchmark::DoNotOptimize(map->update(time));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(updateDisplacementMap)->Arg(64)->Arg(256);

// Noise grids are built while a level loads.
void createNoiseGrid(benchmark::State& state)
{
    const std::string side = std::to_string(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(mapOf("create noise " + side + " " + side + " 8 8 200\n"));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(createNoiseGrid)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace
