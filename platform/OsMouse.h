#pragma once

#include "platform/OsInputDevice.h"

#include <cstdint>

// The mouse: posts the window's button messages as events and hands each poll's movement to
// the input manager. The cursor itself is hidden by the window while the game is active.
class OsMouse : public OsInputDevice
{
public:
    static constexpr int32_t kButtonCount = 3;

    int32_t initialise() override { return 1; }
    void shutdown() override {}
    // Takes the window's relative movement since the last poll as the input manager's mouse
    // delta while the application is active.
    void update() override;
    // "mbuttonleft", "mbuttonright", "mbuttonmiddle" for codes 0 to 2.
    BcString& buttonName(BcString& name, int32_t code) override;
    // Index of the name without regard to case; -1 when absent.
    int32_t buttonCode(const BcString& name) override;

    // A button (0 left, 1 right, 2 middle) went down or up; `shift` is 1 when Shift was held.
    void onButton(int32_t button, int32_t shift, int32_t down);
};
