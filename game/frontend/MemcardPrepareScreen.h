#pragma once

#include "game/frontend/MemcardScreen.h"

// Screen 12 of a save: one frame before the write; a card lost meanwhile ends on 15.
class MemcardPrepareScreen : public MemcardScreen
{
public:
    static constexpr int32_t kId = kPrepareScreen;

    explicit MemcardPrepareScreen(MemcardSettings& settings);

    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;
    void setupTexts() override;
};
