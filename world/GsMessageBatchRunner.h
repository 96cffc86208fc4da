#pragma once

#include <cstdint>

class GsDispatchBlockInstance;
class GsMessageTarget;

// The part of a dispatch block that hands its messages to one target. Messages name it as
// their context. The dispatch runtime fills in the rest of the runner.
class GsMessageBatchRunner
{
public:
    GsMessageBatchRunner(GsMessageTarget* target, int32_t ownsTarget,
                         GsDispatchBlockInstance* blockInstance)
        : target(target), ownsTarget(ownsTarget), blockInstance(blockInstance)
    {
    }

    GsMessageTarget* target;
    // Non-zero when the runner made its target and deletes it.
    int32_t ownsTarget;
    GsDispatchBlockInstance* blockInstance;
};
