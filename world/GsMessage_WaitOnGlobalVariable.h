#pragma once

#include "world/GsDispatchCommand.h"

// "WaitOnGlobalVariable name [expected]": completes once the global variable exists with the
// expected value (1 when not given).
class GsMessage_WaitOnGlobalVariable : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_WaitOnGlobalVariable, GsDispatchCommand)

public:
    GsMessage_WaitOnGlobalVariable(const GsMessageDefinition* definition,
                                   GsMessageBatchRunner* context);
    ~GsMessage_WaitOnGlobalVariable() override = default;

    int step() override;

private:
    BcPooledString m_name;
    int32_t m_expected = 1;
};
