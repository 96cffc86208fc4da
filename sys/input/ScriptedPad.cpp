/*
 * Plays a pad from events sorted by poll number. Each poll advances the counter, applies the
 * events now due to m_live and m_attached, then copies m_live into m_fetched, which state hands
 * out. m_next marks the first event not yet applied. The pad must be opened and then acquired
 * before a poll succeeds, and acquired again after a loss.
 */
#include "sys/input/ScriptedPad.h"

#include "sys/os/ScriptText.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace sys
{

std::unique_ptr<ScriptedPad> ScriptedPad::fromEnvironment()
{
    auto pad = std::make_unique<ScriptedPad>();
    if (const char* text = std::getenv("ZEZOV_PAD_SCRIPT"))
        pad->addScriptText(text, "ZEZOV_PAD_SCRIPT");
    // The file is added second, so at equal polls its changes apply after those of the variable.
    std::string fileText;
    const char* path = std::getenv("ZEZOV_PAD_SCRIPT_FILE");
    if (path && path[0] && readScriptFile(path, fileText))
        pad->addScriptText(fileText, path);
    return pad;
}

int ScriptedPad::open()
{
    // m_opened stays set through a later unplug, so acquire can win the pad back without another
    // open.
    m_opened = m_attached;
    return m_opened ? ok : noDevice;
}

void ScriptedPad::close()
{
    m_opened = false;
    m_acquired = false;
}

int ScriptedPad::acquire()
{
    ++m_acquireAttempts;
    if (!m_opened)
        return noDevice;
    m_acquired = m_attached;
    return m_acquired ? ok : inputLost;
}

int ScriptedPad::poll()
{
    ++m_polls;
    // Events apply even while the pad is not acquired; otherwise a scripted plug could not end an
    // unplugged spell. An event whose poll has already passed applies at the next poll.
    while (m_next < m_script.size() && m_script[m_next].poll <= m_polls)
        apply(m_script[m_next++]);
    if (!m_acquired)
        return notAcquired;
    // With "5 unplug", poll 5 returns inputLost and poll 6 notAcquired, until a plug and a
    // successful acquire.
    if (!m_attached)
    {
        m_acquired = false;
        return inputLost;
    }
    m_fetched = m_live;
    return ok;
}

int ScriptedPad::state(PadState& state) const
{
    if (!m_acquired)
        return notAcquired;
    state = m_fetched;
    return ok;
}

void ScriptedPad::setScript(std::vector<ScriptedPadEvent> events)
{
    // The sort must be stable: "5 button 2 down; 5 button 2 up" has to end released.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedPadEvent& a, const ScriptedPadEvent& b)
                     { return a.poll < b.poll; });
    m_script = std::move(events);
    // m_polls is not reset, so event numbers count from the pad's first poll, not from this call.
    m_next = 0;
}

int ScriptedPad::addScriptText(std::string_view text, const char* sourceName)
{
    // Carries over just the events still to come: setScript restarts at index 0, and spent ones
    // would apply twice.
    std::vector<ScriptedPadEvent> events(m_script.begin() + static_cast<std::ptrdiff_t>(m_next),
                                         m_script.end());
    const int errors = PadScript::parse(text, sourceName, events);
    setScript(std::move(events));
    return errors;
}

void ScriptedPad::setButton(int index, bool down)
{
    if (index >= 0 && index < PadState::buttonCount)
        m_live.buttons[static_cast<size_t>(index)] = down ? PadState::pressed : 0;
}

void ScriptedPad::setAxis(int index, int value)
{
    if (index >= 0 && index < PadState::axisCount)
        m_live.axes[static_cast<size_t>(index)] =
            std::clamp(value, PadState::axisMinimum, PadState::axisMaximum);
}

void ScriptedPad::apply(const ScriptedPadEvent& event)
{
    switch (event.kind)
    {
    case ScriptedPadEvent::Kind::button:
        setButton(event.index, event.value != 0);
        break;
    case ScriptedPadEvent::Kind::axis:
        setAxis(event.index, event.value);
        break;
    case ScriptedPadEvent::Kind::plug:
        plug();
        break;
    case ScriptedPadEvent::Kind::unplug:
        unplug();
        break;
    }
}

} // namespace sys
