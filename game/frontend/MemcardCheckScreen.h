#pragma once

#include "game/frontend/MemcardScreen.h"

// Screen 1, the first of both modes: checks that a card of the right type is there.
class MemcardCheckScreen : public MemcardScreen
{
public:
    static constexpr int32_t kId = kCardCheckScreen;
    static constexpr int32_t kCardType = 2;

    explicit MemcardCheckScreen(MemcardSettings& settings);

    // Stays while waiting; checks the save folder once, then answers 18 for a card of type 2,
    // else 3.
    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;
    void setupTexts() override;

private:
    bool m_checked = false;
};
