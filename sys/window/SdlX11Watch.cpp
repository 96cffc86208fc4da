#include "sys/window/SdlX11Watch.h"

#include "sys/os/SysLog.h"
#include "sys/window/Window.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

#ifdef ZEZOV_HAVE_X11
// Xlib's macros (None, Bool, Status, ...) stay in this source: it is compiled on its own.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace sys
{
namespace
{

// Xlib's codes for a request naming a window or drawable that does not exist (X.h).
constexpr int kBadWindow = 3;
constexpr int kBadDrawable = 9;

constexpr const char kDisplayLostLine[] =
    "zezov: the connection to the display was lost; the game ends.\n";

// A window reported gone, by an error or by the X server's destroy notice; judged by the
// next takeWindowLost() against the window then in use.
struct GoneReport
{
    unsigned long window = 0;
    int errorCode = 0; // 0 for a destroy notice
    int requestCode = 0;
    int minorCode = 0;
};

// Reports between two pumps name one window or two (the one in use, one SDL replaced).
constexpr size_t kMaxReports = 16;

struct WatchState
{
    std::mutex mutex;
    std::array<GoneReport, kMaxReports> reports;
    size_t reportCount = 0;
    int ignored = 0;
    bool ignoredLogged = false;
};

WatchState& state()
{
    static WatchState watch;
    return watch;
}

void ignoreError(WatchState& watch, const GoneReport& error)
{
    ++watch.ignored;
    if (watch.ignoredLogged)
        return;
    watch.ignoredLogged = true;
    logLine("SdlX11Watch: X error %d of request %d.%d about resource 0x%lx ignored "
            "(later ones are counted)",
            error.errorCode, error.requestCode, error.minorCode, error.window);
}

void addReport(const GoneReport& report)
{
    WatchState& watch = state();
    std::lock_guard<std::mutex> lock(watch.mutex);
    for (size_t i = 0; i < watch.reportCount; ++i)
        if (watch.reports[i].window == report.window)
            return; // one report a window is enough
    if (watch.reportCount == kMaxReports)
    {
        // Kept for the window in use: the oldest report names an older window.
        for (size_t i = 1; i < kMaxReports; ++i)
            watch.reports[i - 1] = watch.reports[i];
        --watch.reportCount;
    }
    watch.reports[watch.reportCount++] = report;
}

std::atomic<bool> g_handlersInstalled{false};

#ifdef ZEZOV_HAVE_X11

std::atomic<Display*> g_display{nullptr};
XErrorHandler g_previousErrorHandler = nullptr;
XIOErrorHandler g_previousIoErrorHandler = nullptr;

int onXError(Display*, XErrorEvent* error)
{
    // Only the codes are read: a handler may make no request of the display.
    if (error)
        SdlX11Watch::noteError(error->resourceid, error->error_code, error->request_code,
                               error->minor_code);
    return 0; // Xlib ignores the result
}

int onXIoError(Display*)
{
    SdlX11Watch::endForLostDisplay(); // Xlib exits itself if this returns
}

// The window's X11 side, when SDL has one for it.
bool x11WindowInfo(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

#endif

} // namespace

bool SdlX11Watch::start(SDL_Window* window)
{
#ifdef ZEZOV_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0)
        return false;
    SDL_SysWMinfo info;
    if (!x11WindowInfo(window, info))
    {
        logLine("SdlX11Watch: the X11 window cannot be watched: %s", SDL_GetError());
        return false;
    }
    g_display.store(info.info.x11.display);
    installHandlers();
    // The X server's notice that the window was destroyed comes as a window-system event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
#else
    (void)window;
    return false;
#endif
}

void SdlX11Watch::installHandlers()
{
    if (g_handlersInstalled.exchange(true))
        return;
#ifdef ZEZOV_HAVE_X11
    g_previousErrorHandler = XSetErrorHandler(onXError);
    g_previousIoErrorHandler = XSetIOErrorHandler(onXIoError);
#endif
}

void SdlX11Watch::stop()
{
    if (!g_handlersInstalled.exchange(false))
        return;
#ifdef ZEZOV_HAVE_X11
    // Another library may have put its own handler in place since: it stays.
    const XErrorHandler current = XSetErrorHandler(g_previousErrorHandler);
    if (current != onXError)
        XSetErrorHandler(current);
    const XIOErrorHandler currentIo = XSetIOErrorHandler(g_previousIoErrorHandler);
    if (currentIo != onXIoError)
        XSetIOErrorHandler(currentIo);
    g_previousErrorHandler = nullptr;
    g_previousIoErrorHandler = nullptr;
    g_display.store(nullptr);
#endif
    WatchState& watch = state();
    std::lock_guard<std::mutex> lock(watch.mutex);
    if (watch.ignored > 1)
        logLine("SdlX11Watch: %d X errors about other resources were ignored", watch.ignored);
    watch.reportCount = 0;
    watch.ignored = 0;
    watch.ignoredLogged = false;
}

bool SdlX11Watch::watching()
{
    return g_handlersInstalled.load();
}

void SdlX11Watch::sync()
{
#ifdef ZEZOV_HAVE_X11
    if (Display* display = g_display.load())
        XSync(display, False);
#endif
}

unsigned long SdlX11Watch::x11Window(SDL_Window* window)
{
#ifdef ZEZOV_HAVE_X11
    SDL_SysWMinfo info;
    return x11WindowInfo(window, info) ? info.info.x11.window : 0;
#else
    (void)window;
    return 0;
#endif
}

void SdlX11Watch::noteSystemEvent(const SDL_Event& event)
{
#ifdef ZEZOV_HAVE_X11
    if (!g_handlersInstalled.load() || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify)
        addReport({x.xdestroywindow.window, 0, 0, 0});
#else
    (void)event;
#endif
}

bool SdlX11Watch::takeWindowLost(unsigned long window)
{
    WatchState& watch = state();
    std::lock_guard<std::mutex> lock(watch.mutex);
    bool lost = false;
    for (size_t i = 0; i < watch.reportCount; ++i)
    {
        const GoneReport& report = watch.reports[i];
        if (window != 0 && report.window == window)
            lost = true;
        else if (report.errorCode != 0)
            ignoreError(watch, report); // a window SDL replaced, or not SDL's at all
    }
    watch.reportCount = 0;
    return lost;
}

void SdlX11Watch::noteError(unsigned long resource, int errorCode, int requestCode, int minorCode)
{
    const GoneReport report = {resource, errorCode, requestCode, minorCode};
    if (resource != 0 && (errorCode == kBadWindow || errorCode == kBadDrawable))
    {
        addReport(report); // judged once the window in use is known
        return;
    }
    WatchState& watch = state();
    std::lock_guard<std::mutex> lock(watch.mutex);
    ignoreError(watch, report);
}

void SdlX11Watch::endForLostDisplay()
{
    // Straight to standard error, unbuffered: the one line the player sees.
    const ssize_t written = ::write(STDERR_FILENO, kDisplayLostLine, sizeof kDisplayLostLine - 1);
    (void)written;
    std::fflush(nullptr); // what the log printed so far
    // The main loop and the sound and drawing threads still run: exit handlers would tear
    // the engine down under them.
    std::_Exit(Window::displayLostExitCode);
}

} // namespace sys
