#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"
#include "base/BcString.h"
#include "scene/GsFontPrintState.h"

#include <cstdint>
#include <vector>

class FrontEndState;
class GsFlashMenu;
class GsFont;

// The base of every menu screen: a state that drives one of the top state's flash menus and
// prints a title, the option labels and the highlighted option's description over it with
// the menu font. Concrete menus fill the texts in setupTexts() and do their per-tick work in
// run(), which starts with playMenuSounds() and the flash menu's update.
//
// Texts are printed only while the flash menu takes input: nothing while it opens or closes.
// Printing makes the menu's own print state current on the font and puts the font's previous
// state back afterwards, so that the fonts never keep a state of a screen that is gone.
// Main thread only.
class ZezovMenuState : public BcState
{
    BC_DECLARE_CLASS(ZezovMenuState, BcState)

public:
    // The label positions cover at most this many labels; a longer list draws its first
    // seven.
    static constexpr int kMaxLabels = 7;
    static constexpr float kTextDepth = 0.1f;
    static constexpr float kTitleX = 50.0f;
    static constexpr float kTitleY = 50.0f;
    static constexpr float kDescriptionX = 50.0f;
    static constexpr float kDescriptionY = 375.0f;
    // The description wraps 50 short of the screen's right edge, as it starts 50 from the left:
    // a wider box would let a line run past the screen.
    static constexpr float kDescriptionWidth = 540.0f;
    static constexpr float kDescriptionHeight = 75.0f;
    static constexpr float kExtraLineStep = 45.0f;

    // Where label `index` (0-based) of a list of `count` labels stands (virtual-screen units,
    // top left of the text). count is 1..7 and index below count.
    struct LabelPosition
    {
        float x;
        float y;
    };
    static LabelPosition labelPosition(int count, int index);
    // Where this menu prints label `index` of a list of `count`: the arc of labelPosition. A
    // menu whose options each stand beside a control of their own prints them by the controls.
    virtual LabelPosition itemLabelPosition(int count, int index) const
    {
        return labelPosition(count, index);
    }

    ZezovMenuState();
    ~ZezovMenuState() override;

    // Plays "menu_toggle" for each of down, up, left and right, "menu_select" for select and
    // "menu_cancel" for cancel whose action is above 0 this tick, each from "Other.audio";
    // returns 0.
    int32_t playMenuSounds();
    // The title at (50, 50).
    void drawTitle();
    // itemTexts in white, then dimItemTexts in grey at the same positions.
    void drawItems();
    // The current option's description in the 540 x 75 box at (50, 375 + descriptionOffset),
    // then extraLine 45 lower when showExtraLine is 1.
    void drawDescription();

    // The front end this menu runs under, or null when its parent is another state.
    FrontEndState* frontEnd() const;

    // Added to the y of the description box.
    float descriptionOffset = 0.0f;
    BcString title;
    std::vector<BcString> itemTexts;    // printed in white
    std::vector<BcString> dimItemTexts; // printed in grey at the same positions
    std::vector<BcString> descriptions; // one per option
    BcString extraLine;
    uint8_t showExtraLine = 0;
    // The panel this menu drives; it belongs to the top state.
    GsFlashMenu* flashMenu = nullptr;
    // The six navigation actions; empty until the menu starts running.
    BcPooledString actionDown;
    BcPooledString actionUp;
    BcPooledString actionLeft;
    BcPooledString actionRight;
    BcPooledString actionSelect;
    BcPooledString actionCancel;

protected:
    // Fills the title and the text lists; called once when the menu starts running.
    virtual void setupTexts() {}

    // Looks the actions up, fills the texts and restarts the flash menu at option 0. A menu
    // that overrides it calls it at its end.
    void onFirstRunningUpdate() override;
    // Closes the flash menu.
    void onLeaveStart() override;
    // Waits for the flash menu's closing: 1 once it has played out.
    int32_t leaveStep() override { return flashMenuClosed(); }
    // Steps a closing flash menu on, so that it reports itself closed once its closing has
    // played out; 1 then (or without a flash menu), else 0. Every menu's leaveStep waits on it.
    int32_t flashMenuClosed();
    // The title, the labels and the description, while the flash menu takes input.
    void render() override;

    // Makes the menu's print state (the top state's, shadow kind 1, alignment `flags`, in
    // `colour`) current on `font`; returns the state it replaced, which the caller puts back
    // with font.setPrintState once done.
    GsFontPrintState* beginPrint(GsFont& font, const RcColour& colour,
                                 int32_t flags = GsFontPrintState::kLeft | GsFontPrintState::kTop);

private:
    // Prints the labels of one list in one colour.
    void drawLabels(GsFont& font, const std::vector<BcString>& labels, const RcColour& colour);

    GsFontPrintState m_printState;
};

// A clamped linear ramp: `from` at or before `start`, `to` once more than `duration` has
// passed, linear between.
float menuTimeRamp(float now, float start, float duration, const float& from, const float& to);
