#pragma once

#include "game/frontend/MemcardScreen.h"

// Screen 17 of a save: the card is not formatted. The right choice formats it and goes on to
// the write (12) after a 50-frame pause; the left choice ends on 15, cancel ends at once; a
// failed format or a card lost meanwhile says so and ends on select.
class MemcardFormatScreen : public MemcardScreen
{
public:
    static constexpr int32_t kId = kFormatScreen;
    static constexpr int32_t kFormatFrames = 50;
    static constexpr int32_t kFailedStep = 4;

    explicit MemcardFormatScreen(MemcardSettings& settings);

    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;
    void setupTexts() override;
    void setupFormattingTexts();
    void setupFormattedTexts();
    void setupFailedTexts();

private:
    int32_t question();
};
