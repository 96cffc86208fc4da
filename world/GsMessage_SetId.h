#pragma once

#include "world/GsDispatchCommand.h"

// "SetId id": sets the id in its block, releasing the commands waiting on it.
class GsMessage_SetId : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_SetId, GsDispatchCommand)

public:
    GsMessage_SetId(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_SetId() override = default;

    int step() override;

private:
    BcPooledString m_id;
};
