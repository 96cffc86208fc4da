/*
 * Lets the player browse the party modes as sliding logos and stores the one shown in
 * PartySettings. onFirstUpdate fetches the actions, the flash menu and the logo bitmaps that run
 * and render work with. run starts a slide but does not move it: render passes the frame time on,
 * so the two meet in the shared slide fields. On select or cancel the front end, if there is one,
 * is told where to go before run returns 1.
 */
#include "game/frontend/PartyMenuState.h"

#include "base/BcFrameClock.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFont.h"

namespace
{

// The logo of each mode by the name its file carries.
constexpr const char* kLogoNames[PartySettings::kModeCount] = {
    "standard",  "standard",        "standard",   "clock",      "clock_rev",
    "clock_dat", "black_and_white", "cricket_us", "cricket_uk", "fives",
    "21",        "killer",          "knockout",   "oddmanin",   "shanghai",
};

// The top state's game index of a logo name, found through the file names of its table:
// the table is in an order of its own, not in mode order.
int logoIndex(const char* name)
{
    // The whole path is compared, so kLogoNames has to match the table's spelling exactly: "clock"
    // looks for Resources/PartyGames/Logos/logo_clock.shader. Only row 0 is searched, and modeLogo
    // uses the index found there for whichever language it was asked for.
    const BcString wanted = BcString().format("Resources/PartyGames/Logos/logo_%s.shader", name);
    for (int game = 0; game < ZezovTopState::kPartyLogoCount; ++game)
        if (ZezovTopState::partyLogoName(0, game) == wanted)
            return game;
    return -1;
}

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

void jumpTo(GsFlashMovie& movie, const char* label)
{
    // A label the movie does not have leaves it on its present frame.
    if (const GsFlashLabel* found = movie.findLabel(label))
        movie.setFrame(found->time);
}

} // namespace

PartyMenuState::PartyMenuState()
{
    setName("PartyMenuState");
}

PartyMenuState::~PartyMenuState() = default;

int32_t PartyMenuState::previousMode(int32_t mode)
{
    return mode < 1 ? PartySettings::kModeCount - 1 : mode - 1;
}

int32_t PartyMenuState::nextMode(int32_t mode)
{
    return mode >= PartySettings::kModeCount - 1 ? 0 : mode + 1;
}

const char* PartyMenuState::logoName(int32_t mode)
{
    return mode >= 0 && mode < PartySettings::kModeCount ? kLogoNames[mode] : "";
}

GsBitmap* PartyMenuState::modeLogo(int32_t mode, int32_t language)
{
    ZezovTopState* top = ZezovTopState::game();
    // Languages count from 1 and the rows of partyLogos from 0, so language 1 reads row 0.
    // Language 0 has to be refused here or the row would be -1.
    if (!top || mode < 0 || mode >= PartySettings::kModeCount || language < 1 ||
        language > ZezovTopState::kLogoLanguageCount)
        return nullptr;
    const int game = logoIndex(kLogoNames[mode]);
    return game >= 0 ? top->partyLogos[language - 1][game] : nullptr;
}

void PartyMenuState::printMenuText(GsFontPrintState& state, float x, float y, float width,
                                   float height, const char* text)
{
    ZezovTopState* top = ZezovTopState::game();
    GsFont* font = top ? top->menuFont : nullptr;
    if (!font)
        return;
    // The menu's state is copied first and then changed, which keeps these settings out of
    // top->menuPrintState. The font is given a pointer to `state`, so `state` has to live until
    // the previous one is set back at the end.
    state = top->menuPrintState;
    state.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    state.setShadow(1);
    state.clipEnabled = 0;
    state.setColour({1.0f, 1.0f, 1.0f, 1.0f});
    GsFontPrintState* previous = &font->printState();
    font->setPrintState(&state);
    font->printText(x, y, width, height, kTextDepth, text);
    font->setPrintState(previous);
}

void PartyMenuState::onFirstUpdate()
{
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("PartyGameUp");
    downAction = actions->intern("PartyGameDown");
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kPartyMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kVenueSelectMenu].get();

    const int32_t language = StringTableManager::instance()->language();
    for (int32_t mode = 0; mode < PartySettings::kModeCount; ++mode)
        logos[static_cast<std::size_t>(mode)] = modeLogo(mode, language);

    logoSprite.size() = {kLogoWidth, kLogoHeight};
    spareSprite.size() = {kLogoWidth, kLogoHeight};
    // The window the logos slide in: the logo's place at rest (y up from the bottom).
    const float centreX = (slide.restX() + 1.0f) * 320.0f;
    // Maps clip space, -1 to 1, onto 0 to 480 (x likewise onto 0 to 640). A rest y of -0.05 gives
    // 0.95 * 240 = 228, and taking off half the logo's 190 puts that edge of the window at 133.
    const float centreY = (slide.restY() + 1.0f) * 240.0f;
    logoSprite.setScreenRect(centreX - kLogoWidth * 0.5f, centreY - kLogoHeight * 0.5f, kLogoWidth,
                             kLogoHeight);
    MenuSlide::stop(slidePictures());
    logoSprite.setBitmap(logos[static_cast<std::size_t>(currentMode)]);
}

void PartyMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    // The item is 126 + mode, so mode 0 reads 126 and mode 14 reads 140: the texts have to stand
    // in mode order.
    for (int32_t mode = 0; mode < PartySettings::kModeCount; ++mode)
        modeDescriptions[static_cast<std::size_t>(mode)] =
            table->get(kFirstModeDescriptionItem + static_cast<uint32_t>(mode));
    title = table->get(kTitleItem);
    // How to browse goes where every menu says what its options do, under the picture: on the
    // menu's one option label it would stand on the logo.
    itemTexts.clear();
    descriptions.assign(
        1, BcString().format("%s\n%s", table->get(kBrowseItems[0]), table->get(kBrowseItems[1])));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t PartyMenuState::run()
{
    playMenuSounds();
    // Directions are ignored during a slide, so a held one cannot replace targetMode half-way. Up
    // is tested first and wins when both are held.
    if (!sliding())
    {
        OsActionMap* actions = OsActionMap::instance();
        if (actions->value(upAction) > 0.0f)
            slide.start(slidePictures(), false, previousMode(currentMode));
        else if (actions->value(downAction) > 0.0f)
            slide.start(slidePictures(), true, nextMode(currentMode));
    }
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    FrontEndState* frontEndState = frontEnd();
    // Select is tested before cancel and wins if both flags arrive together.
    if (flags & GsFlashMenu::kSelect)
    {
        // A slide still running has not changed the mode yet.
        PartySettings::instance()->setPartyMode(currentMode);
        if (frontEndState)
            frontEndState->setNextMenu(FrontEndState::kPartyConfigMenu);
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

// Bundles the fields a slide works on. No method here assigns them directly, so currentMode and
// sliding() depend on what the MenuSlide calls do with this bundle.
MenuSlide::Pictures PartyMenuState::slidePictures()
{
    return {currentMode, targetMode, slidingDown, slidingUp};
}

void PartyMenuState::drawLogo(int32_t mode, float y)
{
    if (mode < 0 || mode >= PartySettings::kModeCount)
        return;
    // One sprite serves whichever mode the slide asks for, so its bitmap has to be set again
    // before each draw.
    logoSprite.setBitmap(logos[static_cast<std::size_t>(mode)]);
    slide.drawAt(logoSprite, y);
}

void PartyMenuState::render()
{
    slide.render(slidePictures(), BcFrameClock::instance()->deltaMs(),
                 [this](int32_t mode, float y) { drawLogo(mode, y); });
    // The text follows currentMode, not targetMode, so it stays with the old mode for as long as
    // the slide has not changed it.
    if (currentMode >= 0 && currentMode < PartySettings::kModeCount)
        printMenuText(m_printState, kDescriptionBoxX, kDescriptionBoxY, kDescriptionBoxWidth,
                      kDescriptionBoxHeight,
                      modeDescriptions[static_cast<std::size_t>(currentMode)].c_str());
    ZezovMenuState::render();
}

void PartyMenuState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    if (flashMenu)
        jumpTo(*flashMenu, "close");
}
