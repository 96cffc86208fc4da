#pragma once

#include "sys/input/Pad.h"

#include <memory>

struct _SDL_GameController;

namespace sys
{

// The first game controller SDL2 finds, read in the engine's button order (see
// PadState): face buttons by position, the analogue triggers as L2 and R2. Built only
// where SDL2 is installed.
class SdlPad : public Pad
{
public:
    SdlPad() = default;
    ~SdlPad() override;
    SdlPad(const SdlPad&) = delete;
    SdlPad& operator=(const SdlPad&) = delete;

    PadBackend backend() const override { return PadBackend::sdl; }
    int open() override;
    void close() override;
    int acquire() override;
    void unacquire() override { m_acquired = false; }
    int poll() override;
    int state(PadState& state) const override;

private:
    // Opens the first attached game controller; false when there is none.
    bool openFirstController();
    void closeController();
    void readState();

    _SDL_GameController* m_controller = nullptr;
    PadState m_state;
    bool m_started = false; // SDL's game-controller subsystem is up
    bool m_acquired = false;
};

} // namespace sys
