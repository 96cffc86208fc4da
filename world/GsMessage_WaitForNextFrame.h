/*
 * Declares a command that uses up one step before it completes.
 */
#pragma once

#include "world/GsDispatchCommand.h"

// "WaitForNextFrame": completes at its second step.
class GsMessage_WaitForNextFrame : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_WaitForNextFrame, GsDispatchCommand)

public:
    GsMessage_WaitForNextFrame(const GsMessageDefinition* definition,
                               GsMessageBatchRunner* context);
    ~GsMessage_WaitForNextFrame() override = default;

    int step() override;

private:
    // Nothing sets this back to 1, so the delay happens once per command object.
    int32_t m_firstStep = 1;
};
