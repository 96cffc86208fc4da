/*
 * Lets player 1 and then player 2 pick a professional from the roster, with a sliding portrait, a
 * biography and a throwing style. slot says whose turn it is and decides which profile slotProfile
 * returns, so it has to be set before that call. run is a small state machine: choose handles
 * input, and between the two turns the panel is closed and opened again. The chosen roster entry
 * is copied into the profile as soon as a slide starts, and renderBiography reads it from there.
 */
#include "game/frontend/PlayerSelectMenuState.h"

#include "base/BcFrameClock.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StartWaitState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/QuickMatch.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFont.h"

namespace
{

constexpr int32_t kPadDevice = 2;
constexpr int32_t kSecondPlayerDevice = 6;
constexpr int32_t kSecondPad = 1;
constexpr uint32_t kDescriptionItems[2] = {193, 102};
constexpr uint32_t kExtraLineItem = 183;
constexpr uint32_t kPromptItems[2] = {51, 52};
constexpr uint32_t kControlOnItem = 190;
constexpr uint32_t kControlOffItem = 191;
// The control option's label, centred on this point: above the portrait's window (rows 200
// to 355), which the portrait fills to its bottom row.
constexpr float kControlX = 515.0f;
constexpr float kControlY = 176.0f;

// The biography: roster columns 2 to 6 of the slot's profile, the later four after their
// "Menu" headings.
struct BiographyLine
{
    uint32_t heading; // 0: none
    float y;
    float width;
};
constexpr float kBiographyX = 90.0f;
constexpr float kBiographyHeight = 45.0f;
constexpr BiographyLine kBiography[5] = {
    {0, 130.0f, 260.0f},   {21, 155.0f, 265.0f}, {22, 180.0f, 265.0f},
    {23, 230.0f, 265.0f},  {24, 280.0f, 265.0f},
};

// Gives back a reference, either into the roster or to one shared empty string, so callers need no
// check for a bad index or for columns of unequal length. `list` itself is not checked and has to
// be a valid column.
const BcString& rosterText(const ZezovTopState& top, std::size_t list, int32_t index)
{
    static const BcString empty;
    const std::vector<BcString>& texts = top.playerRoster[list];
    return index >= 0 && static_cast<std::size_t>(index) < texts.size()
               ? texts[static_cast<std::size_t>(index)]
               : empty;
}

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

void jumpTo(GsFlashMovie& movie, const char* label)
{
    if (const GsFlashLabel* found = movie.findLabel(label))
        movie.setFrame(found->time);
}

void enableDevices(int32_t pad, int32_t secondPlayer)
{
    OsInputManager* input = OsInputManager::instance();
    input->setDeviceEnabled(kPadDevice, pad);
    input->setDeviceEnabled(kSecondPlayerDevice, secondPlayer);
}

} // namespace

// Column 0 serves as both the name and the model name. An index outside the roster overwrites the
// fields with empty texts instead of keeping the old ones.
void PlayerSelectMenuState::copyRosterEntry(const ZezovTopState& top, int32_t index,
                                            PlayerProfile& profile)
{
    const BcString& name = rosterText(top, 0, index);
    profile.setName(name);
    profile.setModelName(name);
    profile.setSecondName(rosterText(top, 1, index));
    profile.setThirdName(rosterText(top, 2, index));
    profile.setExtraString(0, rosterText(top, 3, index));
    profile.setExtraString(1, rosterText(top, 4, index));
    profile.setExtraString(2, rosterText(top, 5, index));
}

// Indices run from 1 to `last`; entry 0 is never a result while `last` is at least 1. With `last`
// 5, going back from 3 gives 2 and from 1 wraps to 5.
int32_t PlayerSelectMenuState::previousIndex(int32_t current, int32_t last)
{
    return current < 2 ? last : current - 1;
}

// With `last` 5, going on from 4 gives 5 and from 5 wraps to 1, passing over entry 0.
int32_t PlayerSelectMenuState::nextIndex(int32_t current, int32_t last)
{
    return current >= last ? 1 : current + 1;
}

PlayerSelectMenuState::PlayerSelectMenuState()
{
    setName("PlayerSelectMenuState");
}

PlayerSelectMenuState::~PlayerSelectMenuState() = default;

int32_t PlayerSelectMenuState::lastIndex() const
{
    ZezovTopState* top = ZezovTopState::game();
    // Six names give 5, the highest index, since entry 0 is not offered.
    const auto size = top ? static_cast<int32_t>(top->playerRoster[0].size()) : 0;
    // A roster of one name or none still offers index 1.
    return size > 2 ? size - 1 : 1;
}

PlayerProfile* PlayerSelectMenuState::slotProfile() const
{
    ZezovTopState* top = ZezovTopState::game();
    // Two profiles are used: slot 0 reads the first, and any other slot the second.
    return top ? top->profiles[slot == 0 ? 0 : 1].get() : nullptr;
}

void PlayerSelectMenuState::onFirstUpdate()
{
    ZezovTopState* top = ZezovTopState::game();
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kPlayerSelectMenu);
    else if (top)
        flashMenu = top->flashMenus[ZezovTopState::kPlayerSelectMenu].get();
    // Comes before slotProfile, which would otherwise return player 2's profile if slot was still
    // 1.
    slot = 0;
    if (PlayerProfile* profile = slotProfile())
    {
        // Dereferencing top needs no check of its own: slotProfile returns null when there is no
        // top state.
        copyRosterEntry(*top, selected, *profile);
        profile->setOptionWord2(0);
    }
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("PlayerSelectUp");
    downAction = actions->intern("PlayerSelectDown");
    leftAction = actions->intern("PlayerSelectLeft");
    rightAction = actions->intern("PlayerSelectRight");

    portraitSprite.size() = {kPortraitSize, kPortraitSize};
    portraitSprite.setScreenRect(kPortraitX, kPortraitY, kPortraitWidth, kPortraitHeight);
    MenuSlide::stop(slidePictures());
    stage = kChoosing;
    enableDevices(1, 0);
}

void PlayerSelectMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    // The number is part of the title: setupTexts writes 1, and choose replaces it with 2 when the
    // turn passes on.
    title.format("%s 1", table->get(kTitleItem));
    descriptions.assign(1, BcString().format("%s %s", table->get(kDescriptionItems[0]),
                                             table->get(kDescriptionItems[1])));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t PlayerSelectMenuState::run()
{
    playMenuSounds();
    // One stage is handled per call: kClosePanel, kWaitClosed, kReopen, then back to kChoosing.
    // The stages in between return 0 without reaching choose, so a select made there cannot count
    // for player 2.
    switch (stage)
    {
    case kClosePanel:
        if (flashMenu)
        {
            flashMenu->close();
            jumpTo(*flashMenu, "close");
        }
        stage = kWaitClosed;
        return 0;
    // Repeats until the panel reports itself closed; restarting it earlier would cut its closing
    // short.
    case kWaitClosed:
        if (flashMenuClosed())
            stage = kReopen;
        return 0;
    case kReopen:
        if (flashMenu)
            flashMenu->restart();
        stage = kChoosing;
        return 0;
    default:
        return choose();
    }
}

int32_t PlayerSelectMenuState::choose()
{
    ZezovTopState* top = ZezovTopState::game();
    OsInputManager* input = OsInputManager::instance();
    const bool twoHumans = top && top->humanPlayers == 2;
    // Checked on each call and before any input is read, so a second pad pulled out during the
    // choice brings up the prompt as well. Returning 0 leaves the selection as it was.
    if (twoHumans && !input->isControllerPresent(kSecondPad))
    {
        const StringTable* game = StringTableManager::instance()->findOrLoad("ZezovGame");
        BcString prompt;
        prompt.format("%s\n%s\n", game->get(kPromptItems[0]), game->get(kPromptItems[1]));
        changeState(new StartWaitState(prompt.c_str()), 0);
        return 0;
    }
    // Player 2 of two humans chooses with keyboard and mouse only.
    if (slot == 1 && twoHumans)
        enableDevices(0, 1);
    else
        enableDevices(1, 0);

    OsActionMap* actions = OsActionMap::instance();
    PlayerProfile* profile = slotProfile();
    // There are two styles, so left and right both do the same: 0 becomes 1, and anything else
    // becomes 0.
    if ((actions->value(leftAction) > 0.0f || actions->isPressed(rightAction)) && profile)
        profile->setOptionWord2(profile->optionWord2() == 0 ? 1 : 0);
    // The new entry is copied from target, so the copy has to follow slide.start, which is given
    // the new index. The biography therefore changes at the start of the slide, ahead of the
    // portrait. Up is tested first and wins over down.
    if (actions->value(upAction) > 0.0f && !sliding())
    {
        slide.start(slidePictures(), false, previousIndex(selected, lastIndex()));
        if (profile)
            copyRosterEntry(*top, target, *profile);
    }
    else if (actions->value(downAction) > 0.0f && !sliding())
    {
        slide.start(slidePictures(), true, nextIndex(selected, lastIndex()));
        if (profile)
            copyRosterEntry(*top, target, *profile);
    }

    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    FrontEndState* frontEndState = frontEnd();
    if (flags & GsFlashMenu::kSelect)
    {
        if (slot == 0)
        {
            title.format("%s 2", menuTable(frontEndState)->get(kTitleItem));
            showExtraLine = 1;
            slot = 1;
            // Player 2 starts on the first professional, or on the next one when player 1
            // took him: confirming both selects at once never pits him against himself.
            const int32_t taken = target;
            // target is what player 1's profile was filled from when a slide began, so it is right
            // even if he confirms during one. If he took 1 and the last index is 5, player 2
            // starts on 2; if he took 4, player 2 starts on 1.
            selected = taken == 1 ? nextIndex(1, lastIndex()) : 1;
            target = selected;
            // Ends a slide player 1 may have left running, so it does not carry on into player 2's
            // turn.
            MenuSlide::stop(slidePictures());
            if (PlayerProfile* second = slotProfile())
            {
                copyRosterEntry(*top, selected, *second);
                second->setOptionWord2(0);
            }
            // Returning 0 keeps this state running: the panel closes and opens again for player 2
            // before choose is called once more.
            stage = kClosePanel;
            return 0;
        }
        // Reached only on player 2's select, so `selected` is the opponent's roster index here.
        if (top)
            top->currentMatch.setCurrentAccuracy(QuickMatch::opponentAccuracy(selected));
        if (frontEndState)
            frontEndState->setNextMenu(kNextMenu);
        return 1;
    }
    if (flags & GsFlashMenu::kCancel)
    {
        // On player 2 no id is named: the front end opens the player select again.
        if (slot == 0 && frontEndState)
            frontEndState->previousMenu();
        return 1;
    }
    return 0;
}

void PlayerSelectMenuState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    if (flashMenu)
        jumpTo(*flashMenu, "close");
    // Player 2's turn may have switched the pad off, so it is given back to the menus that follow.
    enableDevices(1, 0);
}

MenuSlide::Pictures PlayerSelectMenuState::slidePictures()
{
    return {selected, target, slidingToNext, slidingToPrevious};
}

void PlayerSelectMenuState::drawPortrait(int32_t index, float y)
{
    ZezovTopState* top = ZezovTopState::game();
    // portraits can be shorter than the roster; an index beyond its end draws nothing.
    if (!top || index < 0 || static_cast<std::size_t>(index) >= top->portraits.size())
        return;
    portraitSprite.setBitmap(top->portraits[static_cast<std::size_t>(index)]);
    slide.drawAt(portraitSprite, y);
}

void PlayerSelectMenuState::renderBiography()
{
    ZezovTopState* top = ZezovTopState::game();
    PlayerProfile* profile = slotProfile();
    if (!top || !top->menuFont || !profile)
        return;
    GsFont& font = *top->menuFont;
    const StringTable* table = menuTable(frontEnd());
    // Has to stay in step with kBiography: entry i here is printed at the place and under the
    // heading of line i there.
    const BcString* columns[5] = {&profile->secondName(), &profile->thirdName(),
                                  &profile->extraString(0), &profile->extraString(1),
                                  &profile->extraString(2)};
    // beginPrint hands back the state the font had before. It is set again after the block, before
    // the control label asks for a centred one.
    GsFontPrintState* previous = beginPrint(font, {1.0f, 1.0f, 1.0f, 1.0f});
    for (std::size_t i = 0; i < std::size(kBiography); ++i)
    {
        const BiographyLine& line = kBiography[i];
        if (line.heading == 0)
            font.printInBox(kBiographyX, line.y, line.width, kBiographyHeight, kTextDepth, "%s",
                            columns[i]->c_str());
        else
            font.printInBox(kBiographyX, line.y, line.width, kBiographyHeight, kTextDepth,
                            "%s: %s", table->get(line.heading), columns[i]->c_str());
    }
    font.setPrintState(previous);

    previous = beginPrint(font, {1.0f, 1.0f, 1.0f, 1.0f},
                          GsFontPrintState::kCentre | GsFontPrintState::kMiddle);
    // Width and height are 0, so there is no box to wrap in and the label is centred on the point
    // itself.
    font.printText(kControlX, kControlY, 0.0f, 0.0f, kTextDepth,
                   table->get(profile->optionWord2() == 1 ? kControlOnItem : kControlOffItem));
    font.setPrintState(previous);
}

void PlayerSelectMenuState::render()
{
    // Draws nothing while the panel closes, opens again or is not yet taking input, so portrait
    // and texts do not hang in front of a moving panel. The slide gets no frame time on those
    // frames either.
    if (stage != kChoosing || !flashMenu || flashMenu->inputState() != GsFlashMenu::kAcceptingInput)
        return;
    slide.render(slidePictures(), BcFrameClock::instance()->deltaMs(),
                 [this](int32_t index, float y) { drawPortrait(index, y); });
    renderBiography();
    ZezovMenuState::render();
}
