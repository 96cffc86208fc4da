#pragma once

#include "base/BcString.h"

#include <cstdint>

namespace sys
{
class Window;
}

// The platform application: the window, its messages and the input devices. The engine
// reaches the platform only through OsCore::application() and these operations.
class OsApplicationBase
{
public:
    OsApplicationBase() = default;
    OsApplicationBase(const OsApplicationBase&) = delete;
    OsApplicationBase& operator=(const OsApplicationBase&) = delete;
    virtual ~OsApplicationBase() = default;

    // Installs the out-of-memory handler; 1.
    virtual int32_t initialise() = 0;
    // Destroys the window and releases the single-instance lock.
    virtual void close() = 0;
    // Initialises the pad, the keyboard and the mouse; 1.
    virtual int32_t initDevices() = 0;
    // Polls the pad, the keyboard and the mouse.
    virtual void updateDevices() = 0;
    virtual void shutdownDevices() = 0;
    // Device 0 keyboard, 1 mouse, 2 to 9 pad; other devices give the empty name.
    virtual BcString& buttonName(BcString& name, int32_t device, int32_t code) = 0;
    // Lower-cases the name, then asks the device; other devices give 0.
    virtual int32_t buttonCode(int32_t device, const BcString& name) = 0;
    // The character a key types with the given modifier bits.
    virtual unsigned char keyCharacter(int32_t code, int32_t modifiers) = 0;
    // Makes the pad report every button and axis again at its next poll.
    virtual void resetJoystick() = 0;
    virtual void enableController(int32_t number) = 0;
    virtual int32_t isControllerPresent(int32_t number) = 0;
    // Handles the window's waiting messages; while the game is inactive and no quit is
    // pending, first sleeps until one arrives.
    virtual void pumpMessages() = 0;

    // The window (owned by the application); null before createWindow.
    virtual sys::Window* windowHandle() { return nullptr; }
    // Creates the window with a client area of width x height pixels; 1 when it exists.
    virtual int32_t createWindow(int32_t /*width*/, int32_t /*height*/) { return 1; }
    // Logs the window's arrival and keeps it hidden until showWindow.
    virtual void onWindowCreated() {}
    virtual void showWindow() {}
    virtual BcString& userName(BcString& name)
    {
        name.clear();
        return name;
    }
    virtual BcString& commandLine(BcString& line)
    {
        line.clear();
        return line;
    }
    // Saves live in the documents folder on this platform: 0, nothing changes.
    virtual int32_t setSaveDirectory(const BcString& /*directory*/) { return 0; }
    // The mouse movement in pixels since the last call (0, 0 without a window).
    virtual void readMouseMotion(int32_t& dx, int32_t& dy)
    {
        dx = 0;
        dy = 0;
    }
};
