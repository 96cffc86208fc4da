/*
 * Returning 0 from every step keeps this command at the head of the queue.
 */
#include "world/GsMessage_BatchSync.h"

GsMessage_BatchSync::GsMessage_BatchSync(const GsMessageDefinition* definition,
                                         GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
}

int GsMessage_BatchSync::step()
{
    return 0;
}
