#pragma once

#include <cstdint>

class BcString;

// An input device of the application: the keyboard, the mouse or the pad. Each turns its own
// source into input events posted to the input manager, and translates between its button
// codes and the button names of "Game.ini" bindings.
class OsInputDevice
{
public:
    OsInputDevice() = default;
    OsInputDevice(const OsInputDevice&) = delete;
    OsInputDevice& operator=(const OsInputDevice&) = delete;
    virtual ~OsInputDevice() = default;

    // 1 on success.
    virtual int32_t initialise() = 0;
    virtual void shutdown() = 0;
    // Polls the device once per active frame and posts its changes.
    virtual void update() {}
    // Makes the device report every input again at its next poll.
    virtual void reset() {}
    // Fills `name` with the code's name (empty when the code has none).
    virtual BcString& buttonName(BcString& name, int32_t code) = 0;
    // The code of a button name; what an unknown name gives depends on the device.
    virtual int32_t buttonCode(const BcString& name) = 0;
};
