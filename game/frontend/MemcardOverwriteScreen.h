#pragma once

#include "game/frontend/MemcardScreen.h"

// Screen 5 of a save: a record is already there; the right choice overwrites it, the left
// choice or cancel ends without writing.
class MemcardOverwriteScreen : public MemcardScreen
{
public:
    static constexpr int32_t kId = kOverwriteScreen;

    explicit MemcardOverwriteScreen(MemcardSettings& settings);

    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;
    void setupTexts() override;
};
