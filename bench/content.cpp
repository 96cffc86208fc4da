// The sample data set's generation: every font, picture, string table, synthesized sound and
// spoken announcer cue, written to a temporary folder that is removed afterwards. The goal is
// a whole generation in under 30 s on two cores (taskset -c 0,1).
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

void BM_GenerateDataSet(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zezov-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder(pattern);
    std::size_t files = 0, bytes = 0;
    for (auto _ : state)
    {
        content::ContentOutput out((folder / "data").string());
        if (!content::ContentGenerator::generate(out))
        {
            state.SkipWithError("the generation failed");
            break;
        }
        files = out.files().size();
        bytes = 0;
        for (const auto& [name, size] : out.files())
            bytes += size;
    }
    std::filesystem::remove_all(folder);
    state.counters["files"] = static_cast<double>(files);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_GenerateDataSet)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
