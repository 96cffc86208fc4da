#pragma once

#include "world/GsDispatchCommand.h"

// "Wait [seconds | low high]": completes once that much game time has passed since its first
// step.
class GsMessage_Wait : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_Wait, GsDispatchCommand)

public:
    GsMessage_Wait(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_Wait() override = default;

    int step() override;

private:
    double m_startTime = -1.0;
    float m_duration = 0.0f;
};
