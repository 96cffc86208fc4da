/*
 * Registers its id with the block at construction and sets it when stepped; without a block both
 * parts are skipped and the command still completes.
 */
#include "world/GsMessage_SetId.h"

#include "world/GsDispatchBlockInstance.h"

GsMessage_SetId::GsMessage_SetId(const GsMessageDefinition* definition,
                                 GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
    m_id = idArgument(0);
    if (GsDispatchBlockInstance* block = blockInstance())
        block->registerId(m_id);
}

int GsMessage_SetId::step()
{
    if (GsDispatchBlockInstance* block = blockInstance())
        block->setId(m_id);
    return 1;
}
