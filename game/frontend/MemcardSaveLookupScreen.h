#pragma once

#include "game/frontend/MemcardScreen.h"

// Screen 2 of a save: looks for a record already on the card.
class MemcardSaveLookupScreen : public MemcardScreen
{
public:
    static constexpr int32_t kId = kSaveLookupScreen;
    static constexpr int32_t kSyncCommand = 130;

    explicit MemcardSaveLookupScreen(MemcardSettings& settings);

    // Asks for room, then the save's size: an existing record asks before overwriting (5),
    // room goes on to the write (12), no room ends on 4; a failed size query on 15.
    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;

private:
    int32_t m_spaceAnswer = 0;
};
