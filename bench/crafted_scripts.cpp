// The crafted scripts of tools/CraftedLevels.h beside the plain files they were made from, on
// one core.
//
// BM_CraftedRead/<case>: one read of a file through the tokeniser, every token of every line
// taken by its index, as the readers do ("Game.ini" is read so three times at start-up): the
// generated "Game.ini"; the same including itself twice; the same followed by an alias that
// doubles its line each round and 1,000 or 5,000 lines naming it; the tokeniser fuzz target's
// 40 KB alias file, which includes itself. Counters: the files the read opened, the words its
// aliases made, the lines it delivered.
//
// BM_CraftedConsole/<case>: the console made over the generated "configure/consolecommands.txt"
// and over the same followed by that alias on 100 or 1,000 lines ("kept": the user commands
// it kept).
//
// BM_CraftedShaderFrame/<layers>: a whole headless frame of the match in the first sample
// venue, in the aiming view (as bench_match_venue_frame), with the venue's plaster shader of
// 1 (as generated), 100 or 822 layers ("layers": those it kept).
#include "base/BcConsole.h"
#include "base/BcTokeniser.h"
#include "bench/BenchRenderer.h"
#include "bench/BenchVenueMatch.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "tools/CraftedLevels.h"
#include "tools/content/ContentSettings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using content::ContentSettings;

struct ReadCase
{
    const char* name;
    const char* file;
    std::string (*text)();
};

const ReadCase kReads[] = {
    {"game_ini", "Game.ini", [] { return std::string(ContentSettings::gameIni()); }},
    {"include_tree", "Game.ini",
     [] { return tools::craftedIncludeTreeIni(ContentSettings::gameIni()); }},
    {"doubling_aliases_1000", "Game.ini",
     [] { return tools::craftedDoublingAliasText(ContentSettings::gameIni(), 1000); }},
    {"doubling_aliases_5000", "Game.ini",
     [] { return tools::craftedDoublingAliasText(ContentSettings::gameIni(), 5000); }},
    {"alias_file_40kb", "a.txt",
     [] { return tools::craftedDoublingAliasText("", 20000) + "#include a.txt\n"; }},
};

void BM_CraftedRead(benchmark::State& state, const ReadCase& read)
{
    BenchRenderer folder(0, 0, false);
    BenchRenderer::writeFile(read.file, read.text());
    uint32_t files = 0;
    uint32_t words = 0;
    uint32_t lines = 0;
    BcString token;
    for (auto _ : state)
    {
        BcTokeniser reader(read.file);
        lines = 0;
        for (; !reader.atEnd(); reader.nextLine())
        {
            for (uint32_t i = 0; i < reader.tokenCount(); ++i)
                reader.token(i, token);
            ++lines;
        }
        files = reader.filesOpened();
        words = reader.aliasWordsMade();
    }
    state.counters["files"] = files;
    state.counters["alias_words"] = words;
    state.counters["lines"] = lines;
}

struct ConsoleCase
{
    const char* name;
    int aliasLines; // 0: the generated list as it is
};

const ConsoleCase kConsoles[] = {{"generated", 0}, {"alias_100", 100}, {"alias_1000", 1000}};

void BM_CraftedConsole(benchmark::State& state, const ConsoleCase& list)
{
    BenchRenderer folder(0, 0, false);
    const std::string shipped = ContentSettings::consoleCommands();
    BenchRenderer::writeFile(BcConsole::kUserCommandsFile,
                             list.aliasLines == 0
                                 ? shipped
                                 : tools::craftedDoublingAliasText(shipped, list.aliasLines));
    size_t kept = 0;
    for (auto _ : state)
    {
        BcConsole console;
        kept = console.userCommands().size();
    }
    state.counters["kept"] = static_cast<double>(kept);
}

// The venue's shaders with the plaster's block replaced by one of `layers` layers; the others
// stay as written. False when the venue has no plaster shader.
bool writePlasterLayers(const char* venue, int layers)
{
    const std::string path = std::string("level/") + venue + "/" + venue + ".shader";
    std::string text = BenchRenderer::readFile(path);
    const size_t start = text.find("plaster\n{");
    const size_t end = text.find("\n}\n", start);
    if (start == std::string::npos || end == std::string::npos)
        return false;
    const std::string map = std::string("level/") + venue + "/plaster.tga";
    text.replace(start, end + 3 - start, tools::craftedManyLayersShader(layers, map));
    BenchRenderer::writeFile(path, text);
    return true;
}

// The layers the venue's plaster shader kept.
uint32_t plasterLayers(const char* venue)
{
    const std::string path = std::string("level/") + venue + "/" + venue + ".shader";
    RcResourcePointer group;
    RcShaderManager::instance()->find(path.c_str(), group);
    for (uint32_t i = 0; group && i < group->shaderCount(); ++i)
        if (group->shaderAt(i)->name() == BcString("plaster"))
            return group->shaderAt(i)->layerCount();
    return 0;
}

void BM_CraftedShaderFrame(benchmark::State& state)
{
    constexpr const char* kVenue = "Environment1v2";
    BenchRenderer renderer(640, 480);
    BenchVenueMatch venue(false);
    if (!writePlasterLayers(kVenue, static_cast<int>(state.range(0))))
    {
        state.SkipWithError("the venue has no plaster shader");
        return;
    }
    if (!venue.start(kVenue))
    {
        state.SkipWithError("the sample content has not that venue");
        return;
    }
    if (!venue.holdAim())
        state.SkipWithError("the match is not in the aiming view");
    for (auto _ : state)
        state.SetIterationTime(venue.frame());
    state.counters["layers"] = plasterLayers(kVenue);
}
BENCHMARK(BM_CraftedShaderFrame)
    ->Arg(1)
    ->Arg(100)
    ->Arg(822)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

const bool kRegistered = []
{
    for (const ReadCase& read : kReads)
        benchmark::RegisterBenchmark((std::string("BM_CraftedRead/") + read.name).c_str(),
                                     [&read](benchmark::State& state)
                                     { BM_CraftedRead(state, read); })
            ->Unit(benchmark::kMillisecond);
    for (const ConsoleCase& list : kConsoles)
        benchmark::RegisterBenchmark((std::string("BM_CraftedConsole/") + list.name).c_str(),
                                     [&list](benchmark::State& state)
                                     { BM_CraftedConsole(state, list); })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
