#pragma once

#include "world/GsDispatchCommand.h"

// "TimeScale factor": sets the game clock's second scale until changed again.
class GsMessage_TimeScale : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_TimeScale, GsDispatchCommand)

public:
    GsMessage_TimeScale(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_TimeScale() override = default;

    int step() override;
};
