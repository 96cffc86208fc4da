#pragma once

#include "world/GsDispatchCommand.h"

// "Text": a note in a script; completes at once.
class GsMessage_Text : public GsDispatchCommand
{
    BC_DECLARE_CLASS(GsMessage_Text, GsDispatchCommand)

public:
    GsMessage_Text(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage_Text() override = default;

    int step() override;
};
