#pragma once

#include "base/BcPooledString.h"
#include "game/frontend/MenuSlide.h"
#include "game/frontend/ZezovMenuState.h"
#include "scene/GsSprite.h"

#include <cstdint>

class GsBitmap;

// The quick game's venue: the three venues' pictures scroll up and down in a frame beside
// three lines about the venue shown. "PlayerSelectUp" and "PlayerSelectDown" scroll one
// venue per slide, wrapping round both ways, and the current match takes the new venue's
// level name at once; select starts the quick game, cancel goes back.
class VenueSelectMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(VenueSelectMenuState, ZezovMenuState)

public:
    static constexpr int32_t kVenueCount = 3;
    static constexpr float kSlideDuration = 500.0f; // ms
    // The incoming picture's distance from the outgoing one.
    static constexpr float kSlideDistance = 0.75f;
    // The outgoing picture's travel: up to the next venue, down to the previous one.
    static constexpr float kNextTravel = 0.79f;
    static constexpr float kPreviousTravel = 0.78f;
    // The rectangle the picture is confined to (virtual-screen units, its y up from the
    // bottom of the screen): the picture's rows at rest, 157 to 347 from the top.
    static constexpr float kPictureX = 405.0f;
    static constexpr float kPictureY = 133.0f;
    static constexpr float kPictureWidth = 192.0f;
    static constexpr float kPictureHeight = 190.0f;
    // The venue's three lines: x, the first y and the step.
    static constexpr float kLinesX = 90.0f;
    static constexpr float kLinesY = 140.0f;
    static constexpr float kLineStep = 30.0f;
    static constexpr uint32_t kTitleItem = 36;

    VenueSelectMenuState();
    ~VenueSelectMenuState() override;

    // The venue above (`venue` - 1, 0 wraps to 2) and below (+ 1, 2 wraps to 0).
    static int32_t previousVenue(int32_t venue);
    static int32_t nextVenue(int32_t venue);
    // The "Menu" item of line `line` (0-2) about `venue` (0-2): 12 + 3 x venue + line.
    static uint32_t lineItem(int32_t venue, int32_t line);

    bool sliding() const { return slidingToNext || slidingToPrevious; }

    // The venue shown and chosen, 0-2.
    int32_t venue = 0;
    // The venue a slide is moving to.
    int32_t targetVenue = 0;
    GsSprite venueSprite;
    int32_t slidingToNext = 0;
    int32_t slidingToPrevious = 0;
    MenuSlide slide = MenuSlide(0.58f, -0.05f, 0.0f, kNextTravel, kPreviousTravel, kSlideDistance,
                                kSlideDuration);
    BcPooledString upAction;
    BcPooledString downAction;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    int32_t run() override;
    void onLeaveStart() override;
    void render() override;
    void setupTexts() override;

private:
    // Gives the current match the level name of `index`.
    static void setMatchVenue(int32_t index);
    // The front end's picture of a venue, or null.
    GsBitmap* picture(int32_t index) const;
    // Draws the picture of `index` at the picture's x and height y (clip space).
    void drawPicture(int32_t index, float y);
    MenuSlide::Pictures slidePictures();
    // The three lines about the venue shown.
    void drawVenueLines();
};
