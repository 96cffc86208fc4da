#pragma once

#include "world/GsDispatchCommand.h"

// "Sync id": the batches of one block that carry it with the same id go on together, once
// every one has reached it. Sent outside a block it completes at once.
class GsMessage_Sync : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_Sync, GsDispatchCommand)

public:
    GsMessage_Sync(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_Sync() override = default;

    int step() override;

private:
    int32_t m_pending = 1;
    BcPooledString m_id;
};
