#pragma once

#include "game/frontend/MemcardScreen.h"

// Screen 13 of a save: stamps the check word into the record's trailer and writes the whole
// record; done goes on to 14, a failed write or a lost card ends on 15.
class MemcardWriteScreen : public MemcardScreen
{
public:
    static constexpr int32_t kId = kWriteScreen;
    static constexpr int32_t kTrailerSize = 16;

    explicit MemcardWriteScreen(MemcardSettings& settings);

    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;
    void setupTexts() override;

private:
    bool write();
};
