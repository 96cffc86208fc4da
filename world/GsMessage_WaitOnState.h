#pragma once

#include "world/GsDispatchCommand.h"
#include "world/GsStateTest.h"

// "WaitOnState object [property [words...]] value": completes once the test holds, evaluated
// like a block's state test. Sent outside a block it has no script variables to test and
// completes at once.
class GsMessage_WaitOnState : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_WaitOnState, GsDispatchCommand)

public:
    GsMessage_WaitOnState(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_WaitOnState() override = default;

    int step() override;

private:
    GsStateTest m_test;
};
