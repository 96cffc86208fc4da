#pragma once

#include "game/frontend/MemcardScreen.h"

// A screen that only tells the player something (no card, save cannot go on, load done,
// load failed, no save record, save done, save failed) and ends the dialogue on select.
class MemcardMessageScreen : public MemcardScreen
{
public:
    // Up to three "Memcard" items; `hidesChoices` screens hide the choices on entry.
    MemcardMessageScreen(MemcardSettings& settings, int32_t id, int32_t first, int32_t second,
                         int32_t third, bool hidesChoices);

    // Ends the dialogue (0) on select, else stays.
    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;
    void setupTexts() override;

private:
    int32_t m_items[3];
    bool m_hidesChoices;
};
