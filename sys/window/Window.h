#pragma once

#include "sys/window/WindowMessage.h"
#include "sys/window/WindowScript.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace sys
{

enum class WindowBackend
{
    headless, // no display: messages come from a script (tests, reproducible runs)
    sdl,      // a real window through SDL2
};

// The program's one window and its message queue. The backends only turn what their
// system reports into WindowMessages; the queue, the key and activation book-keeping and
// the quit state live here, shared by both. Main thread only.
//
// Per frame the engine calls pump() and then takes every message with nextMessage().
// While the program is inactive it calls waitForMessage() instead, which sleeps until a
// message arrives but never while a quit is pending.
class Window
{
public:
    virtual ~Window();

    // The backend chosen from the environment (ZEZOV_VIDEO=headless|sdl; by default sdl
    // when SDL2 is built and a display is present), falling back to headless when SDL2 or
    // the display is missing. Installs the SIGINT/SIGTERM handlers: a signal arrives as a
    // close message, like the window's close button.
    static std::unique_ptr<Window> create();
    // With `report`, a value it does not take, or sdl where SDL2 is not built, is said in one
    // notice.
    static WindowBackend chooseBackend(const char* requested, bool sdlBuilt, bool displayPresent,
                                       bool report = true);
    // The backend create() will try, chosen from the environment (without creating it; said
    // in a notice only with `report`, which create() gives, so that the word comes once).
    static WindowBackend environmentBackend(bool report = false);
    // DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set.
    static bool displayPresent();

    virtual WindowBackend backend() const = 0;

    // Creates the window hidden, with a fixed client area in pixels, and posts create.
    // False when the system refuses; the program may go on without a window.
    virtual bool open(int clientWidth, int clientHeight, const std::string& title) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }

    virtual void setTitle(const std::string& title) = 0;
    const std::string& title() const { return m_title; }
    virtual void show() = 0;
    virtual void hide() = 0;
    bool isVisible() const { return m_visible; }
    // Full screen at the desktop's resolution, the client area scaled; false on failure.
    virtual bool setFullScreen(bool fullScreen) = 0;
    bool isFullScreen() const { return m_fullScreen; }

    // Collects what the system reported since the last call into the queue; one frame.
    void pump();
    // Takes the oldest queued message; false when the queue is empty. Does not pump.
    bool nextMessage(WindowMessage& message);
    // Pumps, sleeping between pumps, until a message is queued or a quit is pending.
    void waitForMessage();
    bool hasMessages() const { return !m_queue.empty(); }

    // Queues a quit message (the engine's answer to close).
    void postQuit();
    // True once a close or quit was queued, by the user, a signal or postQuit; a pending
    // quit counts as active, so that closing an inactive window never hangs.
    bool quitPending() const { return m_quitPending; }
    bool isActive() const { return m_active; }
    // True once the system took the window away (another program destroyed it, say). A close
    // was posted then, so the game ends as if the user had closed the window; nothing drawn
    // can be shown any more.
    bool isLost() const { return m_lost; }

    // The exit code of a process whose connection to the display was lost: the window layer
    // ends the process itself then, as nothing can be done in order without a display.
    static constexpr int displayLostExitCode = 4;

    // Frames pumped so far: each pump() or waitForMessage() is one; a headless window
    // waiting through a gap in its script jumps to the script's next frame.
    uint64_t framesPumped() const { return m_frames; }
    // Called with the new frame count after every frame step; the engine core advances a
    // virtual clock from it for reproducible headless runs.
    void setFrameCallback(std::function<void(uint64_t frame)> callback);

    // Hides or shows the cursor over the window; the system is told only on a change.
    void setCursorVisible(bool visible);
    bool isCursorVisible() const { return m_cursorVisible; }
    // Keeps the mouse to the window and reports its motion without limits while set.
    void setCapture(bool captured);
    bool isCaptured() const { return m_captured; }
    // The mouse motion in pixels since the previous call (x right, y down).
    void takeMouseMotion(int& dx, int& dy);

    // Keeps the capture entries of a window script (the rest is the backend's business);
    // either backend honours them. Returns how many it kept.
    size_t addCaptures(const std::vector<ScriptedWindowEvent>& events);
    // Takes the file of a capture due by the frame pumped last (false when none is due):
    // the engine writes the frame it presents in this frame there.
    bool takeDueCapture(std::string& path);

    // The script of the environment, in order: the text of ZEZOV_WINDOW_SCRIPT, then the
    // file named by ZEZOV_WINDOW_SCRIPT_FILE. Bad entries are logged and skipped.
    static std::vector<ScriptedWindowEvent> environmentScript();

    // The SDL window for the graphics presenter; null for other backends.
    virtual SDL_Window* sdlWindow() const { return nullptr; }

protected:
    Window();

    // Moves the system's pending events into the queue (through the post functions).
    virtual void gatherEvents() = 0;
    // Sleeps until the system may have an event, or a quit signal arrives.
    virtual void sleepForEvents() = 0;
    virtual void applyCursorVisible(bool visible) = 0;
    virtual void applyCapture(bool captured) = 0;

    // The post functions drop what the engine would only see as noise: a key-down of a
    // held key (auto-repeat), a key-up of a key not held, a repeated activation.
    void postMessage(const WindowMessage& message);
    void postKey(int virtualKey, bool down);
    void postMouseButton(int button, bool down, bool shift = false);
    void postActivation(bool active);
    // The system took the window away: tells the player in one line and posts a close, once.
    void postWindowLost();
    void addMouseMotion(int dx, int dy);
    // Moves the frame count on by `frames` and tells the frame callback.
    void advanceFrames(uint64_t frames);

    void setOpenState(int clientWidth, int clientHeight, const std::string& title);
    void setTitleState(const std::string& title) { m_title = title; }
    void setVisibleState(bool visible) { m_visible = visible; }
    void setFullScreenState(bool fullScreen) { m_fullScreen = fullScreen; }

private:
    // Room for many frames of input; beyond it input messages are dropped (logged once).
    static constexpr size_t queueCapacity = 4096;

    void checkQuitSignal();
    bool isInput(WindowMessageType type) const;

    std::deque<WindowMessage> m_queue;
    std::vector<ScriptedWindowEvent> m_captures; // in frame order
    size_t m_nextCapture = 0;
    std::array<bool, virtualKeyCount> m_keyHeld = {};
    std::function<void(uint64_t)> m_frameCallback;
    std::string m_title;
    uint64_t m_frames = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_mouseDx = 0;
    int m_mouseDy = 0;
    bool m_visible = false;
    bool m_fullScreen = false;
    bool m_active = false;
    bool m_quitPending = false;
    bool m_lost = false;
    bool m_signalSeen = false;
    bool m_cursorVisible = true;
    bool m_captured = false;
    bool m_overflowLogged = false;
};

} // namespace sys
