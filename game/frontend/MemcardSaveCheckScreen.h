#pragma once

#include "game/frontend/MemcardScreen.h"

// Screen 10 of a save: an unformatted card asks to be formatted (17); otherwise the card is
// queried once and the save goes on to look for its record (2), or ends on 15 when the query
// fails.
class MemcardSaveCheckScreen : public MemcardScreen
{
public:
    static constexpr int32_t kId = kSaveCheckScreen;
    static constexpr int32_t kQueryFailed = 254;
    // The product's own file on the card, asked for to see that the card answers.
    static constexpr const char* kProductCode = "BXDT-70452";

    explicit MemcardSaveCheckScreen(MemcardSettings& settings);

    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;
    void setupTexts() override;
};
