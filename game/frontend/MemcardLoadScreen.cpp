/*
 * Loads a record in steps: find the file's size, read it, pause, then verify it. The shared
 * m_counter first holds the file size and then the frames left of the pause. Most failures set
 * kFailed, and a later update turns that into the load-failed screen.
 */
#include "game/frontend/MemcardLoadScreen.h"

#include "base/BcLittleEndian.h"
#include "base/BcLog.h"
#include "game/frontend/MemcardFileLayer.h"
#include "platform/OsMemorycardPs2.h"

MemcardLoadScreen::MemcardLoadScreen(MemcardSettings& settings) : MemcardScreen(kId, settings) {}

void MemcardLoadScreen::reset()
{
    setupTexts();
    m_step = 0;
}

void MemcardLoadScreen::setupTexts()
{
    setTexts(kCheckingText, kCheckingWaitText);
}

int32_t MemcardLoadScreen::update(const OsMemorycardInfo& status, int32_t busy)
{
    // Tested before the wait, so a missing card ends the load at once.
    if (hasNoCard(status))
        return kLoadFailedScreen;
    if (isWaiting(status, busy))
        return id();
    switch (m_step)
    {
    case 0:
        m_step = m_settings.files->getFileSize(saveFileName().c_str(), m_counter) ? 1 : kFailed;
        return id();
    case 1:
        return readRecord();
    case kReading:
        if (m_counter != 0)
        {
            --m_counter;
            return id();
        }
        if (recordIsSound())
        {
            m_settings.recordAccepted = true;
            return kLoadDoneScreen;
        }
        m_step = kFailed;
        return id();
    case kFailed:
        m_step = 0;
        return kLoadFailedScreen;
    default:
        return id();
    }
}

int32_t MemcardLoadScreen::readRecord()
{
    const MemcardSaveDescriptor& save = m_settings.save;
    if (m_counter == 0)
        return kNoRecordScreen;
    // A file of another length is not a record of this kind (0xFFFFFFFF among them).
    if (m_counter != save.size || !save.buffer || save.size < kTrailerSize)
    {
        logError("Memory card: %s.save holds %d bytes, not the %d of its record\n",
                 saveFileName().c_str(), static_cast<int>(m_counter), static_cast<int>(save.size));
        return kLoadFailedScreen;
    }
    // The file goes straight into the record's own buffer, before any check. A refused record has
    // therefore already overwritten it, and only recordAccepted tells whether the contents passed.
    if (!m_settings.files->loadFile(saveFileName().c_str(), save.buffer, save.size))
    {
        m_step = kFailed;
        return id();
    }
    setTexts(kLoadingText, kLoadingKeepOnText);
    m_counter = kReadFrames;
    m_step = kReading;
    return id();
}

bool MemcardLoadScreen::recordIsSound() const
{
    const MemcardSaveDescriptor& save = m_settings.save;
    const std::span<const uint8_t> record(save.buffer, static_cast<std::size_t>(save.size));
    // The check word opens the 16-byte trailer and covers what lies before it: for a 1000-byte
    // record, bytes 0 to 983, with the word at offset 984. readRecord has already refused sizes
    // below 16, so this is not negative.
    const int32_t covered = save.size - kTrailerSize;
    const uint32_t expected = m_settings.files->checksum(save.buffer, covered);
    const auto stored =
        static_cast<uint32_t>(bcReadLittleInt32(record, static_cast<std::size_t>(covered)));
    if (stored != expected)
    {
        logError("Memory card: %s.save carries a wrong check word\n", saveFileName().c_str());
        return false;
    }
    // Runs only after the check word matched, so it never sees a record with a wrong one.
    if (m_settings.recordCheck)
        if (const char* fault = m_settings.recordCheck(record))
        {
            logError("Memory card: %s.save is refused: %s\n", saveFileName().c_str(), fault);
            return false;
        }
    return true;
}
