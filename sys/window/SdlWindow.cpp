#include "sys/window/SdlWindow.h"

#include "sys/os/SysLog.h"
#include "sys/window/SdlKeyMap.h"
#include "sys/window/SdlX11Watch.h"

#include <SDL.h>

#include <cstring>

namespace sys
{
namespace
{

// How long one sleep of the inactive wait lasts at most: a quit signal cannot wake SDL's
// wait, so it is looked at between sleeps.
constexpr int sleepSliceMs = 100;

int mouseButtonOf(uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

bool driverWithoutDesktop()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::tryCreate()
{
    // The platform layer handles SIGINT and SIGTERM itself (QuitSignal).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        logLine("SdlWindow: SDL video unavailable: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->m_activatesOnShow = driverWithoutDesktop();
    return window;
}

SdlWindow::~SdlWindow()
{
    close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // After SDL's video: errors its shutdown meets about a lost window still come to the watch.
    if (m_watched)
        SdlX11Watch::stop();
}

bool SdlWindow::open(int clientWidth, int clientHeight, const std::string& title)
{
    if (m_window)
        return true;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
    if (!m_window)
    {
        logLine("SdlWindow: cannot create a %d x %d window: %s", clientWidth, clientHeight,
                SDL_GetError());
        return false;
    }
    m_windowId = SDL_GetWindowID(m_window);
    // Under X11, the window taken away by another program comes as a close, not an exit.
    if (SdlX11Watch::start(m_window))
        m_watched = true;
    SDL_DisableScreenSaver(); // the screen saver stays away while the game runs
    setOpenState(clientWidth, clientHeight, title);
    postMessage({WindowMessageType::create, 0, false});
    return true;
}

void SdlWindow::close()
{
    if (!m_window)
        return;
    if (isCaptured())
        setCapture(false);
    if (!isCursorVisible())
        setCursorVisible(true);
    SDL_DestroyWindow(m_window);
    // Destroying a lost window fails on the X server: the errors come while watched.
    if (m_watched)
        SdlX11Watch::sync();
    m_window = nullptr;
    m_windowId = 0;
    setVisibleState(false);
    postActivation(false);
}

void SdlWindow::setTitle(const std::string& title)
{
    setTitleState(title);
    if (m_window)
        SDL_SetWindowTitle(m_window, title.c_str());
}

void SdlWindow::show()
{
    if (!m_window)
        return;
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
    setVisibleState(true);
    if (m_activatesOnShow)
        postActivation(true);
}

void SdlWindow::hide()
{
    if (!m_window)
        return;
    SDL_HideWindow(m_window);
    setVisibleState(false);
    if (m_activatesOnShow)
        postActivation(false);
}

bool SdlWindow::setFullScreen(bool fullScreen)
{
    if (!m_window)
        return false;
    // The desktop's own mode: no mode switch; the presenter scales the fixed client area.
    const uint32_t flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(m_window, flags) != 0)
    {
        logLine("SdlWindow: cannot switch full screen: %s", SDL_GetError());
        return false;
    }
    setFullScreenState(fullScreen);
    return true;
}

void SdlWindow::gatherEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        translate(event);
    // Judged against the X window in use now: SDL may have replaced the one it had.
    if (m_watched && SdlX11Watch::takeWindowLost(SdlX11Watch::x11Window(m_window)))
        postWindowLost();
}

void SdlWindow::sleepForEvents()
{
    SDL_WaitEventTimeout(nullptr, sleepSliceMs); // leaves the event queued for gatherEvents
}

void SdlWindow::applyCursorVisible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::applyCapture(bool captured)
{
    // Relative mode keeps the mouse in the window and reports motion without limits;
    // where the driver has none, confining the mouse to the window is the next best.
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0 && m_window)
        SDL_SetWindowGrab(m_window, captured ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        postMessage({WindowMessageType::close, 0, false});
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(event);
        break;
    case SDL_SYSWMEVENT:
        SdlX11Watch::noteSystemEvent(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (isOurs(event.key.windowID) && event.key.repeat == 0)
            postKey(virtualKeyFromScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (isOurs(event.button.windowID))
            postMouseButton(mouseButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (isOurs(event.motion.windowID))
            addMouseMotion(event.motion.xrel, event.motion.yrel);
        break;
    default:
        break; // the engine handles nothing else
    }
}

void SdlWindow::translateWindowEvent(const SDL_Event& event)
{
    if (!isOurs(event.window.windowID))
        return;
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        postActivation(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        postActivation(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        postMessage({WindowMessageType::close, 0, false});
        break;
    default:
        break;
    }
}

bool SdlWindow::isOurs(uint32_t windowId) const
{
    // Keyboard events without focus carry 0; they still belong to the program's one window.
    return m_window && (windowId == m_windowId || windowId == 0);
}

} // namespace sys
