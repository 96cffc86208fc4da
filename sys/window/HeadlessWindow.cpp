/*
 * Plays a window's part from a script sorted by frame. Each gathering of events delivers the
 * entries that have come due, and deliver() passes them to the base class's posting methods, as it
 * does for injected messages. m_next marks the first entry not yet delivered, and waiting moves
 * the frame count forward to that entry instead of spending real time.
 */
#include "sys/window/HeadlessWindow.h"

#include "sys/os/QuitSignal.h"
#include "sys/os/ScriptText.h"
#include "sys/os/SysLog.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace sys
{

std::unique_ptr<HeadlessWindow> HeadlessWindow::fromEnvironment()
{
    auto window = std::make_unique<HeadlessWindow>();
    window->setScript(environmentScript());
    return window;
}

bool HeadlessWindow::open(int clientWidth, int clientHeight, const std::string& title)
{
    if (clientWidth <= 0 || clientHeight <= 0)
    {
        logLine("HeadlessWindow: bad client size %d x %d", clientWidth, clientHeight);
        return false;
    }
    setOpenState(clientWidth, clientHeight, title);
    m_open = true;
    postMessage({WindowMessageType::create, 0, false});
    return true;
}

// Goes through hide(), so closing also posts a deactivation.
void HeadlessWindow::close()
{
    hide();
    m_open = false;
}

void HeadlessWindow::show()
{
    if (!m_open)
        return;
    setVisibleState(true);
    postActivation(true);
}

void HeadlessWindow::hide()
{
    setVisibleState(false);
    postActivation(false);
}

// A closed window is never marked full screen, and the result only tells whether the window is
// open.
bool HeadlessWindow::setFullScreen(bool fullScreen)
{
    setFullScreenState(m_open && fullScreen);
    return m_open;
}

// Captures are handed over first and then removed, so deliver() never meets one. The position
// returns to zero because the new list replaces the old one entirely.
void HeadlessWindow::setScript(std::vector<ScriptedWindowEvent> events)
{
    addCaptures(events);
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const ScriptedWindowEvent& event)
                                { return event.kind == ScriptedWindowEvent::Kind::capture; }),
                 events.end());
    // The stable sort keeps events of the same frame in the order given, so a key press stays
    // ahead of its release.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedWindowEvent& a, const ScriptedWindowEvent& b)
                     { return a.frame < b.frame; });
    m_script = std::move(events);
    m_next = 0;
}

int HeadlessWindow::addScriptText(std::string_view text, const char* sourceName)
{
    // Only undelivered events are carried over: with 5 events and m_next at 3, the last 2 stay.
    // Copying the whole list would replay the first 3, since setScript starts again from zero.
    std::vector<ScriptedWindowEvent> events(m_script.begin() + static_cast<std::ptrdiff_t>(m_next),
                                            m_script.end());
    const int errors = WindowScript::parse(text, sourceName, events);
    setScript(std::move(events));
    return errors;
}

void HeadlessWindow::inject(const WindowMessage& message)
{
    // Delivered at once with the current frame count; the script and its position are untouched.
    deliver({framesPumped(), ScriptedWindowEvent::Kind::message, message, 0, 0, {}});
}

void HeadlessWindow::gatherEvents()
{
    // Compares with <= so that events whose frame has already passed are delivered late rather
    // than blocking those behind them.
    while (m_next < m_script.size() && m_script[m_next].frame <= framesPumped())
        deliver(m_script[m_next++]);
}

void HeadlessWindow::sleepForEvents()
{
    if (m_next < m_script.size())
    {
        const uint64_t due = m_script[m_next].frame;
        // With 100 frames pumped and the next event at 120, this advances 20. An event already due
        // gives 0, and the test keeps the unsigned subtraction from wrapping.
        advanceFrames(due > framesPumped() ? due - framesPumped() : 0);
        return;
    }
    QuitSignal::wait(-1);
}

// Kinds that are not messages are dealt with first and return; what remains is sorted by message
// type.
void HeadlessWindow::deliver(const ScriptedWindowEvent& event)
{
    using Kind = ScriptedWindowEvent::Kind;
    if (event.kind == Kind::screenSaver)
    {
        ++m_screenSaverRequests; // the program keeps the display awake: swallowed
        return;
    }
    if (event.kind == Kind::windowLost)
    {
        postWindowLost();
        return;
    }
    if (event.kind == Kind::mouseMotion)
    {
        addMouseMotion(event.dx, event.dy);
        return;
    }
    const WindowMessage& message = event.message;
    switch (message.type)
    {
    // Keys, buttons and activation use their own posting methods rather than postMessage, which
    // takes just the types left over.
    case WindowMessageType::keyDown:
    case WindowMessageType::keyUp:
        postKey(message.code, message.type == WindowMessageType::keyDown);
        break;
    case WindowMessageType::mouseButtonDown:
    case WindowMessageType::mouseButtonUp:
        postMouseButton(message.code, message.type == WindowMessageType::mouseButtonDown,
                        message.shift);
        break;
    case WindowMessageType::activate:
    case WindowMessageType::deactivate:
        postActivation(message.type == WindowMessageType::activate);
        break;
    default:
        postMessage(message);
        break;
    }
}

} // namespace sys
