/*
 * Gathers two answers on separate frames, room and then record size, and picks the next screen on
 * a third; busy frames in between leave m_step alone.
 */
#include "game/frontend/MemcardSaveLookupScreen.h"

#include "game/frontend/MemcardFileLayer.h"
#include "platform/OsMemorycardPs2.h"

MemcardSaveLookupScreen::MemcardSaveLookupScreen(MemcardSettings& settings)
    : MemcardScreen(kId, settings)
{
}

void MemcardSaveLookupScreen::reset()
{
    m_step = 0;
}

int32_t MemcardSaveLookupScreen::update(const OsMemorycardInfo& status, int32_t busy)
{
    if (isWaiting(status, busy))
        return id();
    switch (m_step)
    {
    case 0:
        m_spaceAnswer = m_settings.files->sync(kSyncCommand);
        m_step = 1;
        return id();
    case 1:
    {
        int32_t size = 0;
        if (!m_settings.files->getFileSize(saveFileName().c_str(), size))
            return kSaveFailedScreen;
        m_counter = size;
        m_step = 2;
        return id();
    }
    default:
        // Tested before room, so a record of size 512 leads to the question even when
        // m_spaceAnswer is not 1.
        if (m_counter != 0)
            return kOverwriteScreen;
        return m_spaceAnswer == 1 ? 12 : 4;
    }
}
