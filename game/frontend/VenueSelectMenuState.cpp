/*
 * Lets the player scroll through the venues and writes the choice into the top state's current
 * match. run starts a slide and updates the match in the same tick, while render moves the slide
 * on and draws the picture, the venue's lines and then the common menu texts. The slide's state
 * lives in this class's members, which slidePictures hands to MenuSlide. Pictures come from the
 * front end, so without one only the texts are drawn.
 */
#include "game/frontend/VenueSelectMenuState.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFont.h"

namespace
{

constexpr uint32_t kDescriptionItems[2] = {109, 102};
constexpr uint32_t kExtraLineItem = 183;
constexpr uint32_t kFirstLineItem = 12;
constexpr int32_t kLineCount = 3;

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

// Guards the indexing of venueNames and venueBitmaps, and keeps lineItem within the venues' own
// lines.
bool validVenue(int32_t venue)
{
    return venue >= 0 && venue < VenueSelectMenuState::kVenueCount;
}

} // namespace

VenueSelectMenuState::VenueSelectMenuState()
{
    setName("VenueSelectMenuState");
}

VenueSelectMenuState::~VenueSelectMenuState() = default;

int32_t VenueSelectMenuState::previousVenue(int32_t venue)
{
    // Anything below 1 wraps to the last venue, so a negative number also gives 2.
    return venue < 1 ? kVenueCount - 1 : venue - 1;
}

int32_t VenueSelectMenuState::nextVenue(int32_t venue)
{
    return venue > kVenueCount - 2 ? 0 : venue + 1;
}

uint32_t VenueSelectMenuState::lineItem(int32_t venue, int32_t line)
{
    return kFirstLineItem + static_cast<uint32_t>(kLineCount * venue + line);
}

void VenueSelectMenuState::setMatchVenue(int32_t index)
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !validVenue(index))
        return;
    top->currentMatch.setSecondName(top->venueNames[static_cast<std::size_t>(index)]);
    logMessage("VenueSelectMenuState: venue %d, \"%s\"", static_cast<int>(index),
               top->currentMatch.secondName().c_str());
}

GsBitmap* VenueSelectMenuState::picture(int32_t index) const
{
    FrontEndState* frontEndState = frontEnd();
    if (!frontEndState || !validVenue(index))
        return nullptr;
    return frontEndState->venueBitmaps[static_cast<std::size_t>(index)];
}

void VenueSelectMenuState::onFirstUpdate()
{
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kVenueSelectMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kVenueSelectMenu].get();
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("PlayerSelectUp");
    downAction = actions->intern("PlayerSelectDown");

    // Names the starting venue in the match, so that a select without any scrolling still has one.
    setMatchVenue(venue);
    venueSprite.setBitmap(picture(venue));
    venueSprite.size() = {kPictureWidth, kPictureHeight};
    venueSprite.setScreenRect(kPictureX, kPictureY, kPictureWidth, kPictureHeight);
    MenuSlide::stop(slidePictures());
}

void VenueSelectMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    title = table->get(kTitleItem);
    // Both items are joined into a single description, so only option 0 has one.
    descriptions.assign(1, BcString().format("%s\n%s", table->get(kDescriptionItems[0]),
                                             table->get(kDescriptionItems[1])));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t VenueSelectMenuState::run()
{
    playMenuSounds();
    OsActionMap* actions = OsActionMap::instance();
    // Keys are ignored during a slide, so each slide moves one venue. Up is tested first and wins
    // when both are held.
    if (actions->value(upAction) > 0.0f && !sliding())
    {
        slide.start(slidePictures(), false, previousVenue(venue));
        // start has just set targetVenue through slidePictures, so this must follow it. A select
        // during the slide, even in this same tick, then already plays at the new venue.
        setMatchVenue(targetVenue);
    }
    else if (actions->value(downAction) > 0.0f && !sliding())
    {
        slide.start(slidePictures(), true, nextVenue(venue));
        setMatchVenue(targetVenue);
    }

    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    FrontEndState* frontEndState = frontEnd();
    if (flags & GsFlashMenu::kSelect)
    {
        if (frontEndState)
            frontEndState->setNextMenu(FrontEndState::kStartQuickGame);
        return 1;
    }
    if (flags & GsFlashMenu::kCancel)
    {
        if (frontEndState)
            frontEndState->previousMenu();
        return 1;
    }
    return 0;
}

// Gives MenuSlide the four members it works on; nothing else in this class changes them after
// construction, so a slide starts and ends only through these.
MenuSlide::Pictures VenueSelectMenuState::slidePictures()
{
    return {venue, targetVenue, slidingToNext, slidingToPrevious};
}

void VenueSelectMenuState::drawPicture(int32_t index, float y)
{
    GsBitmap* bitmap = picture(index);
    if (!bitmap)
        return;
    // One sprite serves every picture, so the bitmap is set again right before each draw.
    venueSprite.setBitmap(bitmap);
    slide.drawAt(venueSprite, y);
}

// Follows venue and not targetVenue, so the lines belong to the outgoing venue until the slide
// updates venue. They stand at y 140, 170 and 200.
void VenueSelectMenuState::drawVenueLines()
{
    ZezovTopState* top = ZezovTopState::game();
    GsFont* font = top ? top->menuFont : nullptr;
    if (!font || !validVenue(venue))
        return;
    const StringTable* table = menuTable(frontEnd());
    GsFontPrintState* previous = beginPrint(*font, RcColour{1.0f, 1.0f, 1.0f, 1.0f});
    for (int32_t line = 0; line < kLineCount; ++line)
        font->printText(kLinesX, kLinesY + kLineStep * static_cast<float>(line), 0.0f, 0.0f,
                        kTextDepth, table->get(lineItem(venue, line)));
    font->setPrintState(previous);
}

void VenueSelectMenuState::render()
{
    // Like the texts, the picture and its lines show only while the panel takes input.
    if (!flashMenu || flashMenu->inputState() != GsFlashMenu::kAcceptingInput)
        return;
    // The slide gets its elapsed time only here, so it stands still while the panel is not taking
    // input.
    slide.render(slidePictures(), BcFrameClock::instance()->deltaMs(),
                 [this](int32_t index, float y) { drawPicture(index, y); });
    drawVenueLines();
    ZezovMenuState::render();
}

void VenueSelectMenuState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    if (!flashMenu)
        return;
    // After the base class has called close(), so that this frame is the one the closing goes on
    // from.
    if (const GsFlashLabel* close = flashMenu->findLabel("close"))
        flashMenu->setFrame(close->time);
}
