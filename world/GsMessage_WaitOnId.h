#pragma once

#include "world/GsDispatchCommand.h"

// "WaitOnId id": completes once the id is set in its block (by "SetId" or by the end of a
// sound played with that id). Sent outside a block there is nothing to wait for.
class GsMessage_WaitOnId : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_WaitOnId, GsDispatchCommand)

public:
    GsMessage_WaitOnId(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_WaitOnId() override = default;

    int step() override;

private:
    BcPooledString m_id;
};
