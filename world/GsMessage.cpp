/*
 * Answers questions about one message by reading the definition it points at, and reaches the
 * sender through runner, block and script instance. Parameters are substituted each time an
 * argument is read, not when the message is made. Releasing the payload cuts the runner loose from
 * its target before the target's queue is emptied.
 */
#include "world/GsMessage.h"

#include "world/GsDispatchBlockInstance.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessageBatchRunner.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTarget.h"

GsMessage::GsMessage(const GsMessageDefinition* definition, GsMessageBatchRunner* context)
    : m_definition(definition), m_context(context)
{
}

BcPooledString GsMessage::name() const
{
    return m_definition->name;
}

int32_t GsMessage::argumentCount() const
{
    return static_cast<int32_t>(m_definition->arguments.size());
}

BcVariant GsMessage::argumentText(int32_t index) const
{
    if (index < 0 || index >= argumentCount())
        return BcVariant();
    const BcVariant& argument = m_definition->arguments[static_cast<std::size_t>(index)];
    if (!m_definition->hasParameters || !m_context)
        return argument;
    // Plain text and "#parameter0" both give 0 and come back unchanged, while "#parameter2" gives
    // 2 and fetches parameter 2 of the script instance.
    const int32_t n = GsMessageDefinition::parameterIndex(argument.text());
    if (n <= 0)
        return argument;
    BcVariant value;
    if (const GsDispatchScriptInstance* instance = scriptInstance())
        value.setText(instance->parameter(n));
    return value;
}

int GsMessage::isRepeat() const
{
    return m_definition->kind == GsMessageDefinition::kRepeat ? 1 : 0;
}

int GsMessage::isCancelRepeat() const
{
    return m_definition->kind == GsMessageDefinition::kCancelRepeat ? 1 : 0;
}

void GsMessage::releasePayload()
{
    if (!m_context || !m_context->target)
        return;
    GsMessageTarget* target = m_context->target;
    // Cleared before anything else happens, so a second call through another message of the same
    // runner stops at the test above.
    m_context->target = nullptr;
    if (GsMessageQueue* queue = target->queue())
        queue->removePoster(m_context);
    // A target being destroyed empties its own queue and must not be deleted again.
    if (target->isBeingDestroyed())
        return;
    // This drops the entries of other runners too; they stay listed as posters.
    if (GsMessageQueue* queue = target->queue())
        queue->clear();
    if (m_context->ownsTarget)
        delete target;
}

bool GsMessage::matches(const GsMessage& other) const
{
    if (name() != other.name() || argumentCount() != other.argumentCount())
        return false;
    // Both sides are compared after substitution, each with the parameters of its own sender.
    for (int32_t i = 0; i < argumentCount(); ++i)
        if (!(argumentText(i) == other.argumentText(i)))
            return false;
    return true;
}

GsDispatchBlockInstance* GsMessage::blockInstance() const
{
    return m_context ? m_context->blockInstance : nullptr;
}

GsDispatchScriptInstance* GsMessage::scriptInstance() const
{
    GsDispatchBlockInstance* block = blockInstance();
    return block ? block->scriptInstance : nullptr;
}
