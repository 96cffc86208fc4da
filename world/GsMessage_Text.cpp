/*
 * Does nothing when stepped and completes at once.
 */
#include "world/GsMessage_Text.h"

GsMessage_Text::GsMessage_Text(const GsMessageDefinition* definition, GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
}

int GsMessage_Text::step()
{
    return 1;
}
