#pragma once

#include "base/BcPooledString.h"
#include "base/BcVariant.h"
#include "world/GsMessageBase.h"

#include <cstdint>

class GsDispatchBlockInstance;
class GsDispatchScriptInstance;
class GsMessageBatchRunner;
class GsMessageDefinition;

// One delivery of a message definition, made by a batch runner (its context) or, for a
// direct send, with no context.
class GsMessage : public GsMessageBase
{
    BC_DECLARE_CLASS(GsMessage, GsMessageBase)

public:
    GsMessage(const GsMessageDefinition* definition, GsMessageBatchRunner* context);
    ~GsMessage() override = default;

    virtual BcPooledString name() const;
    virtual int32_t argumentCount() const;
    // Argument i with "#parameterN" replaced by the sending script's parameter N. An
    // argument or parameter that does not exist is the empty value (text "", 0, flag 0).
    virtual BcVariant argumentText(int32_t index) const;
    virtual int isRepeat() const;
    virtual int isCancelRepeat() const;
    // Detaches the runner's target: empties that target's queue, deletes a runner-owned
    // target unless it is already being destroyed, and leaves the runner without a target.
    virtual void releasePayload();

    // Same name, same argument count and equal arguments.
    bool matches(const GsMessage& other) const;

    const GsMessageDefinition* definition() const { return m_definition; }
    // The way back to the sender; each step answers null when there is none (a direct send
    // has no runner), so callers test before use.
    GsMessageBatchRunner* context() const { return m_context; }
    GsDispatchBlockInstance* blockInstance() const;
    GsDispatchScriptInstance* scriptInstance() const;

private:
    const GsMessageDefinition* m_definition;
    GsMessageBatchRunner* m_context;
};
