#pragma once

#include "base/BcPooledString.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/MenuSlide.h"
#include "game/frontend/ZezovMenuState.h"
#include "scene/GsSprite.h"

#include <cstdint>

class PlayerProfile;
class ZezovTopState;

// Who plays a quick game (menu id 14): a roster character for player 1, then for player 2,
// each shown by its portrait (sliding in from above or below) and five lines of biography.
// Up and down move through roster indices 1 to 10 (wrapping round; index 0 is never
// offered), and each move copies the character into the slot's profile at once. Left or
// right flips the slot's control option. Select on player 1 closes and reopens the panel
// for player 2; select on player 2 sets the computer's accuracy from the roster index and
// moves on to the venue select (id 16). Cancel on player 2 starts again at player 1.
//
// With two human players the game pad is held back while player 2 chooses (only keyboard and
// mouse reach the menu), and a press-start box comes up whenever the second pad is missing.
class PlayerSelectMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(PlayerSelectMenuState, ZezovMenuState)

public:
    enum Stage : int32_t
    {
        kClosePanel = 0,
        kWaitClosed = 1,
        kReopen = 2,
        kChoosing = 3,
    };
    static constexpr int32_t kNextMenu = FrontEndState::kVenueSelectMenu;
    static constexpr uint32_t kTitleItem = 32;
    static constexpr float kSlideDuration = 500.0f; // ms
    static constexpr float kSlideDistance = 0.75f;
    static constexpr float kPortraitSize = 165.0f;
    // The rectangle the portrait is confined to (virtual-screen units, its y up from the
    // bottom of the screen): rows 200 to 355 from the top, which show the portrait at rest
    // (rows 200.7 to 365.7) from its top row down to its last ten.
    static constexpr float kPortraitX = 430.0f;
    static constexpr float kPortraitY = 125.0f;
    static constexpr float kPortraitWidth = 160.0f;
    static constexpr float kPortraitHeight = 155.0f;

    // Copies roster entry `index` into a profile: the name (also as the model name) and the
    // five text columns. The option words stay.
    static void copyRosterEntry(const ZezovTopState& top, int32_t index, PlayerProfile& profile);
    // The roster index above (`current` - 1; 1 wraps to `last`) and below (+ 1; `last` wraps
    // to 1).
    static int32_t previousIndex(int32_t current, int32_t last);
    static int32_t nextIndex(int32_t current, int32_t last);

    PlayerSelectMenuState();
    ~PlayerSelectMenuState() override;

    int32_t slot = 0;     // 0 player 1, 1 player 2
    int32_t selected = 1; // roster index shown
    int32_t target = 1;   // roster index being scrolled to
    BcPooledString upAction;
    BcPooledString downAction;
    BcPooledString leftAction;
    BcPooledString rightAction;
    GsSprite portraitSprite;
    int32_t slidingToNext = 0;
    int32_t slidingToPrevious = 0;
    MenuSlide slide = MenuSlide(0.63f, -0.18f, 0.0f, kSlideDistance, kSlideDistance, kSlideDistance,
                                kSlideDuration);
    int32_t stage = kChoosing;

    bool sliding() const { return slidingToNext || slidingToPrevious; }
    // The last roster index offered.
    int32_t lastIndex() const;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    void setupTexts() override;
    int32_t run() override;
    void onLeaveStart() override;
    // The portrait, the biography and the control option, then the menu texts; only while
    // choosing.
    void render() override;

private:
    // The profile of the slot being chosen.
    PlayerProfile* slotProfile() const;
    int32_t choose();
    MenuSlide::Pictures slidePictures();
    void drawPortrait(int32_t index, float y);
    void renderBiography();
};
