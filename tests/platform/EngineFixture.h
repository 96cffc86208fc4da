#pragma once

#include "base/BcString.h"
#include "platform/OsApplicationBase.h"
#include "platform/OsJoystick.h"
#include "platform/OsKeyboard.h"
#include "platform/OsMouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// An application without a window that records every call the engine makes of it. A probe
// runs at each call, so that a test can look at the rest of the engine at that moment.
class FakeApplication : public OsApplicationBase
{
public:
    std::vector<std::string> calls;
    // Runs at every recorded call, with the call's text.
    std::function<void(const std::string& call)> probe;
    // Runs at every message pump, with the pump's number (the first is 1).
    std::function<void(int pump)> onPump;
    OsKeyboard keyboard;
    OsMouse mouse;
    // Names only: the fake has no pad.
    OsJoystick joystick;
    int32_t devicesResult = 1;
    int pumps = 0;
    int resetJoystickCalls = 0;
    int mouseDx = 0;
    int mouseDy = 0;

    int32_t initialise() override;
    void close() override { note("close"); }
    int32_t initDevices() override;
    void updateDevices() override;
    void shutdownDevices() override { note("shutdownDevices"); }
    BcString& buttonName(BcString& name, int32_t device, int32_t code) override;
    int32_t buttonCode(int32_t device, const BcString& name) override;
    unsigned char keyCharacter(int32_t code, int32_t modifiers) override
    {
        return keyboard.character(code, modifiers);
    }
    void resetJoystick() override { ++resetJoystickCalls; }
    void enableController(int32_t) override {}
    int32_t isControllerPresent(int32_t) override { return 1; }
    void pumpMessages() override;
    int32_t createWindow(int32_t width, int32_t height) override;
    void onWindowCreated() override { note("onWindowCreated"); }
    void showWindow() override { note("showWindow"); }
    void readMouseMotion(int32_t& dx, int32_t& dy) override;

    // The recorded calls without the pumps and device polls, joined by ", ".
    std::string sequence() const;

private:
    void note(const std::string& call);
};

// Puts every engine service back to its state before the first use, before and after each
// test, so that tests do not see each other's singletons.
class EngineTest : public ::testing::Test
{
protected:
    EngineTest() { resetEngine(); }
    ~EngineTest() override { resetEngine(); }

    static void resetEngine();
};
