#include "sys/input/SdlPad.h"

#include "sys/input/PadAxis.h"
#include "sys/os/SysLog.h"

#include <SDL.h>

namespace sys
{
namespace
{

// SDL's buttons by position, in the engine's order (PadState).
constexpr SDL_GameControllerButton buttonOrder[PadState::buttonCount] = {
    SDL_CONTROLLER_BUTTON_Y,       // triangle (top)
    SDL_CONTROLLER_BUTTON_B,       // circle (right)
    SDL_CONTROLLER_BUTTON_A,       // cross (bottom)
    SDL_CONTROLLER_BUTTON_X,       // square (left)
    SDL_CONTROLLER_BUTTON_INVALID, // L2: the left trigger axis
    SDL_CONTROLLER_BUTTON_INVALID, // R2: the right trigger axis
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK, // select
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, // R3
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  // L3
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
};

constexpr SDL_GameControllerAxis axisOrder[PadState::axisCount] = {
    SDL_CONTROLLER_AXIS_LEFTX,
    SDL_CONTROLLER_AXIS_LEFTY,
    SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY,
};

// A trigger pulled half-way counts as the button pressed.
constexpr int triggerPressed = 16384;

uint8_t buttonByte(bool down)
{
    return down ? PadState::pressed : 0;
}

} // namespace

SdlPad::~SdlPad()
{
    close();
}

int SdlPad::open()
{
    if (!m_started)
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // QuitSignal handles them
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        {
            logLine("SdlPad: no SDL game controller support: %s", SDL_GetError());
            return noDevice;
        }
        m_started = true;
        // The pad is read by polling; queued controller events would only pile up.
        SDL_GameControllerEventState(SDL_IGNORE);
        SDL_JoystickEventState(SDL_IGNORE);
    }
    return m_controller || openFirstController() ? ok : noDevice;
}

void SdlPad::close()
{
    closeController();
    m_acquired = false;
    if (m_started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_started = false;
}

int SdlPad::acquire()
{
    if (!m_started)
        return noDevice;
    if (!m_controller || !SDL_GameControllerGetAttached(m_controller))
    {
        // One look for a pad, never a wait: the caller tries again next frame.
        closeController();
        SDL_GameControllerUpdate(); // lets SDL notice pads plugged in since
        if (!openFirstController())
            return inputLost;
    }
    m_acquired = true;
    return ok;
}

int SdlPad::poll()
{
    if (!m_acquired)
        return notAcquired;
    SDL_GameControllerUpdate();
    if (!m_controller || !SDL_GameControllerGetAttached(m_controller))
    {
        m_acquired = false;
        return inputLost;
    }
    readState();
    return ok;
}

int SdlPad::state(PadState& state) const
{
    if (!m_acquired)
        return notAcquired;
    state = m_state;
    return ok;
}

bool SdlPad::openFirstController()
{
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index)
    {
        if (!SDL_IsGameController(index))
            continue;
        m_controller = SDL_GameControllerOpen(index);
        if (m_controller)
        {
            const char* name = SDL_GameControllerName(m_controller);
            logLine("SdlPad: using \"%s\"", name ? name : "an unnamed pad");
            return true;
        }
    }
    return false;
}

void SdlPad::closeController()
{
    if (m_controller)
        SDL_GameControllerClose(m_controller);
    m_controller = nullptr;
}

void SdlPad::readState()
{
    for (int i = 0; i < PadState::axisCount; ++i)
        m_state.axes[i] = padAxisFromSdl(SDL_GameControllerGetAxis(m_controller, axisOrder[i]));
    for (int i = 0; i < PadState::buttonCount; ++i)
    {
        if (buttonOrder[i] != SDL_CONTROLLER_BUTTON_INVALID)
            m_state.buttons[i] =
                buttonByte(SDL_GameControllerGetButton(m_controller, buttonOrder[i]));
    }
    m_state.buttons[4] = buttonByte(
        SDL_GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= triggerPressed);
    m_state.buttons[5] =
        buttonByte(SDL_GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >=
                   triggerPressed);
}

} // namespace sys
