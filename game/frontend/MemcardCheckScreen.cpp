/*
 * Tells a usable card from a missing or wrong one over two updates, the folder check first and the
 * card type after it.
 */
#include "game/frontend/MemcardCheckScreen.h"

#include "game/frontend/MemcardFileLayer.h"
#include "platform/OsMemorycardPs2.h"

MemcardCheckScreen::MemcardCheckScreen(MemcardSettings& settings) : MemcardScreen(kId, settings) {}

void MemcardCheckScreen::reset()
{
    setupTexts();
    m_checked = false;
}

void MemcardCheckScreen::setupTexts()
{
    setTexts(kCheckingText, kCheckingWaitText);
}

int32_t MemcardCheckScreen::update(const OsMemorycardInfo& status, int32_t busy)
{
    if (isWaiting(status, busy))
        return id();
    if (!m_checked)
    {
        m_checked = true;
        // A successful check stays here, so the type is judged from a later status.
        return m_settings.files->checkDir(m_settings.save.tag) ? id() : 3;
    }
    return status.type == kCardType ? 18 : 3;
}
