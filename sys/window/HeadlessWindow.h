#pragma once

#include "sys/window/Window.h"
#include "sys/window/WindowScript.h"

#include <vector>

namespace sys
{

// A window without a display. What a real window's system would report comes from a
// script of frame-stamped events; tests can also inject messages directly. Showing the
// window activates the program, hiding it deactivates it, as a desktop would.
class HeadlessWindow : public Window
{
public:
    HeadlessWindow() = default;
    // A headless window with the script of the environment (Window::environmentScript).
    static std::unique_ptr<HeadlessWindow> fromEnvironment();

    WindowBackend backend() const override { return WindowBackend::headless; }
    bool open(int clientWidth, int clientHeight, const std::string& title) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void setTitle(const std::string& title) override { setTitleState(title); }
    void show() override;
    void hide() override;
    bool setFullScreen(bool fullScreen) override;

    // Replaces the script; events are delivered in frame order, equal frames in the order
    // given. Events of frames already pumped come with the next pump. Capture entries go to
    // the window's captures (added to those it has, see addCaptures).
    void setScript(std::vector<ScriptedWindowEvent> events);
    // Parses script text into the script (see WindowScript); returns the bad entries.
    int addScriptText(std::string_view text, const char* sourceName);
    bool scriptFinished() const { return m_next == m_script.size(); }
    // Queues a message as the system would report it (auto-repeat filtered and so on).
    void inject(const WindowMessage& message);
    int screenSaverRequestsSwallowed() const { return m_screenSaverRequests; }

protected:
    void gatherEvents() override;
    // Skips straight to the frame of the next scripted event; with none left, sleeps
    // until a quit signal arrives.
    void sleepForEvents() override;
    void applyCursorVisible(bool) override {}
    void applyCapture(bool) override {}

private:
    void deliver(const ScriptedWindowEvent& event);

    std::vector<ScriptedWindowEvent> m_script;
    size_t m_next = 0;
    int m_screenSaverRequests = 0;
    bool m_open = false;
};

} // namespace sys
