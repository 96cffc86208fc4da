/*
 * Shows up to three fixed texts and ends the dialogue on select. Card status is ignored, so it can
 * be dismissed with no card present.
 */
#include "game/frontend/MemcardMessageScreen.h"

#include "platform/OsMemorycardPs2.h"

MemcardMessageScreen::MemcardMessageScreen(MemcardSettings& settings, int32_t id, int32_t first,
                                           int32_t second, int32_t third, bool hidesChoices)
    : MemcardScreen(id, settings), m_items{first, second, third}, m_hidesChoices(hidesChoices)
{
}

void MemcardMessageScreen::reset()
{
    setupTexts();
    // The selection is shared by the screens, so choices left open elsewhere would otherwise stay
    // visible here.
    if (m_hidesChoices)
        m_settings.selection = MemcardSettings::kHidden;
}

void MemcardMessageScreen::setupTexts()
{
    setTexts(m_items[0], m_items[1], m_items[2]);
}

int32_t MemcardMessageScreen::update(const OsMemorycardInfo& /*status*/, int32_t /*busy*/)
{
    setupTexts();
    return selectPressed() ? kEnd : id();
}
