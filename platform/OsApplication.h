#pragma once

#include "base/BcString.h"
#include "platform/OsApplicationBase.h"
#include "platform/OsJoystick.h"
#include "platform/OsKeyboard.h"
#include "platform/OsMouse.h"

#include <cstdint>
#include <memory>

namespace sys
{
class InstanceLock;
class Window;
struct WindowMessage;
} // namespace sys

// The application on this platform: owns the window (through the window layer) and the three
// input devices, turns window messages into key and mouse events and into the core's active
// flag, and guards against running out of memory with an emergency block. Main thread only.
class OsApplication : public OsApplicationBase
{
public:
    static constexpr std::size_t kEmergencyBlockSize = 8192;
    // The exit code after running out of memory.
    static constexpr int kOutOfMemoryExitCode = 3;
    // Each frame of a headless run with the virtual clock on lasts this long.
    static constexpr int64_t kVirtualFramesPerSecond = 60;

    OsApplication();
    ~OsApplication() override;

    // Installs the out-of-memory handler; 1.
    int32_t initialise() override;
    // Closes the window and releases the single-instance lock.
    void close() override;
    int32_t initDevices() override;
    void updateDevices() override;
    void shutdownDevices() override;
    BcString& buttonName(BcString& name, int32_t device, int32_t code) override;
    int32_t buttonCode(int32_t device, const BcString& name) override;
    unsigned char keyCharacter(int32_t code, int32_t modifiers) override;
    void resetJoystick() override;
    void enableController(int32_t /*number*/) override {}
    int32_t isControllerPresent(int32_t /*number*/) override { return 1; }
    // Handles every waiting message; while the game is inactive (and no quit is pending)
    // first sleeps until one arrives.
    void pumpMessages() override;
    sys::Window* windowHandle() override { return m_window.get(); }
    // Opens the window (hidden) with the product title; 1 when it exists. Without a window
    // set beforehand, the backend of the environment is used.
    int32_t createWindow(int32_t width, int32_t height) override;
    void onWindowCreated() override;
    void showWindow() override;
    BcString& userName(BcString& name) override;
    BcString& commandLine(BcString& line) override;
    void readMouseMotion(int32_t& dx, int32_t& dy) override;

    // What the window procedure does with one message.
    void windowProc(const sys::WindowMessage& message);

    // The window to open instead of the environment's (headless runs, tests).
    void setWindow(std::unique_ptr<sys::Window> window);
    void setCommandLine(const BcString& line) { m_commandLine = line; }
    // The single-instance lock that close() releases; not owned.
    void setInstanceLock(sys::InstanceLock* lock) { m_instanceLock = lock; }

    OsJoystick& joystick() { return *m_joystick; }
    OsKeyboard& keyboard() { return *m_keyboard; }
    OsMouse& mouse() { return *m_mouse; }

    // The out-of-memory handler: frees the emergency block, shuts the engine down once,
    // logs and ends the process with kOutOfMemoryExitCode.
    static void outOfMemory();
    static bool hasEmergencyBlock();
    // True when ZEZOV_VIRTUAL_CLOCK asks for a virtual clock.
    static bool virtualClockRequested();

private:
    void startVirtualClock();
    void activate(bool active);

    std::unique_ptr<sys::Window> m_window;
    BcString m_commandLine;
    sys::InstanceLock* m_instanceLock = nullptr;
    std::unique_ptr<OsJoystick> m_joystick;
    std::unique_ptr<OsKeyboard> m_keyboard;
    std::unique_ptr<OsMouse> m_mouse;
    uint64_t m_virtualFrame = 0;
};
