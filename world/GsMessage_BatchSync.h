#pragma once

#include "world/GsDispatchCommand.h"

// "BatchSync": never completes; it holds the target's queue at the end of a batch until
// the block ends.
class GsMessage_BatchSync : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_BatchSync, GsDispatchCommand)

public:
    GsMessage_BatchSync(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_BatchSync() override = default;

    int step() override;
};
