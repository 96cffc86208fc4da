#pragma once

struct SDL_Window;
union SDL_Event;

namespace sys
{

// Keeps Xlib from ending the process when the X server takes the SDL window away or goes.
//
// Xlib reports a failed request (one naming a window that another program destroyed, say)
// to a process-wide error handler, and a broken connection to the display to an I/O error
// handler. The default ones print the error and call exit() from inside whatever SDL call
// met it, so that the process's exit handlers tear the engine's singletons down under the
// running main loop and its threads. In their place, while the watch runs:
// - an error about a window that does not exist, and the X server's notice that a window
//   was destroyed, are kept until the SDL window asks, with the X window it has then,
//   whether it was lost. SDL itself replaces the X window behind an SDL window at times (to
//   give a renderer the visual it needs), so only the window in use counts. A lost window
//   becomes a close, and the game ends through its normal shutdown. Other errors are
//   ignored: the first is logged, the rest counted and their number logged by stop();
// - a lost display prints one line and ends the process at once with
//   Window::displayLostExitCode, without running exit handlers: no display call can be
//   made any more, so no orderly shutdown is possible. The main thread is inside an Xlib
//   call then, so no save file is being written (saves are written whole by that thread and
//   then renamed into place).
//
// Xlib calls its handlers with no context of ours, so the watch is process-wide state, like
// the quit signal's. Only SDL's X11 video driver is watched; elsewhere every call does
// nothing.
class SdlX11Watch
{
public:
    // Starts the watch when SDL drives `window` through X11: the handlers replace those in
    // place. False, and nothing changes, for any other video driver.
    static bool start(SDL_Window* window);
    // Puts back the handlers found at the start. Call it after SDL's video has shut down, so
    // that errors its shutdown meets still come here.
    static void stop();
    static bool watching();

    // Waits until the X server has answered every request made so far, so that the errors
    // they cause arrive while the watch's handlers are in place.
    static void sync();

    // The X window behind an SDL window now; 0 when it has none.
    static unsigned long x11Window(SDL_Window* window);
    // Notes an event SDL passes on from the window system (SDL_SYSWMEVENT): the X server's
    // notice that a window was destroyed.
    static void noteSystemEvent(const SDL_Event& event);
    // True when a destroy notice or an error since the last call was about `window`, the X
    // window in use; the reports about other windows are dropped (and counted as ignored).
    static bool takeWindowLost(unsigned long window);

    // What the handlers do, without Xlib around them (tests call them directly): an error
    // with Xlib's codes about the X resource `resource`, and the lost display.
    static void noteError(unsigned long resource, int errorCode, int requestCode, int minorCode);
    [[noreturn]] static void endForLostDisplay();
    // Puts the watch's handlers in place without a window (tests); start() calls it.
    static void installHandlers();
};

} // namespace sys
