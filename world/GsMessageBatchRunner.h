#pragma once

#include "base/BcObject.h"

#include <cstdint>
#include <vector>

class GsDispatchBlockInstance;
class GsMessage;
class GsMessageBatchDefinition;
class GsMessageTarget;

// Hands the messages of one batch of a running block to their target. The messages it
// makes name it as their context and belong to it.
class GsMessageBatchRunner : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsMessageBatchRunner)

public:
    // Makes every message of the batch, in order.
    GsMessageBatchRunner(const GsMessageBatchDefinition* batch,
                         GsDispatchBlockInstance* blockInstance);
    // The preload form: makes only the messages that look resources up, so that their
    // constructors load them in advance.
    struct Preload
    {
    };
    GsMessageBatchRunner(const GsMessageBatchDefinition* batch,
                         GsDispatchBlockInstance* blockInstance, Preload);
    // A runner of no batch bound to a given target (commands sent outside a script).
    GsMessageBatchRunner(GsMessageTarget* target, int32_t ownsTarget,
                         GsDispatchBlockInstance* blockInstance);
    // Deletes its messages (taking them off the target's lists first) and an own target.
    virtual ~GsMessageBatchRunner();
    GsMessageBatchRunner(const GsMessageBatchRunner&) = delete;
    GsMessageBatchRunner& operator=(const GsMessageBatchRunner&) = delete;

    // Finds the target the batch names; "world" and "global" get a private target. 1 when
    // there is a target.
    int resolveTarget();
    // Appends every message to the target's queue (waking the target).
    void post();

    const GsMessageBatchDefinition* batch = nullptr;
    GsMessageTarget* target = nullptr;
    // Non-zero when the runner made its target and deletes it.
    int32_t ownsTarget = 0;
    GsDispatchBlockInstance* blockInstance = nullptr;
    std::vector<GsMessage*> messages;
};
