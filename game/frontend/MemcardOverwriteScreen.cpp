/*
 * Asks on each ready frame whether the record is replaced; choices move first and select is read
 * after, so a move and a select in one frame act on the new choice.
 */
#include "game/frontend/MemcardOverwriteScreen.h"

#include "platform/OsMemorycardPs2.h"

MemcardOverwriteScreen::MemcardOverwriteScreen(MemcardSettings& settings)
    : MemcardScreen(kId, settings)
{
}

void MemcardOverwriteScreen::reset()
{
    m_step = 0;
    showChoices();
}

void MemcardOverwriteScreen::setupTexts()
{
    setTexts(kRecordExistsText, kReplacedText, kOverwriteText);
}

int32_t MemcardOverwriteScreen::update(const OsMemorycardInfo& status, int32_t busy)
{
    setupTexts();
    if (hasNoCard(status))
        return kNoCardScreen;
    if (isWaiting(status, busy))
        return id();
    choiceInput();
    if (selectPressed())
    {
        if (m_settings.selection == MemcardSettings::kRight)
        {
            // Hidden here because the selection is shared and draw would print the choices on the
            // next screen too.
            m_settings.selection = MemcardSettings::kHidden;
            return kPrepareScreen;
        }
        if (m_settings.selection == MemcardSettings::kLeft)
            return kEnd;
    }
    return cancelPressed() ? kEnd : id();
}
