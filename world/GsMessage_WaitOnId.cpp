/*
 * Asks the block at each step whether the id is set; it neither registers nor sets the id itself.
 */
#include "world/GsMessage_WaitOnId.h"

#include "world/GsDispatchBlockInstance.h"

GsMessage_WaitOnId::GsMessage_WaitOnId(const GsMessageDefinition* definition,
                                       GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
    m_id = idArgument(0);
}

int GsMessage_WaitOnId::step()
{
    GsDispatchBlockInstance* block = blockInstance();
    return !block || block->isIdSet(m_id) ? 1 : 0;
}
