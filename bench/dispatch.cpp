// Dispatch scripts at venue scale: one frame of twenty dispatchers, each stepping its four
// looping blocks of three batches, while their targets work through the messages sent.
#include "base/BcFrameClock.h"
#include "tools/DispatchScriptWriter.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTarget.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A target that knows every plain word it is sent, as the object types' handlers do.
class WordTarget : public GsMessageTarget
{
public:
    explicit WordTarget(const BcString& name) : GsMessageTarget(name) {}
    void handleMessage() override
    {
        GsMessage* head = queue()->head();
        if (head->isCommand())
        {
            GsMessageTarget::handleMessage();
            return;
        }
        ++handled;
        finishMessage();
    }
    int64_t handled = 0;
};

// A venue's dispatcher script: a condition on a variable, then four looping blocks of three
// batches each, addressed to the script's three objects through its parameters, with the
// commands a venue uses (sync points, ids, frame waits, variables).
std::string venueScript()
{
    using tools::DispatchBatchText;
    using tools::DispatchBlockText;
    std::vector<DispatchBlockText> blocks;
    blocks.push_back({"initcondition", "", {"setvariable phase 0", "repeatscript on"}, {}, {}});
    for (int b = 0; b < 4; ++b)
    {
        const std::string phase = std::to_string(b);
        const std::string next = std::to_string((b + 1) % 4);
        blocks.push_back(
            {"loopcondition",
             "",
             {"dispatchcondition phase " + phase, "setvariable phase " + next},
             {{"#parameter1", {"glow 1", "Sync s", "turn 90", "SetId done", "WaitForNextFrame"}},
              {"#parameter2", {"open", "Sync s", "WaitOnId done", "spin 2 fast"}},
              {"#parameter3", {"Text hello", "Sync s", "dim 0.5", "WaitOnState phase " + next}}},
             {}});
    }
    return tools::writeDispatchScript(blocks);
}

// Twenty dispatchers, each stepping its blocks of three batches while their targets work
// through the messages: one call is one frame of the level (dispatchers, then targets).
void venueFrame(benchmark::State& state)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "zezov-bench-dispatch-XXXXXX").string();
    if (!mkdtemp(folder.data()))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = folder + "/venue.dsp";
    if (std::FILE* out = std::fopen(file.c_str(), "wb"))
    {
        const std::string text = venueScript();
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }

    GsMessageRegistry* registry = GsMessageRegistry::instance();
    registry->initSpecialNames();
    std::vector<WordTarget*> targets;
    for (int i = 0; i < 60; ++i)
        targets.push_back(new WordTarget(BcString().format("object%02d", i)));
    GsDispatchScript script;
    const int loaded = script.loadDispatchFile(file.c_str());
    std::vector<std::unique_ptr<GsDispatchScriptInstance>> instances;
    for (int d = 0; d < 20 && loaded; ++d)
        instances.push_back(script.createInstance({BcString().format("object%02d", d * 3),
                                                   BcString().format("object%02d", d * 3 + 1),
                                                   BcString().format("object%02d", d * 3 + 2)}));
    if (!loaded)
        state.SkipWithError("the venue script did not load");

    BcFrameClock* clock = BcFrameClock::instance();
    GsMessageTargetRegistry* targetRegistry = GsMessageTargetRegistry::instance();
    for (auto _ : state)
    {
        clock->step();
        registry->updateDispatchers();
        targetRegistry->updateAll();
    }
    int64_t handled = 0;
    for (WordTarget* target : targets)
        handled += target->handled;
    state.counters["dispatchers"] = static_cast<double>(registry->activeCount());
    state.counters["words/frame"] =
        benchmark::Counter(static_cast<double>(handled) / static_cast<double>(state.iterations()));
    if (handled == 0)
        state.SkipWithError("no message reached a target");

    instances.clear();
    registry->clearScripts();
    GsObjectRegistry::instance()->releaseObjects();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(venueFrame)->Unit(benchmark::kMicrosecond);

// `count` dispatch scripts that all finish in the same frame (a script of one block without
// batches: started in the first step, finished in the second). One iteration is that second
// frame's walk, in which every instance leaves the active list; making the instances and
// their first step are not timed. The cost per finishing script should be the same at 3,000
// as at 30,000.
void dispatchersFinishTogether(benchmark::State& state)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "zezov-bench-dispatch-XXXXXX").string();
    if (!mkdtemp(folder.data()))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = folder + "/short.dsp";
    if (std::FILE* out = std::fopen(file.c_str(), "wb"))
    {
        const std::string text = tools::writeDispatchScript({{"messagebatch", "", {}, {}, {}}});
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    registry->initSpecialNames();
    GsDispatchScript script;
    if (!script.loadDispatchFile(file.c_str()))
        state.SkipWithError("the script did not load");
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<GsDispatchScriptInstance>> instances;
    int32_t left = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        instances.clear();
        for (int i = 0; i < count; ++i)
            instances.push_back(script.createInstance({}));
        registry->updateDispatchers(); // every block starts
        if (registry->activeCount() != count)
            state.SkipWithError("the scripts did not run");
        state.ResumeTiming();
        registry->updateDispatchers(); // every script finishes
        state.PauseTiming();
        left = registry->activeCount();
        state.ResumeTiming();
    }
    if (left != 0)
        state.SkipWithError("scripts were left on the active list");
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    instances.clear();
    registry->clearActiveScripts();
    registry->clearScripts();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(dispatchersFinishTogether)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
