#pragma once

#include "base/BcPooledString.h"
#include "world/GsStateTest.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class GsDispatchDefinition;
class GsDispatchScriptInstance;

// A block of a script instance: its state tests with the parameters filled in, and the
// sync counters and ids its running commands share.
class GsDispatchBlockInstance
{
public:
    // A block of no definition: the holder of a command's tables outside any script.
    explicit GsDispatchBlockInstance(GsDispatchScriptInstance* scriptInstance);
    GsDispatchBlockInstance(const GsDispatchDefinition* definition,
                            GsDispatchScriptInstance* scriptInstance);
    ~GsDispatchBlockInstance();
    GsDispatchBlockInstance(const GsDispatchBlockInstance&) = delete;
    GsDispatchBlockInstance& operator=(const GsDispatchBlockInstance&) = delete;

    // 1 when every test holds (checked in order, stopping at the first that fails).
    int testsHold();
    // One test: resolved on first success, then evaluated by its kind.
    int evaluate(GsStateTest& test);
    int evaluateResolved(const GsStateTest& test);
    int evaluateUnresolved(GsStateTest& test);

    // Sync counters and ids, keyed by names of the message registry's id pool.
    void addSync(const BcPooledString& id);
    // The id's count, or -1 when absent.
    int32_t syncCount(const BcPooledString& id) const;
    void releaseSync(const BcPooledString& id);
    // Enters the id with value 0 unless present.
    void registerId(const BcPooledString& id);
    void setId(const BcPooledString& id);
    // 1 when the id is present with a nonzero value.
    int isIdSet(const BcPooledString& id) const;
    void clearTables();

    std::vector<GsStateTest> stateTests;
    GsDispatchScriptInstance* scriptInstance;
    const GsDispatchDefinition* definition = nullptr;
    std::unique_ptr<GsDispatchBlockInstance> nested;
    int32_t used = 0;

private:
    std::unordered_map<const BcString*, int32_t> m_syncCounters;
    std::unordered_map<const BcString*, int32_t> m_ids;
};
