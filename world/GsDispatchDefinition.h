#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"
#include "world/GsStateTest.h"
#include "world/GsVariableAssignment.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcStream;
class BcTokeniser;
class GsDispatchScriptInstance;
class GsMessageBatchDefinition;

// One block of a dispatch script: conditions, variable assignments, one message batch per
// target and an optional nested block that may run right after it.
class GsDispatchDefinition : public BcObject
{
    BC_DECLARE_CLASS(GsDispatchDefinition, BcObject)

public:
    enum RepeatMode : int32_t
    {
        kRepeatNotGiven = 0,
        kRepeatOff = 1,
        kRepeatOn = 2
    };

    GsDispatchDefinition();
    ~GsDispatchDefinition() override;

    // Repeat mode, once, wait, the nested block, the assignments, the tests, the batches,
    // the object names and the camera names.
    virtual void write(BcStream& stream) const;
    // Reads what write() wrote, making the named objects and cameras that do not exist yet;
    // false when the stream fails or a count cannot fit.
    virtual bool read(BcStream& stream);

    // Reads an optional modifier line ("wait", "once") and a block from "{" to "}"; null on
    // any fault. The modifiers can only add to the given flags.
    static std::unique_ptr<GsDispatchDefinition> parseDispatchBlock(BcTokeniser& tokeniser,
                                                                    int32_t once, int32_t wait);
    // Reads the block lines after "{" up to and past the closing "}"; false on any fault.
    bool parse(BcTokeniser& tokeniser);

    // Applies the local and global assignments and the repeat mode to the instance.
    void applyVariables(GsDispatchScriptInstance& instance) const;

    std::vector<std::unique_ptr<GsMessageBatchDefinition>> batches;
    std::vector<GsStateTest> stateTests;
    std::vector<GsVariableAssignment> localAssignments;
    std::vector<GsVariableAssignment> globalAssignments;
    int32_t repeatMode = kRepeatNotGiven;
    int32_t once = 0;
    int32_t wait = 0;
    std::unique_ptr<GsDispatchDefinition> nested;
    std::vector<BcString> cameraNames;
    std::vector<BcString> objectNames;
};
