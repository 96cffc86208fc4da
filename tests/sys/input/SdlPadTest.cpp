/*
 * Checks the SDL pad against a joystick that SDL itself provides, in builds that define
 * ZEZOV_HAVE_SDL. The test moves axes and buttons on the device side and reads them back through
 * open, acquire, poll and state on the pad side; the two meet only inside SDL's joystick
 * subsystem. The device has to be plugged in before the pad is opened, since open() gives noDevice
 * when it finds none.
 */
#ifdef ZEZOV_HAVE_SDL

#include "sys/input/SdlPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

// A pad made of SDL's virtual joystick driver: attached, moved and unplugged by the test.
class VirtualPad
{
public:
    // SDL counts the starts of a subsystem, so this one and the quit in the destructor form a pair
    // of their own.
    VirtualPad() { SDL_InitSubSystem(SDL_INIT_JOYSTICK); }
    ~VirtualPad()
    {
        // Must come before the quit, because closing and detaching need the subsystem running.
        unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool plug()
    {
        SDL_VirtualJoystickDesc desc;
        // Zeroed so that the members not set below, the callbacks among them, are null.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        if (m_index < 0)
            return false;
        // If the open fails, m_index stays set, so the destructor still detaches the device.
        m_joystick = SDL_JoystickOpen(m_index);
        return m_joystick != nullptr;
    }

    void unplug()
    {
        // The handle is closed before its device is detached. Resetting both members makes a
        // second call harmless, as when the destructor follows a test that has already unplugged.
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        if (m_index >= 0)
            SDL_JoystickDetachVirtual(m_index);
        m_index = -1;
    }

    // Virtual joysticks take buttons and axes in SDL's controller order.
    void setButton(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
    }
    void setAxis(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
    }

private:
    SDL_Joystick* m_joystick = nullptr;
    int m_index = -1;
};

TEST(SdlPad, ReadsTheFirstControllerInTheEngineOrder)
{
    VirtualPad device;
    ASSERT_TRUE(device.plug()) << SDL_GetError();
    sys::SdlPad pad;
    ASSERT_EQ(pad.open(), sys::Pad::ok);
    ASSERT_EQ(pad.acquire(), sys::Pad::ok);

    // SDL passes virtual values on at its next joystick update, so all of them are set before the
    // one poll.
    device.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    device.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    device.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, 4000); // inside the dead zone
    device.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 16384);
    // SDL treats the trigger as an axis, but none of the four pad axes carries it: full travel
    // shows up as button 4.
    device.setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    device.setButton(SDL_CONTROLLER_BUTTON_A, true);
    device.setButton(SDL_CONTROLLER_BUTTON_Y, true);
    device.setButton(SDL_CONTROLLER_BUTTON_START, true);
    device.setButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    device.setButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    device.setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    ASSERT_EQ(pad.poll(), sys::Pad::ok);
    sys::PadState state;
    ASSERT_EQ(pad.state(state), sys::Pad::ok);

    // Full right gives 10000, full up gives 0 and 4000 counts as centred. 16384 gives 6667 and not
    // the 7500 of a plain scale, because the travel is measured from the edge of the dead zone.
    EXPECT_EQ(state.axes, (std::array<int, 4>{10000, 0, 5000, 6667}));
    std::vector<int> held;
    for (int i = 0; i < sys::PadState::buttonCount; ++i)
    {
        if (state.buttons[static_cast<size_t>(i)] == sys::PadState::pressed)
            held.push_back(i);
    }
    // triangle, cross, L2, R1, start, d-pad up, d-pad left
    EXPECT_EQ(held, (std::vector<int>{0, 2, 4, 7, 9, 12, 15}));
}

TEST(SdlPad, AnUnpluggedPadIsLostAndReacquiredWhenItReturns)
{
    VirtualPad device;
    ASSERT_TRUE(device.plug()) << SDL_GetError();
    sys::SdlPad pad;
    ASSERT_EQ(pad.open(), sys::Pad::ok);
    ASSERT_EQ(pad.acquire(), sys::Pad::ok);
    ASSERT_EQ(pad.poll(), sys::Pad::ok);

    device.unplug();
    EXPECT_EQ(pad.poll(), sys::Pad::inputLost);
    EXPECT_EQ(pad.acquire(), sys::Pad::inputLost); // one look, no waiting
    EXPECT_EQ(pad.poll(), sys::Pad::notAcquired);
    sys::PadState state;
    EXPECT_EQ(pad.state(state), sys::Pad::notAcquired);

    // This attaches a new joystick, so the pad has to find and open a device again; its old handle
    // belongs to the one that is gone.
    ASSERT_TRUE(device.plug());
    device.setButton(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(pad.acquire(), sys::Pad::ok);
    ASSERT_EQ(pad.poll(), sys::Pad::ok);
    ASSERT_EQ(pad.state(state), sys::Pad::ok);
    EXPECT_EQ(state.buttons[1], sys::PadState::pressed); // circle
}

TEST(SdlPad, WithoutAPadThereIsNoDevice)
{
    sys::SdlPad pad;
    EXPECT_EQ(pad.open(), sys::Pad::noDevice);
    // A failed open leaves the pad unacquired, and poll() reports that, not noDevice.
    EXPECT_EQ(pad.poll(), sys::Pad::notAcquired);
}

} // namespace

#endif
