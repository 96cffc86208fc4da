#pragma once

#include "sys/window/Window.h"

#include <cstdint>
#include <memory>

union SDL_Event;

namespace sys
{

// A real window through SDL2. Keys arrive as Windows virtual-key codes by physical
// position, mouse buttons with the Shift state, focus changes as activation, the close
// button and SDL's quit as close, a window taken away by another program as lost (X11,
// see SdlX11Watch). Built only where SDL2 is installed.
class SdlWindow : public Window
{
public:
    // Starts SDL's video; null (and logged) when SDL has no video here, e.g. no display.
    static std::unique_ptr<SdlWindow> tryCreate();
    ~SdlWindow() override;

    WindowBackend backend() const override { return WindowBackend::sdl; }
    bool open(int clientWidth, int clientHeight, const std::string& title) override;
    void close() override;
    bool isOpen() const override { return m_window != nullptr; }
    void setTitle(const std::string& title) override;
    void show() override;
    void hide() override;
    bool setFullScreen(bool fullScreen) override;
    SDL_Window* sdlWindow() const override { return m_window; }

protected:
    void gatherEvents() override;
    void sleepForEvents() override;
    void applyCursorVisible(bool visible) override;
    void applyCapture(bool captured) override;

private:
    SdlWindow() = default;

    void translate(const SDL_Event& event);
    void translateWindowEvent(const SDL_Event& event);
    bool isOurs(uint32_t windowId) const;

    SDL_Window* m_window = nullptr;
    uint32_t m_windowId = 0;
    // Video drivers without a desktop (dummy, offscreen) never report focus; there the
    // shown window is the active one.
    bool m_activatesOnShow = false;
    // The X11 watch runs for this window (SDL's X11 driver): a window that another program
    // destroys, or X errors about it, come as a lost window instead of ending the process.
    bool m_watched = false;
};

} // namespace sys
