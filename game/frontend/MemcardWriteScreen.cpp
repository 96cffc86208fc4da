/*
 * Writes the record once and then waits: the first ready update stamps and saves it, and the next
 * one that is not busy answers kSaveDoneScreen.
 */
#include "game/frontend/MemcardWriteScreen.h"

#include "base/BcLittleEndian.h"
#include "game/frontend/MemcardFileLayer.h"
#include "platform/OsMemorycardPs2.h"

MemcardWriteScreen::MemcardWriteScreen(MemcardSettings& settings) : MemcardScreen(kId, settings) {}

void MemcardWriteScreen::reset()
{
    setupTexts();
    m_step = 0;
}

void MemcardWriteScreen::setupTexts()
{
    setTexts(kSavingText, kSavingKeepOnText);
}

int32_t MemcardWriteScreen::update(const OsMemorycardInfo& status, int32_t busy)
{
    if (hasNoCard(status))
        return kSaveFailedScreen;
    if (isWaiting(status, busy))
        return id();
    if (m_step == 0)
    {
        m_step = 1;
        return write() ? id() : 15;
    }
    return kSaveDoneScreen;
}

bool MemcardWriteScreen::write()
{
    const MemcardSaveDescriptor& save = m_settings.save;
    // Keeps covered from going negative; a size of exactly 16 passes with 0 covered bytes.
    if (!save.buffer || save.size < kTrailerSize)
        return false;
    const int32_t covered = save.size - kTrailerSize;
    // Computed over the bytes ahead of the trailer, so storing the word does not change what it
    // covers: with a size of 1040 it covers 1024 and goes in at offset 1024.
    const uint32_t word = m_settings.files->checksum(save.buffer, covered);
    bcWriteLittleInt32(std::span<uint8_t>(save.buffer, static_cast<std::size_t>(save.size)),
                       static_cast<std::size_t>(covered), static_cast<int32_t>(word));
    return m_settings.files->saveFile(saveFileName().c_str(), save.buffer, save.size) != 0;
}
