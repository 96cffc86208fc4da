#pragma once

#include "base/BcPooledString.h"
#include "world/GsMessage.h"

// A message that carries its own behaviour: the target steps it at the head of its queue
// once a frame and pops it when the step reports completion.
class GsDispatchCommand : public GsMessage
{
    BC_DECLARE_CLASS(GsDispatchCommand, GsMessage)

public:
    GsDispatchCommand(const GsMessageDefinition* definition, GsMessageBatchRunner* context)
        : GsMessage(definition, context)
    {
    }
    ~GsDispatchCommand() override = default;

    int isCommand() const override { return 1; }
    // Called by a sound listener of the command as it sets the command's id.
    virtual void forgetListener() {}

protected:
    // The argument's text interned in the message registry's id pool.
    BcPooledString idArgument(int32_t index) const;
};
