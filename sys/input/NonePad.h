#pragma once

#include "sys/input/Pad.h"

namespace sys
{

// No pad: open() finds none, and every other call fails harmlessly.
class NonePad : public Pad
{
public:
    PadBackend backend() const override { return PadBackend::none; }
    int open() override { return noDevice; }
    void close() override {}
    int acquire() override { return inputLost; }
    void unacquire() override {}
    int poll() override { return notAcquired; }
    int state(PadState&) const override { return notAcquired; }
};

} // namespace sys
