/*
 * Joins the block's sync at construction, gives up its share once at the first step, and completes
 * at whichever step finds the count at zero or below.
 */
#include "world/GsMessage_Sync.h"

#include "world/GsDispatchBlockInstance.h"

GsMessage_Sync::GsMessage_Sync(const GsMessageDefinition* definition, GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
    m_id = idArgument(0);
    if (GsDispatchBlockInstance* block = blockInstance())
        block->addSync(m_id);
}

int GsMessage_Sync::step()
{
    GsDispatchBlockInstance* block = blockInstance();
    if (!block)
        return 1;
    if (m_pending)
    {
        m_pending = 0;
        block->releaseSync(m_id);
    }
    return block->syncCount(m_id) <= 0 ? 1 : 0;
}
