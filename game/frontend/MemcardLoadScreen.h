#pragma once

#include "game/frontend/MemcardScreen.h"

// Screen 6 of a load: reads the record into its buffer, waits 30 frames, then compares the
// check word and runs the record check. A sound record goes on to 7; a missing one ends on
// 9; a read error, a size other than the record's, a wrong check word or a refused record
// end on 8.
class MemcardLoadScreen : public MemcardScreen
{
public:
    static constexpr int32_t kId = kLoadScreen;
    static constexpr int32_t kReadFrames = 30;
    static constexpr int32_t kReading = 2;
    static constexpr int32_t kFailed = 255;
    static constexpr int32_t kTrailerSize = 16;

    explicit MemcardLoadScreen(MemcardSettings& settings);

    int32_t update(const OsMemorycardInfo& status, int32_t busy) override;
    void reset() override;
    void setupTexts() override;

private:
    // Step 1: the size, then the read.
    int32_t readRecord();
    // Step 2 at the end of the pause: the check word and the record check.
    bool recordIsSound() const;
};
