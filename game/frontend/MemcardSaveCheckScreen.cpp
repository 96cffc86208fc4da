/*
 * Probes the card with one size query and answers the next screen one ready frame later, passing
 * the result through m_step: 1 for success, kQueryFailed for failure.
 */
#include "game/frontend/MemcardSaveCheckScreen.h"

#include "game/frontend/MemcardFileLayer.h"
#include "platform/OsMemorycardPs2.h"

MemcardSaveCheckScreen::MemcardSaveCheckScreen(MemcardSettings& settings)
    : MemcardScreen(kId, settings)
{
}

void MemcardSaveCheckScreen::reset()
{
    setupTexts();
    m_step = 0;
}

void MemcardSaveCheckScreen::setupTexts()
{
    setTexts(kCheckingText, kCheckingWaitText);
}

int32_t MemcardSaveCheckScreen::update(const OsMemorycardInfo& status, int32_t busy)
{
    if (isWaiting(status, busy))
        return id();
    if (status.formatted == 0)
        return kFormatScreen;
    switch (m_step)
    {
    case 0:
        // Only the call's success counts; the size put in m_counter is not read by this screen.
        m_step = m_settings.files->getFileSize(kProductCode, m_counter) ? 1 : kQueryFailed;
        return id();
    case 1:
        return kSaveLookupScreen;
    case kQueryFailed:
        m_step = 0;
        return kSaveFailedScreen;
    default:
        return id();
    }
}
