/*
 * Turns a batch definition into live messages, finds the object they are meant for and appends
 * them to its queue. A runner built from a batch posts nothing until its target has been resolved.
 * Runner and queue refer to each other, so the destructor takes its messages and itself off the
 * queue before it deletes a target of its own.
 */
#include "world/GsMessageBatchRunner.h"

#include "base/BcKeywords.h"
#include "base/BcLog.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessage.h"
#include "world/GsMessageBatchDefinition.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTarget.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"

GsMessageBatchRunner::GsMessageBatchRunner(const GsMessageBatchDefinition* batch,
                                           GsDispatchBlockInstance* blockInstance)
    : batch(batch), blockInstance(blockInstance)
{
    messages.reserve(batch->messages.size());
    for (const auto& definition : batch->messages)
        messages.push_back(definition->createMessage(this));
}

GsMessageBatchRunner::GsMessageBatchRunner(const GsMessageBatchDefinition* batch,
                                           GsDispatchBlockInstance* blockInstance, Preload)
    : batch(batch), blockInstance(blockInstance)
{
    for (const auto& definition : batch->messages)
        if (definition->needsResources())
            messages.push_back(definition->createMessage(this));
}

// batch stays null here, so resolveTarget, which reads it, must not be called on such a runner.
GsMessageBatchRunner::GsMessageBatchRunner(GsMessageTarget* target, int32_t ownsTarget,
                                           GsDispatchBlockInstance* blockInstance)
    : target(target), ownsTarget(ownsTarget), blockInstance(blockInstance)
{
}

GsMessageBatchRunner::~GsMessageBatchRunner()
{
    GsMessageQueue* queue = target ? target->queue() : nullptr;
    for (GsMessage* message : messages)
    {
        // The queue holds bare pointers, so each message leaves both lists before it is deleted;
        // with both lists empty the search is skipped.
        if (queue && queue->count() + queue->repeats().count() > 0)
            queue->removeMessage(message);
        delete message;
    }
    messages.clear();
    // A target that outlives the runner would otherwise write to the deleted runner through its
    // poster list when the queue is destroyed.
    if (queue)
        queue->removePoster(this);
    if (ownsTarget && target && !target->isBeingDestroyed())
        delete target;
    target = nullptr;
}

int GsMessageBatchRunner::resolveTarget()
{
    BcString name = batch->targetName;
    const int32_t index = GsMessageDefinition::parameterIndex(name);
    // Substitution comes before the keyword test, so a parameter may itself say "world".
    if (index > 0)
    {
        GsDispatchScriptInstance* instance =
            blockInstance ? blockInstance->scriptInstance : nullptr;
        name = instance ? instance->parameter(index) : BcString();
    }
    if (name.equalsNoCase(BcKeywords::kWorld) || name.equalsNoCase(BcKeywords::kGlobal))
    {
        target = new GsMessageTarget("DispWorldGlobalObject");
        ownsTarget = 1;
        return 1;
    }
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    target = bcCast<GsMessageTarget>(objects->findObject(objects->objectName(name)));
    return target ? 1 : 0;
}

void GsMessageBatchRunner::post()
{
    if (!target)
        return;
    GsMessageTargetRegistry* registry = GsMessageTargetRegistry::instance();
    // woken is set only when the target enters the registry here; one already listed keeps its
    // flag.
    if (!registry->contains(target))
    {
        registry->add(target);
        target->woken = 1;
    }
    GsMessageQueue& queue = target->createQueue();
    queue.addPoster(this);
    for (GsMessage* message : messages)
        queue.append(message);
}
