#pragma once

#include "platform/OsInputDevice.h"

#include <cstdint>
#include <memory>

namespace sys
{
class Pad;
}

// The game pad: the first attached controller, polled once per active frame. Button and
// axis changes are posted as events of device 2: codes 0-15 are the buttons (1 pressed,
// 0 released), 16-19 the axes X, Y, Z and Z-rotation (0 to 1, 0.5 at rest).
class OsJoystick : public OsInputDevice
{
public:
    static constexpr int32_t kButtonCount = 16;
    static constexpr int32_t kAxisCount = 4;
    static constexpr int32_t kFirstAxisCode = 16;
    static constexpr int32_t kNameCount = kButtonCount + kAxisCount;
    // Axis movements up to this are not reported.
    static constexpr float kAxisEpsilon = 0.000001f;

    OsJoystick();
    ~OsJoystick() override;

    // The pad to use (headless runs and tests); without one, initialise() picks the
    // pad of the environment.
    void setPad(std::unique_ptr<sys::Pad> pad);
    // Finds and takes the pad; 0 when there is none (the pad then stays absent).
    int32_t initialise() override;
    // Lets the pad go.
    void shutdown() override;
    // Polls once and posts every change. A lost pad gets one attempt to be taken back.
    void update() override;
    // Posts every button and axis again (polls now).
    void reset() override;
    // "jtriangle" ... "jleft" for the buttons, "jaxis0" ... "jaxis3" for the axes.
    BcString& buttonName(BcString& name, int32_t code) override;
    // Index of the name without regard to case; -1 and a log line for a name not known.
    int32_t buttonCode(const BcString& name) override;

    bool isPresent() const { return m_present; }
    sys::Pad* pad() const { return m_pad.get(); }

private:
    void clearReported(float axisValue, uint8_t buttonValue);
    void postChanges();

    std::unique_ptr<sys::Pad> m_pad;
    bool m_present = false;
    float m_axes[kAxisCount] = {};
    uint8_t m_buttons[kButtonCount] = {};
};
