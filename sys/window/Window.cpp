/*
 * Chooses between an SDL and a headless window and holds the message queue and input state both
 * backends build on. A frame starts in pump(), which moves the frame count on, turns a quit signal
 * into a close and lets the backend's gatherEvents() report through the post functions. Those
 * filter against the held keys and the activation state and hand what remains to postMessage(),
 * the one place that appends to the queue and marks a quit as pending; nextMessage() drains it.
 * Mouse motion bypasses the queue and adds up until takeMouseMotion() reads it. Captures are kept
 * apart as well, sorted by frame, and are taken one at a time as they come due.
 */
#include "sys/window/Window.h"

#include "sys/os/Environment.h"
#include "sys/os/QuitSignal.h"
#include "sys/os/ScriptText.h"
#include "sys/os/SysLog.h"
#include "sys/window/HeadlessWindow.h"
#ifdef ZEZOV_HAVE_SDL
#include "sys/window/SdlWindow.h"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sys
{
namespace
{

#ifdef ZEZOV_HAVE_SDL
constexpr bool sdlBuilt = true;
#else
constexpr bool sdlBuilt = false;
#endif

// How a run without a window goes on, for whoever started the game expecting one: without a
// word a headless run looks like a hung program.
constexpr const char* kHeadlessRun =
    "the game runs headless, without a window, until Ctrl+C stops it; docs/headless.md shows "
    "how to drive it (ZEZOV_WINDOW_SCRIPT) and see its frames (capture).";

std::unique_ptr<Window> createSdlOrHeadless(WindowBackend backend)
{
#ifdef ZEZOV_HAVE_SDL
    if (backend == WindowBackend::sdl)
    {
        if (std::unique_ptr<Window> window = SdlWindow::tryCreate())
        {
            // A real window takes its input from the user; of a script it keeps the captures.
            const std::vector<ScriptedWindowEvent> script = Window::environmentScript();
            // addCaptures() returns how many entries it kept, so a smaller number than the
            // script's size means that other kinds of entries were left out.
            if (window->addCaptures(script) < script.size())
                logLine("Window: the SDL window takes only the capture entries of the script");
            return window;
        }
        noticeLine("No window could be opened (SDL has no video here): %s", kHeadlessRun);
    }
#else
    (void)backend;
#endif
    return HeadlessWindow::fromEnvironment();
}

} // namespace

Window::Window() = default;
Window::~Window() = default;

std::unique_ptr<Window> Window::create()
{
    // A signal that arrives before the first pump stays pending until checkQuitSignal() looks for
    // it there.
    QuitSignal::install();
    return createSdlOrHeadless(environmentBackend(true));
}

WindowBackend Window::environmentBackend(bool report)
{
    return chooseBackend(std::getenv("ZEZOV_VIDEO"), sdlBuilt, displayPresent(), report);
}

WindowBackend Window::chooseBackend(const char* requested, bool sdlBuilt, bool displayPresent,
                                    bool report)
{
    // An empty ZEZOV_VIDEO counts as unset, so it brings no notice about a bad value.
    const bool asked = requested && requested[0];
    if (asked && std::strcmp(requested, "headless") == 0)
        return WindowBackend::headless;
    // An explicit sdl skips the display check: SDL itself is tried, and createSdlOrHeadless()
    // falls back to headless if it has no video.
    if (asked && std::strcmp(requested, "sdl") == 0)
    {
        if (sdlBuilt)
            return WindowBackend::sdl;
        if (report)
            noticeLine("ZEZOV_VIDEO=sdl: this build has no SDL2; running headless.");
        return WindowBackend::headless;
    }
    // Reached with no value or an unknown one. For example "foo" with SDL2 built and a display
    // present still gives sdl, and the last notice below names both.
    const WindowBackend chosen =
        sdlBuilt && displayPresent ? WindowBackend::sdl : WindowBackend::headless;
    // An unknown value is left to the notice further down, so that one call gives one notice at
    // most.
    if (!asked && report && chosen == WindowBackend::headless)
    {
        if (!sdlBuilt)
            noticeLine("This build has no SDL2, so no window: %s", kHeadlessRun);
        else
            noticeLine("No display (DISPLAY and WAYLAND_DISPLAY are not set): %s", kHeadlessRun);
    }
    // A value the user gave is never dropped without a word, whatever the log shows.
    if (asked && report)
        noticeLine("ZEZOV_VIDEO=%s is not a value it takes (headless or sdl); using %s.", requested,
                   chosen == WindowBackend::sdl ? "sdl" : "headless");
    return chosen;
}

bool Window::displayPresent()
{
    // SDL_VIDEODRIVER counts too, as it can name an SDL driver that needs no display, such as
    // dummy.
    return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY") ||
           environmentSet("SDL_VIDEODRIVER");
}

std::vector<ScriptedWindowEvent> Window::environmentScript()
{
    std::vector<ScriptedWindowEvent> events;
    if (const char* text = std::getenv("ZEZOV_WINDOW_SCRIPT"))
        WindowScript::parse(text, "ZEZOV_WINDOW_SCRIPT", events);
    std::string fileText;
    const char* path = std::getenv("ZEZOV_WINDOW_SCRIPT_FILE");
    if (path && path[0] && readScriptFile(path, fileText))
        WindowScript::parse(fileText, path, events);
    return events;
}

size_t Window::addCaptures(const std::vector<ScriptedWindowEvent>& events)
{
    // Starts from the captures not yet taken, which is why m_nextCapture can go back to 0 below.
    // With three kept and one taken, adding two leaves four and returns 2.
    std::vector<ScriptedWindowEvent> captures(
        m_captures.begin() + static_cast<std::ptrdiff_t>(m_nextCapture), m_captures.end());
    const size_t before = captures.size();
    for (const ScriptedWindowEvent& event : events)
        if (event.kind == ScriptedWindowEvent::Kind::capture)
            captures.push_back(event);
    const size_t added = captures.size() - before;
    // takeDueCapture() looks only at the next entry, so the list must be in frame order; the
    // stable sort keeps captures of the same frame in the order they were added.
    std::stable_sort(captures.begin(), captures.end(),
                     [](const ScriptedWindowEvent& a, const ScriptedWindowEvent& b)
                     { return a.frame < b.frame; });
    m_captures = std::move(captures);
    m_nextCapture = 0;
    return added;
}

bool Window::takeDueCapture(std::string& path)
{
    // A capture whose frame was jumped over is still due: one for frame 5 is taken at frame 7.
    // Each call gives one path, so several due captures need several calls.
    if (m_nextCapture >= m_captures.size() || m_captures[m_nextCapture].frame > m_frames)
        return false;
    path = m_captures[m_nextCapture++].path;
    return true;
}

void Window::pump()
{
    advanceFrames(1);
    checkQuitSignal();
    gatherEvents();
}

bool Window::nextMessage(WindowMessage& message)
{
    if (m_queue.empty())
        return false;
    message = m_queue.front();
    m_queue.pop_front();
    return true;
}

void Window::waitForMessage()
{
    pump();
    // m_quitPending is never cleared, so after a close or quit this returns without sleeping, even
    // once the queue has been drained.
    while (m_queue.empty() && !m_quitPending)
    {
        sleepForEvents();
        // The signal may be what ended the sleep; unless it is looked for here, the loop would go
        // back to sleep with no close queued.
        checkQuitSignal();
        gatherEvents();
    }
}

void Window::postQuit()
{
    postMessage({WindowMessageType::quit, 0, false});
}

void Window::setFrameCallback(std::function<void(uint64_t frame)> callback)
{
    m_frameCallback = std::move(callback);
}

void Window::setCursorVisible(bool visible)
{
    if (visible == m_cursorVisible)
        return;
    m_cursorVisible = visible;
    applyCursorVisible(visible);
}

void Window::setCapture(bool captured)
{
    if (captured == m_captured)
        return;
    m_captured = captured;
    applyCapture(captured);
}

void Window::takeMouseMotion(int& dx, int& dy)
{
    dx = m_mouseDx;
    dy = m_mouseDy;
    m_mouseDx = 0;
    m_mouseDy = 0;
}

void Window::postMessage(const WindowMessage& message)
{
    // Set when the message is queued, not when it is taken, so quitPending() can be true before
    // the engine has seen the close.
    if (message.type == WindowMessageType::close || message.type == WindowMessageType::quit)
        m_quitPending = true;
    // Only input is dropped; a close, quit or activation still goes in beyond the capacity.
    if (m_queue.size() >= queueCapacity && isInput(message.type))
    {
        if (!m_overflowLogged)
            logLine("Window: message queue full; dropping input messages");
        m_overflowLogged = true;
        return;
    }
    m_queue.push_back(message);
}

void Window::postKey(int virtualKey, bool down)
{
    if (virtualKey <= 0 || virtualKey >= virtualKeyCount || m_keyHeld[virtualKey] == down)
        return;
    // Updated before posting, so Shift's own key-down carries the Shift flag as true and its
    // key-up as false.
    m_keyHeld[virtualKey] = down;
    postMessage({down ? WindowMessageType::keyDown : WindowMessageType::keyUp, virtualKey,
                 m_keyHeld[virtualKeyShift]});
}

void Window::postMouseButton(int button, bool down, bool shift)
{
    if (button < 0 || button > 2)
        return;
    // Shift counts if either the backend reports it or its key is held here.
    postMessage({down ? WindowMessageType::mouseButtonDown : WindowMessageType::mouseButtonUp,
                 button, shift || m_keyHeld[virtualKeyShift]});
}

void Window::postActivation(bool active)
{
    if (active == m_active)
        return;
    // Motion gathered before the change is discarded, so the view does not jump from movement made
    // under the other state.
    m_active = active;
    m_mouseDx = 0;
    m_mouseDy = 0;
    if (!active)
    {
        // Keys released while another program has the input never reach us; release
        // them now so that none stays stuck down.
        for (int key = 0; key < virtualKeyCount; ++key)
            postKey(key, false);
    }
    // Queued after the key-ups above, so the engine sees the held keys released before it learns
    // of the deactivation.
    postMessage({active ? WindowMessageType::activate : WindowMessageType::deactivate, 0, false});
}

void Window::postWindowLost()
{
    if (m_lost)
        return;
    m_lost = true;
    noticeLine("The game's window was destroyed by another program; the game ends.");
    postMessage({WindowMessageType::close, 0, false});
}

void Window::addMouseMotion(int dx, int dy)
{
    // Saturating: motion from a script or a runaway device must not overflow.
    const auto add = [](int total, int delta)
    { return static_cast<int>(std::clamp<int64_t>(int64_t{total} + delta, INT32_MIN, INT32_MAX)); };
    // The sum is made in 64 bits and then clamped: 2147483642 plus 10 gives 2147483647 instead of
    // overflowing.
    m_mouseDx = add(m_mouseDx, dx);
    m_mouseDy = add(m_mouseDy, dy);
}

void Window::advanceFrames(uint64_t frames)
{
    // Counted before the callback runs, which gets the new total and not the step.
    m_frames += frames;
    if (m_frameCallback)
        m_frameCallback(m_frames);
}

void Window::setOpenState(int clientWidth, int clientHeight, const std::string& title)
{
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    m_title = title;
}

void Window::checkQuitSignal()
{
    // One close for the whole run: without m_signalSeen, a signal that stays pending would queue
    // another at every check.
    if (m_signalSeen || !QuitSignal::pending())
        return;
    m_signalSeen = true;
    logLine("Window: quit signal received; closing");
    postMessage({WindowMessageType::close, 0, false});
}

bool Window::isInput(WindowMessageType type) const
{
    return type == WindowMessageType::keyDown || type == WindowMessageType::keyUp ||
           type == WindowMessageType::mouseButtonDown || type == WindowMessageType::mouseButtonUp;
}

} // namespace sys
