/*
 * Lets the player pick one of six languages by sliding flags up and down over an animated map. The
 * system's language gives the first choice; run() starts slides and takes the selection, while
 * render() moves the slide on and draws the flags. The map follows targetLanguage, but a selection
 * commits currentLanguage. Selecting names the main menu as the next one, and onLeaveStart() plays
 * the closing animations and fills the top state's roster with names in the chosen language.
 */
#include "game/frontend/LanguageSelectMenuState.h"

#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "sys/os/UserLanguage.h"

namespace
{

// Languages count from 1, so entry 0 only fills the gap and a language number is the index as it
// stands.
constexpr const char* kFlagFiles[LanguageSelectMenuState::kLanguageCount + 1] = {
    "",
    "Shaders/Flags/flags_eng.shader",
    "Shaders/Flags/flags_fre.shader",
    "Shaders/Flags/flags_itl.shader",
    "Shaders/Flags/flags_ger.shader",
    "Shaders/Flags/flags_spa.shader",
    "Shaders/Flags/flags_dut.shader",
};

struct MapLabels
{
    const char* playFrom;
    const char* loop;
};
// Indexed by language number like the flags. mapLabel() and mapLoopLabel() check the range first,
// so a bad number gives an empty label rather than a read outside the table.
constexpr MapLabels kMapLabels[LanguageSelectMenuState::kLanguageCount + 1] = {
    {"", ""},
    {"english", "english_loop"},
    {"French", "French_loop"},
    {"Italian", "Italian_loop"},
    {"German", "German_loop"},
    {"Spanish", "Spanish_loop"},
    {"Dutch", "Dutch_loop"},
};

constexpr uint32_t kEnglishUs = 1033;

// The roster's text columns: list 1 + k holds "Players" items kColumnItems[k] + 0..10.
constexpr uint32_t kColumnItems[] = {12, 24, 36, 48, 60};

bool validLanguage(int32_t language)
{
    return language >= 1 && language <= LanguageSelectMenuState::kLanguageCount;
}

void jumpTo(GsFlashMovie& movie, const char* label)
{
    // A movie without the label stays on its current frame.
    if (const GsFlashLabel* found = movie.findLabel(label))
        movie.setFrame(found->time);
}

} // namespace

LanguageSelectMenuState::LanguageSelectMenuState()
{
    setName("LanguageSelectMenuState");
    currentLanguage = languageForSystemId(sys::userDefaultLanguageId());
    // Equal to the current language, so the map starts on the flag that is shown.
    targetLanguage = currentLanguage;
}

LanguageSelectMenuState::~LanguageSelectMenuState()
{
    if (m_levelPushed && BcResourceManager::hasInstance())
        BcResourceManager::instance()->popLevel();
}

int32_t LanguageSelectMenuState::languageForSystemId(uint32_t languageId)
{
    if (languageId == kEnglishUs)
        return 1;
    // The low byte holds the language and the higher bits the regional variant, so variants fall
    // together: 1036 (0x40C) and 3084 (0xC0C) both leave 12 and give 2, French. Languages without
    // a case become 1, English.
    switch (languageId & 0xFF)
    {
    case 7:
        return 4; // German
    case 10:
        return 5; // Spanish
    case 12:
        return 2; // French
    case 16:
        return 3; // Italian
    case 19:
        return 6; // Dutch
    default:
        return 1;
    }
}

int32_t LanguageSelectMenuState::previousLanguage(int32_t current)
{
    // Wraps round at the low end: 1 goes to 6, and 4 goes to 3. nextLanguage() does the reverse,
    // with 6 going to 1.
    return current < 2 ? kLanguageCount : current - 1;
}

int32_t LanguageSelectMenuState::nextLanguage(int32_t current)
{
    return current > kLanguageCount - 1 ? 1 : current + 1;
}

const char* LanguageSelectMenuState::mapLabel(int32_t language)
{
    return validLanguage(language) ? kMapLabels[language].playFrom : "";
}

const char* LanguageSelectMenuState::mapLoopLabel(int32_t language)
{
    return validLanguage(language) ? kMapLabels[language].loop : "";
}

GsFlashMovie* LanguageSelectMenuState::languageMap() const
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return nullptr;
    // Panels may be null and the map may be missing altogether, so every caller tests the result.
    for (const auto& panel : top->panels)
        if (panel && panel->name().equalsNoCase("language_map"))
            return panel.get();
    return nullptr;
}

void LanguageSelectMenuState::onFirstUpdate()
{
    // Gives the flags a resource level of their own, which the destructor pops when this menu
    // goes.
    BcResourceManager::instance()->pushLevel();
    m_levelPushed = true;
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("menuup");
    downAction = actions->intern("menudown");
    for (int32_t language = 1; language <= kLanguageCount; ++language)
        newBitmapRequest()->setTarget(&flagBitmaps[static_cast<std::size_t>(language)],
                                      kFlagFiles[language]);
    BcResourceManager::instance()->loadRequested();

    // Without a front end the same flash menu is taken from the top state directly; with neither,
    // flashMenu is left unset by this step.
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kLanguageMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kLanguageSelectMenu].get();
    if (GsFlashMovie* map = languageMap())
        map->startPlaying();

    // Only after loadRequested(), which fills the flagBitmaps entries the requests point to.
    flagSprite.setBitmap(flagBitmaps[static_cast<std::size_t>(currentLanguage)]);
    flagSprite.size() = {kFlagSize, kFlagSize};
    flagSprite.setScreenRect(kFlagX, kFlagY, kFlagSize, kFlagSize);
    MenuSlide::stop(slidePictures());
}

void LanguageSelectMenuState::setupTexts()
{
    title.clear();
    descriptions.assign(1, BcString());
    showExtraLine = 1;
}

int32_t LanguageSelectMenuState::run()
{
    playMenuSounds();
    if (GsFlashMovie* map = languageMap())
    {
        jumpTo(*map, mapLabel(targetLanguage));
        map->playLabels(mapLabel(targetLanguage), mapLoopLabel(targetLanguage));
    }
    // Tested before input is read, so once a selection is made no further slide or selection can
    // begin.
    if (finished == 1)
        return 1;

    OsActionMap* actions = OsActionMap::instance();
    // Up wins when both actions are active, and input during a slide is ignored, so slides do not
    // overlap.
    if (actions->value(upAction) > 0.0f && !sliding())
        slide.start(slidePictures(), false, previousLanguage(currentLanguage));
    else if (actions->value(downAction) > 0.0f && !sliding())
        slide.start(slidePictures(), true, nextLanguage(currentLanguage));

    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    if (flags & GsFlashMenu::kSelect)
    {
        // During a slide the language is still the one from before it.
        if (FrontEndState* frontEndState = frontEnd())
            frontEndState->setNextMenu(FrontEndState::kMainMenu);
        StringTableManager::instance()->setLanguage(currentLanguage);
        // This call still returns 0; the next one returns 1 at the test above. By then the front
        // end already has the next menu's id, which it reads when this state finishes.
        finished = 1;
    }
    return 0;
}

MenuSlide::Pictures LanguageSelectMenuState::slidePictures()
{
    return {currentLanguage, targetLanguage, slidingUp, slidingDown};
}

void LanguageSelectMenuState::drawFlag(int32_t language, float y)
{
    if (!validLanguage(language))
        return;
    // One sprite serves all the flags, so its picture is exchanged before each draw.
    flagSprite.setBitmap(flagBitmaps[static_cast<std::size_t>(language)]);
    slide.drawAt(flagSprite, y);
}

void LanguageSelectMenuState::render()
{
    // The slide advances here by the frame time, not in run(), so it moves only while the menu is
    // drawn. The base class draws afterwards, over the flags.
    slide.render(slidePictures(), BcFrameClock::instance()->deltaMs(),
                 [this](int32_t language, float y) { drawFlag(language, y); });
    ZezovMenuState::render();
}

void LanguageSelectMenuState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    // Starts the closing part of the flash menu; leaveStep() holds the state until
    // flashMenuClosed() reports its end.
    if (flashMenu)
        jumpTo(*flashMenu, "close");
    if (GsFlashMovie* map = languageMap())
    {
        jumpTo(*map, "map_out");
        // Free to play out to its end.
        map->held = 0;
        map->stopTime = 0;
        map->labelMode = 0;
        map->loopTime = 0;
        map->playFromReached = 0;
    }
    StringTableManager* strings = StringTableManager::instance();
    // Must come before the "Players" table is fetched, so that the roster gets its texts in the
    // chosen language.
    strings->setLanguage(currentLanguage);

    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return;
    // Appended, never replaced: the language menu closes once a run.
    const StringTable* players = strings->findOrLoad("Players");
    // Each item goes into the list one above its column: for column 1 and i = 3, item 24 + 3 = 27
    // is appended to playerRoster[2]. List 0 is not touched here.
    for (uint32_t i = 0; i < ZezovTopState::kRosterSize; ++i)
        for (std::size_t column = 0; column < std::size(kColumnItems); ++column)
            top->playerRoster[column + 1].emplace_back(players->get(kColumnItems[column] + i));
}

int32_t LanguageSelectMenuState::leaveStep()
{
    return flashMenuClosed();
}
