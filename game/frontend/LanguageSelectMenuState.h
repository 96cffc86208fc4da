#pragma once

#include "base/BcPooledString.h"
#include "game/frontend/MenuSlide.h"
#include "game/frontend/ZezovMenuState.h"
#include "scene/GsSprite.h"

#include <array>
#include <cstdint>

class GsBitmap;
class GsFlashMovie;

// The first screen of a run: the six languages on a flag that scrolls up and down beside the
// "language_map" movie, which plays the highlighted language's clip. "menuup" and "menudown"
// scroll one language per slide (wrapping round); select switches every string table to the
// language shown, appends the roster's text columns in it and opens the main menu with an
// empty history. Cancel does nothing. The screen prints no menu text.
class LanguageSelectMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(LanguageSelectMenuState, ZezovMenuState)

public:
    static constexpr int32_t kLanguageCount = 6;
    static constexpr float kSlideDuration = 500.0f; // ms
    static constexpr float kSlideDistance = 0.75f;
    // The rectangle the flag is confined to (virtual-screen units, its y up from the bottom
    // of the screen): the flag's place at rest, rows 162 to 342 from the top.
    static constexpr float kFlagX = 70.0f;
    static constexpr float kFlagY = 138.0f;
    static constexpr float kFlagSize = 180.0f;

    // Starts on the language of the user's locale.
    LanguageSelectMenuState();
    ~LanguageSelectMenuState() override;

    // The language (1 English, 2 French, 3 Italian, 4 German, 5 Spanish, 6 Dutch) of a
    // system language id: 1033 and unknown ids give English, else the primary language
    // (the low byte) decides.
    static int32_t languageForSystemId(uint32_t languageId);
    // The language above (`current` - 1, 1 wraps to 6) and below (+ 1, 6 wraps to 1).
    static int32_t previousLanguage(int32_t current);
    static int32_t nextLanguage(int32_t current);
    // The "language_map" labels of a language (play from, loop).
    static const char* mapLabel(int32_t language);
    static const char* mapLoopLabel(int32_t language);

    bool sliding() const { return slidingUp || slidingDown; }

    int32_t currentLanguage = 1;
    int32_t targetLanguage = 1;
    // Index = language 1..6; index 0 holds none. They belong to this menu's resource level.
    std::array<GsBitmap*, kLanguageCount + 1> flagBitmaps{};
    GsSprite flagSprite;
    int32_t slidingUp = 0;
    int32_t slidingDown = 0;
    MenuSlide slide = MenuSlide(-0.5f, -0.05f, 0.0f, kSlideDistance, kSlideDistance, kSlideDistance,
                                kSlideDuration);
    BcPooledString upAction;
    BcPooledString downAction;
    int32_t finished = 0;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    int32_t run() override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
    void render() override;
    void setupTexts() override;

private:
    GsFlashMovie* languageMap() const;
    // Draws the flag of `language` at the flag's x and height y (clip space).
    void drawFlag(int32_t language, float y);
    MenuSlide::Pictures slidePictures();

    bool m_levelPushed = false;
};
