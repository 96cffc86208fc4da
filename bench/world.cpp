// World objects' messages: the per-frame walk of the update list (1,000 targets, 100 of them
// with three words queued), and a direct send by name among 1,000 targets.
#include "world/GsMessage.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTarget.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// A target that knows every word it is sent, as the object types' handlers do.
class WordTarget : public GsMessageTarget
{
public:
    explicit WordTarget(const BcString& name) : GsMessageTarget(name) {}
    void handleMessage() override
    {
        ++handled;
        finishMessage();
    }
    int64_t handled = 0;
};

std::vector<WordTarget*> makeTargets(int count)
{
    std::vector<WordTarget*> targets;
    for (int i = 0; i < count; ++i)
        targets.push_back(new WordTarget(BcString().format("target%04d", i)));
    return targets;
}

void releaseAll()
{
    GsObjectRegistry::instance()->releaseObjects();
}

// The per-frame walk of the update list: 1,000 targets, 100 of them with three words
// queued for the frame, which are worked in the walk.
void updateWalk(benchmark::State& state)
{
    std::vector<WordTarget*> targets = makeTargets(1000);
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    std::vector<std::unique_ptr<GsMessageDefinition>> definitions;
    for (const char* word : {"open", "turn", "glow"})
        definitions.push_back(std::make_unique<GsMessageDefinition>(registry->messageName(word)));
    std::vector<std::unique_ptr<GsMessage>> messages;
    for (int i = 0; i < 100; ++i)
        for (auto& definition : definitions)
            messages.emplace_back(definition->createMessage(nullptr));

    GsMessageTargetRegistry* targetRegistry = GsMessageTargetRegistry::instance();
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
            for (int w = 0; w < 3; ++w)
                targets[static_cast<std::size_t>(i) * 10]->postMessage(
                    messages[static_cast<std::size_t>(i) * 3 + w].get());
        targetRegistry->updateAll();
    }
    int64_t handled = 0;
    for (WordTarget* target : targets)
        handled += target->handled;
    if (handled != static_cast<int64_t>(state.iterations()) * 300)
        state.SkipWithError("words were not all handled");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
    releaseAll();
}
BENCHMARK(updateWalk)->Unit(benchmark::kMicrosecond);

// A direct send by name: the target found among 1,000 names, the message made, handled
// and deleted.
void directSend(benchmark::State& state)
{
    std::vector<WordTarget*> targets = makeTargets(1000);
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    const BcString names[] = {"target0000", "target0499", "target0999"};
    const BcString word = "open";
    std::size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(registry->sendMessage(names[next], word));
        next = (next + 1) % 3;
    }
    int64_t handled = 0;
    for (WordTarget* target : targets)
        handled += target->handled;
    if (handled != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("sends were not all handled");
    releaseAll();
}
BENCHMARK(directSend);

} // namespace
