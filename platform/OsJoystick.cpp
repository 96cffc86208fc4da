/*
 * Turns the state of a polled pad into change events. The last reported value of each button and
 * axis is kept, and a poll posts just what differs from it; reset() works by spoiling those values
 * so that everything differs. initialise() must succeed before update() does anything, and
 * shutdown() ends that again.
 */
#include "platform/OsJoystick.h"

#include "base/BcLog.h"
#include "base/BcString.h"
#include "base/BcTimer.h"
#include "platform/BcInputEvent.h"
#include "platform/OsApplicationBase.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "sys/input/Pad.h"
#include "sys/window/Window.h"

#include <cmath>
#include <limits>

namespace
{

// The position is the event code: "jl1" is button 6, and "jaxis0" is 16, which matches
// kFirstAxisCode.
constexpr const char* kNames[OsJoystick::kNameCount] = {
    "jtriangle", "jcircle", "jcross", "jsquare", "jl2",    "jr2",    "jl1",
    "jr1",       "jselect", "jstart", "jr3",     "jl3",    "jup",    "jright",
    "jdown",     "jleft",   "jaxis0", "jaxis1",  "jaxis2", "jaxis3",
};

constexpr float kAxisScale = 0.0001f; // 0..10000 to 0..1

bool hasRealWindow()
{
    OsApplicationBase* application = OsCore::instance()->application();
    sys::Window* window = application ? application->windowHandle() : nullptr;
    return window && window->backend() == sys::WindowBackend::sdl;
}

} // namespace

OsJoystick::OsJoystick() = default;
OsJoystick::~OsJoystick() = default;

void OsJoystick::setPad(std::unique_ptr<sys::Pad> pad)
{
    m_pad = std::move(pad);
    // The new pad is not open yet, so polling stops until initialise() is called.
    m_present = false;
}

int32_t OsJoystick::initialise()
{
    if (!m_pad)
        m_pad = sys::Pad::create(hasRealWindow());
    m_present = false;
    if (m_pad->open() != sys::Pad::ok)
        return 0;
    // A pad that cannot be taken now is taken back by a later poll.
    m_pad->acquire();
    // With zeros as the reported values, released buttons post nothing at the first poll, but an
    // axis at rest (0.5) differs from 0 and is posted.
    clearReported(0.0f, 0);
    m_present = true;
    return 1;
}

void OsJoystick::shutdown()
{
    if (m_pad)
    {
        m_pad->unacquire();
        // The pad object is kept, so a later initialise() opens the same one again.
        m_pad->close();
    }
    m_present = false;
}

void OsJoystick::clearReported(float axisValue, uint8_t buttonValue)
{
    for (float& axis : m_axes)
        axis = axisValue;
    for (uint8_t& button : m_buttons)
        button = buttonValue;
}

void OsJoystick::update()
{
    if (!m_present)
        return;
    if (m_pad->poll() != sys::Pad::ok)
    {
        // One attempt a frame: an unplugged pad must not stall the game.
        m_pad->acquire();
        // The reported values stay as they were, so changes made while the pad was lost are posted
        // after the next good poll.
        return;
    }
    postChanges();
}

void OsJoystick::postChanges()
{
    sys::PadState state;
    if (m_pad->state(state) != sys::Pad::ok)
        return;
    const float time = static_cast<float>(BcTimer::instance()->seconds());
    for (int32_t i = 0; i < kButtonCount; ++i)
    {
        if (state.buttons[i] == m_buttons[i])
            continue;
        m_buttons[i] = state.buttons[i];
        postInputEvent(
            BcInputEvent(time, BcInputEvent::kJoystick, i, state.buttons[i] != 0 ? 1.0f : 0.0f, 0));
    }
    for (int32_t i = 0; i < kAxisCount; ++i)
    {
        const float position = static_cast<float>(state.axes[i]) * kAxisScale;
        // Measured against the last reported position, so slow drift adds up until it is posted.
        // One raw step is 0.0001, well above the epsilon.
        if (std::fabs(position - m_axes[i]) <= kAxisEpsilon)
            continue;
        m_axes[i] = position;
        postInputEvent(
            BcInputEvent(time, BcInputEvent::kJoystick, kFirstAxisCode + i, position, 0));
    }
}

void OsJoystick::reset()
{
    // Values outside the normal range make every comparison fail; for buttons this relies on the
    // pad not reporting 255 itself. If the poll fails now, the marks remain and the next good poll
    // posts everything.
    clearReported(std::numeric_limits<float>::lowest(), 255);
    update();
}

BcString& OsJoystick::buttonName(BcString& name, int32_t code)
{
    if (code >= 0 && code < kNameCount)
        name.assign(kNames[code]);
    else
        name.clear();
    return name;
}

int32_t OsJoystick::buttonCode(const BcString& name)
{
    for (int32_t code = 0; code < kNameCount; ++code)
        if (name.compareNoCase(kNames[code]) == 0)
            return code;
    logMessage("OsJoystick: unknown pad button name \"%s\"", name.c_str());
    return -1;
}
