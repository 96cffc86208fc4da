/*
 * Holds the dialogue for two updates with a known card status before the write: the first moves
 * m_step to 1, the second answers kWriteScreen, which leaves time to draw the saving text.
 */
#include "game/frontend/MemcardPrepareScreen.h"

#include "platform/OsMemorycardPs2.h"

MemcardPrepareScreen::MemcardPrepareScreen(MemcardSettings& settings) : MemcardScreen(kId, settings)
{
}

void MemcardPrepareScreen::reset()
{
    setupTexts();
    m_step = 0;
}

void MemcardPrepareScreen::setupTexts()
{
    setTexts(kSavingText, kSavingKeepOnText);
}

int32_t MemcardPrepareScreen::update(const OsMemorycardInfo& status, int32_t busy)
{
    if (hasNoCard(status))
        return kSaveFailedScreen;
    if (isWaiting(status, busy))
        return id();
    if (m_step == 0)
    {
        m_step = 1;
        return id();
    }
    return kWriteScreen;
}
