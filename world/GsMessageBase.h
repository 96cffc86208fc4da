#pragma once

#include "base/BcObject.h"

// The root of the message classes.
class GsMessageBase : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsMessageBase)

public:
    GsMessageBase() = default;
    virtual ~GsMessageBase() = default;
    GsMessageBase(const GsMessageBase&) = delete;
    GsMessageBase& operator=(const GsMessageBase&) = delete;

    // 1 for dispatch commands, which last several frames.
    virtual int isCommand() const { return 0; }
    // Advances a command by one frame; 1 when it has completed.
    virtual int step() { return 1; }
};
