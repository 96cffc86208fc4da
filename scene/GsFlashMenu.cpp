/*
 * Runs a menu on top of a movie's time line as a small state machine. restart() starts the
 * opening, update() moves on to accepting input once the opening has arrived, close() starts the
 * closing, and update() reports closed when the movie stops. The update() here only steps the
 * input state: the time line advances in GsFlashMovie::draw(), which calls the movie's own update.
 * The two sides meet in labelMode, playFromTime, loopTime, playFromReached and playing.
 */
#include "scene/GsFlashMenu.h"

#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "platform/OsActionMap.h"

GsFlashMenu::GsFlashMenu(const BcString& name) : GsFlashMovie(name)
{
    OsActionMap* actions = OsActionMap::instance();
    m_down = actions->intern("menudown");
    m_up = actions->intern("menuup");
    m_left = actions->intern("menuleft");
    m_right = actions->intern("menuright");
    m_select = actions->intern("menuselect");
    m_cancel = actions->intern("menucancel");
}

void GsFlashMenu::addOption(const BcString& playFromLabel, const BcString& loopLabel)
{
    const GsFlashLabel* from = findLabel(playFromLabel);
    const GsFlashLabel* loop = findLabel(loopLabel);
    if (!from || !loop)
    {
        // Left out: the menu cannot highlight an option it has no section for.
        reportMissingLabel(from ? loopLabel : playFromLabel);
        return;
    }
    m_options.push_back({from->time, loop->time});
}

void GsFlashMenu::highlight(uint32_t option)
{
    // `option` must be a valid index. The jump is immediate and does not wait for the current loop
    // to finish.
    labelMode = 1;
    playFromTime = m_options[option].playFromTime;
    loopTime = m_options[option].loopTime;
    setFrame(playFromTime);
}

void GsFlashMenu::restart()
{
    m_currentOption = 0;
    setFrame(0);
    if (!m_options.empty())
    {
        // Unlike highlight(), this sets the label times without jumping to them, so the opening
        // plays from 0 up to the first option.
        labelMode = 1;
        playFromTime = m_options[0].playFromTime;
        loopTime = m_options[0].loopTime;
    }
    startPlaying();
    setInputState(kOpening);
}

void GsFlashMenu::restoreLoadedState()
{
    GsFlashMovie::restoreLoadedState();
    m_currentOption = 0;
    setInputState(kClosed);
}

void GsFlashMenu::nextOption()
{
    if (m_options.empty())
        return;
    // With three options the highlight goes 0, 1, 2, 0.
    m_currentOption = m_currentOption + 1 < m_options.size() ? m_currentOption + 1 : 0;
    highlight(m_currentOption);
}

void GsFlashMenu::previousOption()
{
    if (m_options.empty())
        return;
    // Index 0 and an index past the end both go to the last option.
    m_currentOption = m_currentOption > 0 && m_currentOption < m_options.size()
                          ? m_currentOption - 1
                          : static_cast<uint32_t>(m_options.size() - 1);
    highlight(m_currentOption);
}

void GsFlashMenu::close()
{
    if (!m_options.empty())
        setFrame(m_options.back().loopTime);
    // With label mode off the time line runs past the loop and the End command stops the movie.
    // Clearing playFromReached makes the next opening wait for its arrival again.
    labelMode = 0;
    playFromReached = 0;
    setInputState(kClosing);
}

void GsFlashMenu::setInputState(int32_t state)
{
    if (state == m_inputState)
        return;
    m_inputState = state;
    // One line per change, so that a run's log shows each menu opening and closing.
    logMessage("GsFlashMenu \"%s\": input state %d\n", name().c_str(), static_cast<int>(state));
}

bool GsFlashMenu::pressed(const BcPooledString& action)
{
    return OsActionMap::instance()->value(action) > 0.0f;
}

uint32_t GsFlashMenu::handleInput()
{
    // Flags combine: a move and a select in one frame return 0x1 | 0x20 | 0x2 = 0x23. Down and up
    // together move there and back but still report kMoved.
    uint32_t result = kUpdated;
    if (pressed(m_down))
    {
        nextOption();
        result |= kMoved;
    }
    if (pressed(m_up))
    {
        previousOption();
        result |= kMoved;
    }
    if (pressed(m_left))
        result |= kLeft;
    if (pressed(m_right))
        result |= kRight;
    if (pressed(m_select))
        result |= kSelect;
    if (pressed(m_cancel))
        result |= kCancel;
    return result;
}

uint32_t GsFlashMenu::update()
{
    switch (m_inputState)
    {
    // A held movie gets no further on its time line, so holding also ends the opening. Input is
    // first read at the following update.
    case kOpening:
        // Without options there is no loop to arrive at.
        if (playFromReached || held || m_options.empty())
            setInputState(kAcceptingInput);
        return kUpdated;
    case kAcceptingInput:
        return handleInput();
    case kClosing:
        // finishAtEnd() clears `playing` at the End command, which it does only with label mode
        // off, as close() leaves it.
        if (!playing)
            setInputState(kClosed);
        return kUpdated;
    default:
        return kUpdated;
    }
}
