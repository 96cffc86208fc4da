#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "base/BcVariant.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class GsDispatchBlockInstance;
class GsDispatchScript;
class GsMessageBatchRunner;

// One running copy of a dispatch script with its own parameters and local variables. It
// runs one block at a time: picks the next block whose tests allow it, starts one runner per
// batch and ends the block once every target has reached the batch's closing "batchsync".
class GsDispatchScriptInstance
{
public:
    // An instance of no script: finished, never active; holds parameters and variables for
    // commands sent outside a running script.
    GsDispatchScriptInstance();
    explicit GsDispatchScriptInstance(std::vector<BcString> parameters);
    // Builds the block instances, preloads the sounds and scripts the blocks name, resets
    // and joins the message registry's active list.
    GsDispatchScriptInstance(const GsDispatchScript* script, std::vector<BcString> parameters);
    ~GsDispatchScriptInstance();
    GsDispatchScriptInstance(const GsDispatchScriptInstance&) = delete;
    GsDispatchScriptInstance& operator=(const GsDispatchScriptInstance&) = delete;

    // One frame.
    void step();

    void reset();
    void buildBlocks();
    void preloadResources();
    void preloadBlock(GsDispatchBlockInstance& block);
    void startBatch();
    int selectNextBlock();
    void startSelectedBlock();
    void endCurrentBlock();
    int allBatchesSynced() const;
    GsDispatchBlockInstance* findTerminateBlock();
    // Leaves the active list, ends the running block and frees the blocks.
    void destroy();

    // Parameter n, counted from 1; the empty text when there is none.
    const BcString& parameter(int32_t n) const;

    // Script-local variables, keyed by names of the object-name pool.
    void setLocal(const BcPooledString& nameId, const BcVariant& value);
    bool hasLocal(const BcPooledString& nameId) const;
    // The variable's value, or null.
    const BcVariant* findLocal(const BcPooledString& nameId) const;
    // Like the registry's global lookup: one shared value, refreshed by each lookup that
    // finds the name.
    const BcVariant& getLocal(const BcPooledString& nameId);

    const GsDispatchScript* script = nullptr;
    int32_t cursor = 0;
    std::vector<std::unique_ptr<GsDispatchBlockInstance>> batchBlocks;
    std::vector<std::unique_ptr<GsDispatchBlockInstance>> terminateBlocks;
    std::vector<std::unique_ptr<GsMessageBatchRunner>> runningBatches;
    int32_t finished = 1;
    int32_t repeat = 0;
    std::vector<BcString> parameters;
    int32_t terminating = 0;
    int32_t batchRunning = 0;
    GsDispatchBlockInstance* currentBlock = nullptr;
    GsDispatchBlockInstance* previousBlock = nullptr;

private:
    std::unordered_map<const BcString*, BcVariant> m_locals;
    BcVariant m_lastLocal;
    int32_t m_active = 0;
};
