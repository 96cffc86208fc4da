#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "game/frontend/MenuSlide.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/ZezovMenuState.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsSprite.h"

#include <array>
#include <cstdint>

class GsBitmap;

// The party-game choice (front-end menu 3): the fifteen party modes, one at a time, each
// shown by its logo beside its description. "PartyGameUp" and "PartyGameDown" slide the logos
// one mode back or on (wrapping round), select keeps the mode shown in the party settings and
// opens the party set-up (menu 4), cancel goes back. A select during a slide keeps the mode
// from before it. The logos stand in a window of their own and are cut off at its edges.
class PartyMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(PartyMenuState, ZezovMenuState)

public:
    static constexpr float kLogoWidth = 192.0f;
    static constexpr float kLogoHeight = 190.0f;
    static constexpr float kSlideDistance = 0.75f; // clip-space units between two logos
    static constexpr float kSlideLength = 500.0f;  // ms
    // The description of the mode shown (virtual-screen box).
    static constexpr float kDescriptionBoxX = 90.0f;
    static constexpr float kDescriptionBoxY = 140.0f;
    static constexpr float kDescriptionBoxWidth = 250.0f;
    static constexpr float kDescriptionBoxHeight = 200.0f;
    // "Menu" items.
    static constexpr uint32_t kTitleItem = 30;
    static constexpr uint32_t kFirstModeDescriptionItem = 126;
    static constexpr uint32_t kBrowseItems[2] = {94, 95};
    static constexpr uint32_t kExtraLineItem = 183;

    PartyMenuState();
    ~PartyMenuState() override;

    // The mode above (`mode` - 1, 0 wraps to 14) and below (+ 1, 14 wraps to 0).
    static int32_t previousMode(int32_t mode);
    static int32_t nextMode(int32_t mode);
    // The name a mode's logo carries in the top state's logo table ("standard", "clock", ...;
    // the three standard modes share one), or "" outside 0..14.
    static const char* logoName(int32_t mode);
    // The top state's logo of a mode in a language (1..6): the bitmap of that name, or null
    // (no top state, no such mode or language, or the picture did not load).
    static GsBitmap* modeLogo(int32_t mode, int32_t language);
    // Prints `text` with the menu font in the menu's print state (white, shadowed) at x, y,
    // wrapped in a box of width x height when both are above 0; `state` holds the print state
    // for the length of the print.
    static void printMenuText(GsFontPrintState& state, float x, float y, float width, float height,
                              const char* text);

    bool sliding() const { return slidingUp || slidingDown; }

    int32_t currentMode = 0;
    // "Menu" texts 126..140, one per mode.
    std::array<BcString, PartySettings::kModeCount> modeDescriptions;
    BcPooledString upAction;
    BcPooledString downAction;
    // The logos in the current language, one per mode (the top state's bitmaps).
    std::array<GsBitmap*, PartySettings::kModeCount> logos{};
    int32_t targetMode = 0;
    GsSprite logoSprite;
    // Sized with the logo and never drawn.
    GsSprite spareSprite;
    int32_t slidingDown = 0;
    int32_t slidingUp = 0;
    MenuSlide slide = MenuSlide(0.56f, -0.05f, 0.0f, kSlideDistance, kSlideDistance, kSlideDistance,
                                kSlideLength);

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    int32_t run() override;
    // The slide and the logo, the mode's description, then the menu base's texts.
    void render() override;
    void onLeaveStart() override;
    void setupTexts() override;

private:
    MenuSlide::Pictures slidePictures();
    void drawLogo(int32_t mode, float y);

    GsFontPrintState m_printState;
};
