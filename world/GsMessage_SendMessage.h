#pragma once

#include "world/GsDispatchCommand.h"

// "SendMessage object message arguments...": delivers the message to the object at once,
// as a direct send does.
class GsMessage_SendMessage : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_SendMessage, GsDispatchCommand)

public:
    GsMessage_SendMessage(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_SendMessage() override = default;

    int step() override;
};
