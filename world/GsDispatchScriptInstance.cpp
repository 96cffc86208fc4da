/*
 * Runs one script: picks blocks in file order, posts their messages to the targets' queues and
 * moves on once those queues meet their sync condition. step() drives this. currentBlock with
 * batchRunning tells whether a block is waiting on its tests or running, previousBlock is the
 * block just ended, whose nested block gets the first chance, and cursor is the next batch block
 * to look at. selectNextBlock() leaves its choice in previousBlock and cursor for
 * startSelectedBlock(), so nothing may change them between the two calls.
 */
#include "world/GsDispatchScriptInstance.h"

#include "base/BcLog.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsDispatchDefinition.h"
#include "world/GsDispatchScript.h"
#include "world/GsMessageBatchDefinition.h"
#include "world/GsMessageBatchRunner.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTarget.h"

GsDispatchScriptInstance::GsDispatchScriptInstance() = default;

// Holds parameters only: no blocks are built and the registry is not told. reset() needs a script,
// so it cannot be used on such an instance.
GsDispatchScriptInstance::GsDispatchScriptInstance(std::vector<BcString> parameters)
    : parameters(std::move(parameters))
{
}

GsDispatchScriptInstance::GsDispatchScriptInstance(const GsDispatchScript* script,
                                                   std::vector<BcString> parameters)
    : script(script), parameters(std::move(parameters))
{
    // Preloading walks the blocks just built, and reset() comes last so that the registry receives
    // the instance only when it is ready to step.
    buildBlocks();
    preloadResources();
    reset();
}

GsDispatchScriptInstance::~GsDispatchScriptInstance()
{
    destroy();
}

const BcString& GsDispatchScriptInstance::parameter(int32_t n) const
{
    static const BcString empty;
    // Parameters count from 1: with two given, 1 and 2 are valid, while 0 and 3 give the empty
    // string.
    if (n < 1 || static_cast<std::size_t>(n) > parameters.size())
        return empty;
    return parameters[static_cast<std::size_t>(n) - 1];
}

void GsDispatchScriptInstance::setLocal(const BcPooledString& nameId, const BcVariant& value)
{
    // Keyed by the address of the pooled string, so a local is found again only through a name
    // from the same pool.
    m_locals.insert_or_assign(&nameId.string(), value);
}

bool GsDispatchScriptInstance::hasLocal(const BcPooledString& nameId) const
{
    return m_locals.count(&nameId.string()) != 0;
}

const BcVariant* GsDispatchScriptInstance::findLocal(const BcPooledString& nameId) const
{
    const auto found = m_locals.find(&nameId.string());
    return found == m_locals.end() ? nullptr : &found->second;
}

const BcVariant& GsDispatchScriptInstance::getLocal(const BcPooledString& nameId)
{
    if (const BcVariant* value = findLocal(nameId))
        m_lastLocal = *value;
    return m_lastLocal;
}

void GsDispatchScriptInstance::buildBlocks()
{
    for (const auto& block : script->terminateBlocks)
        terminateBlocks.push_back(std::make_unique<GsDispatchBlockInstance>(block.get(), this));
    for (const auto& block : script->batchBlocks)
        batchBlocks.push_back(std::make_unique<GsDispatchBlockInstance>(block.get(), this));
}

void GsDispatchScriptInstance::preloadResources()
{
    for (auto& block : terminateBlocks)
        preloadBlock(*block);
    for (auto& block : batchBlocks)
        preloadBlock(*block);
}

void GsDispatchScriptInstance::preloadBlock(GsDispatchBlockInstance& block)
{
    // Each preload runner lives for one pass of the loop. The tables are cleared afterwards so
    // that nothing preloading entered there is left when the block really runs.
    for (const auto& batch : block.definition->batches)
        GsMessageBatchRunner preload(batch.get(), &block, GsMessageBatchRunner::Preload{});
    block.clearTables();
    if (block.nested)
        preloadBlock(*block.nested);
}

void GsDispatchScriptInstance::reset()
{
    finished = 0;
    cursor = 0;
    terminating = 0;
    // Cleared before the init block is applied, because that block may turn repeat on. Only its
    // assignments and repeat mode are used here, not its tests or batches.
    repeat = 0;
    for (auto& block : batchBlocks)
        block->used = 0;
    if (script->initBlock)
        script->initBlock->applyVariables(*this);
    if (!m_active)
    {
        GsMessageRegistry::instance()->addActive(this);
        m_active = 1;
    }
}

void GsDispatchScriptInstance::step()
{
    // Terminate blocks are tested ahead of everything else and can cut off a running batch. The
    // flag keeps a second one from interrupting the first.
    if (!terminating && !terminateBlocks.empty())
    {
        if (GsDispatchBlockInstance* block = findTerminateBlock())
        {
            terminating = 1;
            endCurrentBlock();
            currentBlock = block;
            startBatch();
        }
    }
    if (!batchRunning)
    {
        // The current block is waiting for its tests. If they still fail, the step ends below and
        // the next step tries again.
        if (currentBlock && currentBlock->testsHold())
            startBatch();
        if (!batchRunning && currentBlock)
            return;
    }
    if (!allBatchesSynced())
        return;
    endCurrentBlock();
    // After a terminate block no further block is selected, so the script ends or, with repeat on,
    // starts over.
    if (terminating || !selectNextBlock())
    {
        finished = 1;
        if (!repeat)
        {
            if (m_active)
            {
                m_active = 0;
                GsMessageRegistry::instance()->removeActive(this);
            }
            return;
        }
        // A new round begins without clearing the used marks, so once blocks stay out of it. If
        // nothing can be selected yet, finished stays 0 and the next step looks again.
        finished = 0;
        cursor = 0;
        terminating = 0;
        if (!selectNextBlock())
            return;
    }
    startSelectedBlock();
}

// A nested block is offered first; previousBlock stays set only when it is chosen. Otherwise
// cursor ends one past the choice: picking index 2 leaves cursor at 3, and startSelectedBlock()
// takes 3 - 1.
int GsDispatchScriptInstance::selectNextBlock()
{
    if (previousBlock && previousBlock->nested)
    {
        GsDispatchBlockInstance& nested = *previousBlock->nested;
        if (!nested.used && (nested.definition->wait || nested.testsHold()))
            return 1;
    }
    previousBlock = nullptr;
    while (cursor < static_cast<int32_t>(batchBlocks.size()))
    {
        GsDispatchBlockInstance& block = *batchBlocks[static_cast<std::size_t>(cursor)];
        ++cursor;
        if (!block.used && (block.definition->wait || block.testsHold()))
            return 1;
    }
    return 0;
}

void GsDispatchScriptInstance::startSelectedBlock()
{
    GsDispatchBlockInstance* block = nullptr;
    if (previousBlock)
    {
        block = previousBlock->nested.get();
        previousBlock = nullptr;
    }
    else
        block = batchBlocks[static_cast<std::size_t>(cursor - 1)].get();
    currentBlock = block;
    // A block without wait passed its tests during selection. One with wait may fail them here and
    // then stays current without running, for step() to retry.
    if (!block->definition->wait || block->testsHold())
        startBatch();
}

void GsDispatchScriptInstance::startBatch()
{
    batchRunning = 1;
    GsDispatchBlockInstance* block = currentBlock;
    const GsDispatchDefinition* definition = block->definition;
    // Marked at the start, not the end, so a block cut off by a terminate block still counts as
    // used.
    if (definition->once)
        block->used = 1;
    definition->applyVariables(*this);
    for (const auto& batch : definition->batches)
    {
        auto runner = std::make_unique<GsMessageBatchRunner>(batch.get(), block);
        GsMessageBatchRunner* placed = runner.get();
        // The runner joins the list before its target is resolved, so one without a target stays
        // there too and does not hold up the sync check.
        runningBatches.push_back(std::move(runner));
        if (placed->resolveTarget())
            placed->post();
        else
            logMessage("Dispatch script '%s': no message target \"%s\"; its batch is skipped",
                       script->fileName.c_str(), batch->targetName.c_str());
    }
}

int GsDispatchScriptInstance::allBatchesSynced() const
{
    // With nothing running the answer is yes, which lets the first step go straight to selection.
    if (!batchRunning)
        return 1;
    for (const auto& runner : runningBatches)
    {
        // A runner without a target (none found, or the target is gone) counts as synced.
        const GsMessageQueue* queue = runner->target ? runner->target->queue() : nullptr;
        if (queue && !batchSyncCondition(*queue))
            return 0;
    }
    return 1;
}

void GsDispatchScriptInstance::endCurrentBlock()
{
    if (currentBlock)
    {
        for (auto& runner : runningBatches)
            if (runner->target)
                if (GsMessageQueue* queue = runner->target->queue())
                    queue->clear();
        // Runners go one by one: a runner's messages may own instances whose own end
        // reaches back into the registry.
        std::vector<std::unique_ptr<GsMessageBatchRunner>> ending;
        // Swapped out first, so runningBatches is already empty while the runners are being
        // destroyed.
        ending.swap(runningBatches);
        ending.clear();
        currentBlock->clearTables();
        previousBlock = currentBlock;
        currentBlock = nullptr;
    }
    batchRunning = 0;
}

GsDispatchBlockInstance* GsDispatchScriptInstance::findTerminateBlock()
{
    // Blocks are tested in file order, so the earliest one that holds wins.
    for (auto& block : terminateBlocks)
        if (block->testsHold())
            return block.get();
    return nullptr;
}

void GsDispatchScriptInstance::destroy()
{
    if (m_active)
    {
        // Lowered first, so a later call, such as the one from the destructor, does not remove the
        // instance twice.
        m_active = 0;
        if (GsMessageRegistry::hasInstance())
            GsMessageRegistry::instance()->removeActive(this);
    }
    // Has to come before the blocks are freed, since the runners were given pointers to them. It
    // also sets previousBlock, which is therefore cleared afterwards.
    endCurrentBlock();
    previousBlock = nullptr;
    batchBlocks.clear();
    terminateBlocks.clear();
    parameters.clear();
    m_locals.clear();
}
