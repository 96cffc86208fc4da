#pragma once

#include "world/GsDispatchCommand.h"

// "DoStandardProcessing [seconds | low high]": times like "Wait"; meanwhile the target runs
// its standard processing instead of handling messages.
class GsMessage_DoStandardProcessing : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_DoStandardProcessing, GsDispatchCommand)

public:
    GsMessage_DoStandardProcessing(const GsMessageDefinition* definition,
                                   GsMessageBatchRunner* context);
    ~GsMessage_DoStandardProcessing() override = default;

    int step() override;

private:
    double m_startTime = -1.0;
    float m_duration = 0.0f;
};
