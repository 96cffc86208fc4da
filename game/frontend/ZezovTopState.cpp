/*
 * Loads once what the front end and the game modes share, then keeps the game cycling through one
 * child state at a time. The first update pushes a resource level, creates the movies and menus,
 * requests bitmaps and sounds, and runs a single loading pass before menu options and volumes are
 * set. After that two flags steer each run: a quit request ends the program, and a restart request
 * begins a quick match or a new front end. When a child finishes, the shared screens are restored
 * and the restart flag is raised, which closes the loop.
 */
#include "game/frontend/ZezovTopState.h"

#include "base/BcConsole.h"
#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/match/CareerState.h"
#include "game/match/ComputerThrower.h"
#include "game/match/HumanThrower.h"
#include "game/match/MusicPlayer.h"
#include "game/match/PlayerProfile.h"
#include "game/match/QuickGameState.h"
#include "game/match/QuickMatch.h"
#include "game/match/TournamentState.h"
#include "game/party/PartyGameState.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "platform/OsTopState.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsFontManager.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsGameSettings.h"
#include "world/GsLevel.h"

#include <iterator>

const char* const ZezovTopState::kMenuFontPath = "scripts/fonts/ariel_12_bold_pc.font";
const char* const ZezovTopState::kBoxFontPath = "scripts/fonts/ariel_12_bold_save_pc.font";
const char* const ZezovTopState::kSmallFontPath = "scripts/fonts/ariel_10_bold.font";
const char* const ZezovTopState::kTitleFontPath = "scripts/fonts/player_title_font.font";
const char* const ZezovTopState::kAudioBank = "Other.audio";

namespace
{

// Returns a reference so that the constructor and destructor can assign through it. The pointer
// lives inside the function, so it is initialised whenever it is first asked for, whatever the
// order of static initialisation.
ZezovTopState*& gamePointer()
{
    static ZezovTopState* game = nullptr;
    return game;
}

// The position in this table is the index into panels. Repeated names are deliberate separate
// entries: indices 7 to 11 are five movie objects all named "SOUND_OPTS_indicators", and 18 and 19
// are two of the sets-and-legs panel.
constexpr const char* kPanelNames[ZezovTopState::kPanelCount] = {
    "MenuBG",
    "Menu_Tournament_BG",
    "menu_tournament_imformation",
    "menu_career_imformation",
    "TOURNAMENT_RESULTS_main",
    "SOUND_OPTS_main",
    "CONTROL_OPTS_main",
    "SOUND_OPTS_indicators",
    "SOUND_OPTS_indicators",
    "SOUND_OPTS_indicators",
    "SOUND_OPTS_indicators",
    "SOUND_OPTS_indicators",
    "SCREEN_WIPE",
    "TROPHY_SCREEN_main",
    "TROPHY_LIGHTRIG",
    "TROPHY_inout",
    "QUICK_GAME_incicators_score",
    "QUICK_GAME_incicators_double",
    "QUICK_GAME_incicators_setsandlegs",
    "QUICK_GAME_incicators_setsandlegs",
    "PARTY_GAME_incicators_players",
    "PARTY_GAME_incicators_difficulty",
    "PARTY_GAME_incicators_control",
    "PauseBG",
    "menu_pause_information",
    "menu_MEM_CARD",
    "menu_CONFIRM_BOX_1",
    "language_map",
};

// Must stay in the order of MenuIndex, because the enum value picks both the name and the menu
// object: kQuickGameMenu is 10 and "QUICK_GAME_main" is entry 10.
constexpr const char* kMenuNames[ZezovTopState::kFlashMenuCount] = {
    "Menu_1",          "Menu_2",          "Menu_3",          "Menu_4",
    "Menu_5",          "Menu_6",          "Keyboard",        "PlayerSelect",
    "venue_select",    "language_select", "QUICK_GAME_main", "PARTY_GAMES_OPTS_main",
    "SOUND_OPTS_main",
};

// Panels that keep playing while the game clock stops (pause and box screens): they run
// on the wall-clock timer.
constexpr const char* kRealTimePanels[] = {
    "menu_CONFIRM_BOX_1", "PauseBG",           "menu_pause_information",
    "SOUND_OPTS_main",    "CONTROL_OPTS_main", "SOUND_OPTS_indicators",
};

// A menu's options: `count` pairs "<stem>N" / "<stem>N_loop" from 1, or one fixed pair.
struct MenuOptions
{
    int menu;
    const char* stem;
    // 0 selects the fixed pair, where the stem is used without a number: "menu" gives "menu" and
    // "menu_loop".
    int count;
};

// In the order the tables are built.
constexpr MenuOptions kMenuOptions[] = {
    {ZezovTopState::kMenu6, "option", 6},
    {ZezovTopState::kMenu5, "option", 5},
    {ZezovTopState::kMenu4, "option", 4},
    {ZezovTopState::kMenu3, "option", 3},
    {ZezovTopState::kMenu2, "option", 2},
    {ZezovTopState::kMenu1, "option", 1},
    {ZezovTopState::kKeyboardMenu, "option_", 1},
    {ZezovTopState::kPlayerSelectMenu, "menu", 0},
    {ZezovTopState::kVenueSelectMenu, "menu", 0},
    {ZezovTopState::kLanguageSelectMenu, "menu", 0},
    {ZezovTopState::kQuickGameMenu, "option_", 4},
    {ZezovTopState::kSoundOptionsMenu, "option_", 5},
    {ZezovTopState::kPartyOptionsMenu, "option_", 3},
};

// The category volumes set once the sounds are ready.
struct CategoryVolume
{
    const char* name;
    float volume;
};
constexpr CategoryVolume kVolumes[] = {
    {"music", 0.5f}, {"commentator", 0.6f}, {"announcer", 0.5f}, {"crowd", 0.5f}, {"sfx", 0.7f},
};

constexpr int32_t kControllerDevice = 2;
constexpr int32_t kUnusedDevice = 6;

// Drops the one reference the pointer holds and nulls the caller's pointer through the reference
// parameter, so a second call on the same font does nothing.
void releaseFont(GsFont*& font)
{
    if (font)
        font->release();
    font = nullptr;
}

} // namespace

// Makes only the long-lived objects. Movies, bitmaps and fonts wait for onFirstUpdate(), which
// pushes a resource level before it asks for them.
ZezovTopState::ZezovTopState()
    : humanThrower(std::make_unique<HumanThrower>()),
      computerThrower(std::make_unique<ComputerThrower>())
{
    menuPrintState.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    menuPrintState.shadowKind = 0;
    menuPrintState.setColour({1.0f, 1.0f, 1.0f, 1.0f});
    setName("ZezovTopState");
    // On the virtual clock of a headless run the timer reads the same here every run, and
    // so does every draw of the generator after it.
    const auto seed = static_cast<int32_t>(BcTimer::instance()->milliseconds());
    randomSeed(seed);
    logMessage("ZezovTopState: random seed %d", static_cast<int>(seed));

    // Language 1 is English. It is selected before the table is asked for, and the roster names
    // are then read from that table.
    StringTableManager::instance()->setLanguage(1);
    playersTable = StringTableManager::instance()->findOrLoad("Players");
    tournamentRecord = std::make_unique<Tournament>();
    quickGameRecord = std::make_unique<Tournament>();
    playerRoster[0].reserve(kRosterSize);
    // Items 0 to 10 of the table are the names. The portraits are later requested by walking this
    // same list, so both share one index.
    for (uint32_t item = 0; item < kRosterSize; ++item)
        playerRoster[0].emplace_back(playersTable->get(item));
    venueNames = {BcString("Environment1v2"), BcString("Environment2"), BcString("Environment3")};
    level = std::make_unique<GsLevel>();
    profiles[0] = std::make_unique<PlayerProfile>();
    profiles[1] = std::make_unique<PlayerProfile>();
    GsCollisionBroadPhase::instance();
    // Registered only after the records, level and profiles exist, so constructors run above
    // cannot reach a half-built top state through game().
    gamePointer() = this;

    OsInputManager::instance()->setDeviceEnabled(kControllerDevice, 1);
    OsInputManager::instance()->setDeviceEnabled(kUnusedDevice, 0);
}

ZezovTopState::~ZezovTopState()
{
    releaseFont(menuFont);
    releaseFont(boxFont);
    releaseFont(smallFont);
    releaseFont(titleFont);
    for (auto& menu : flashMenus)
        menu.reset();
    for (auto& panel : panels)
        panel.reset();
    humanThrower.reset();
    computerThrower.reset();
    // At tear-down the sound device may no longer exist, so it is touched only when it does.
    if (SndDevice::hasInstance())
    {
        SndDevice::instance()->stopAndFreeAll();
        SndDevice::instance()->stopChannel(0);
    }
    level.reset();
    // A top state deleted without leaving (a torn-down tree) still drops its bitmaps.
    if (m_levelPushed && BcResourceManager::hasInstance())
        BcResourceManager::instance()->popLevel();
    // The portraits belong to the resource level.
    portraits.clear();
    // Clears the global pointer only if it still names this object; a top state constructed later
    // keeps its own registration.
    if (gamePointer() == this)
        gamePointer() = nullptr;
}

ZezovTopState* ZezovTopState::game()
{
    return gamePointer();
}

void ZezovTopState::quitGame()
{
    if (OsTopState* root = OsCore::instance()->rootState())
        root->requestExit();
}

// An index outside 0 to 27 gives an empty string and not null, so the result can be printed or
// compared directly.
const char* ZezovTopState::panelName(int index)
{
    return index >= 0 && index < kPanelCount ? kPanelNames[index] : "";
}

const char* ZezovTopState::menuName(int index)
{
    return index >= 0 && index < kFlashMenuCount ? kMenuNames[index] : "";
}

// Language 0 with game 3 gives "logo_cricket_us", then the suffix of string-table language 1, then
// ".shader". An index out of range gives an empty name.
BcString ZezovTopState::partyLogoName(int language, int game)
{
    if (language < 0 || language >= kLogoLanguageCount || game < 0 || game >= kPartyLogoCount)
        return BcString();
    // Languages 0-5 here are the string tables' 1-6.
    return BcString().format("Resources/PartyGames/Logos/logo_%s%s.shader", kPartyGames[game],
                             StringTableManager::assetSuffix(language + 1));
}

BcString ZezovTopState::portraitName(const BcString& playerName)
{
    return BcString().format("Shaders/Players/Portraits/%s.shader", playerName.c_str());
}

BcString ZezovTopState::productTitle()
{
    return BcString("Arrowfield Masters Zezov");
}

void ZezovTopState::onFirstUpdate()
{
    // The settings bind the keys of "Game.ini" (the console's among them) when first asked.
    GsGameSettings::instance();
    // The front end's first level load closes the console that start-up opened.
    BcConsole* console = BcConsole::instance();
    // Only a full-screen console is closed; one in any other display mode is left as it is.
    if (console && console->displayMode() == BcConsole::kFullScreen)
        console->setDisplayMode(BcConsole::kClosing);

    menuFileName = "Data\\TopState.MBF";
    // Pushed ahead of every request so that the loaded bitmaps belong to this level and go with
    // one pop. m_levelPushed records that the pop is still owed.
    BcResourceManager::instance()->pushLevel();
    m_levelPushed = true;

    for (int i = 0; i < kPanelCount; ++i)
        panels[i] = std::make_unique<GsFlashMovie>(kPanelNames[i]);
    setPanelClocks();
    for (int i = 0; i < kFlashMenuCount; ++i)
        flashMenus[i] = std::make_unique<GsFlashMenu>(kMenuNames[i]);

    // A request holds the address of a member, and the pointer there is filled by the loading pass
    // further down, so these bitmaps must not be used before it. File numbers start at 1: slot 0
    // takes "Trophy1" and slot 9 "Trophy10".
    newBitmapRequest()->setTarget(&unlockedBitmap, "Shaders/Trophy/Unlocked.shader");
    for (int i = 0; i < kTrophyCount; ++i)
        newBitmapRequest()->setTarget(&trophyBitmaps[i],
                                      BcString().format("Shaders/Trophy/Trophy%d.shader", i + 1));
    for (int i = 0; i < kTrophyCount; ++i)
        newBitmapRequest()->setTarget(
            &lockedTrophyBitmaps[i],
            BcString().format("Shaders/Trophy/LockedTrophy%d.shader", i + 1));
    newBitmapRequest()->setTarget(&blackBitmap, "Shaders/General/black.shader");
    for (int language = 0; language < kLogoLanguageCount; ++language)
        for (int game = 0; game < kPartyLogoCount; ++game)
            newBitmapRequest()->setTarget(&partyLogos[language][game],
                                          partyLogoName(language, game));

    loadFonts();

    // Reserved first: each request keeps the address of its slot until the pass.
    portraits.clear();
    portraits.reserve(playerRoster[0].size());
    for (const BcString& name : playerRoster[0])
    {
        portraits.push_back(nullptr);
        newBitmapRequest()->setTarget(&portraits.back(), portraitName(name));
    }

    humanThrower->loadPowerMeter();
    computerThrower->loadPowerMeter();
    SndSFXManager::instance()->requestAudioScript(kAudioBank);
    // The one pass that serves all the requests above. Sounds are prepared only afterwards, since
    // their script was requested under the same bank name.
    BcResourceManager::instance()->loadRequested();

    setUpMenuPrintState();
    buildMenuOptions();
    SndSFXManager::instance()->prepareAllSounds(kAudioBank);
    for (const CategoryVolume& v : kVolumes)
        SndDevice::instance()->setCategoryVolume(v.name, v.volume);
}

// Matches by name and not by index, so one entry covers every panel that shares it: the six names
// reach ten panels, five of them sound indicators. Other panels are not touched, and nothing here
// switches a panel back to the game clock.
void ZezovTopState::setPanelClocks()
{
    for (const auto& panel : panels)
        if (panel)
            for (const char* name : kRealTimePanels)
                if (panel->name() == name)
                    panel->clockMode = GsFlashMovie::kClockTimer;
}

void ZezovTopState::setUpMenuPrintState()
{
    // Starting from a default-constructed state also discards any field a screen changed that is
    // not set again below.
    menuPrintState = GsFontPrintState();
    menuPrintState.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    menuPrintState.setColour({1.0f, 1.0f, 1.0f, 1.0f});
    menuPrintState.setShadow(1);
    // A font whose script did not load stays null and is given nothing.
    for (GsFont* font : {menuFont, smallFont})
        if (font)
            font->setPrintState(&menuPrintState);
}

// Panels and menus are null until the first update has made them, hence the checks.
void ZezovTopState::restoreSharedScreens()
{
    for (const auto& panel : panels)
        if (panel)
            panel->restoreLoadedState();
    // Comes after the restore so that the wall clock stands for the pause and box panels, whatever
    // clock the restore left them with.
    setPanelClocks();
    for (const auto& menu : flashMenus)
        if (menu)
            menu->restoreLoadedState();
    // Without the shared load there is no font set-up to put back, so the print state is left
    // alone.
    if (m_levelPushed)
        setUpMenuPrintState();
    // A child may finish with game time slowed or stopped; without this the next one would start
    // at that rate.
    if (BcFrameClock::hasInstance())
        BcFrameClock::instance()->setTimeScale(1.0f);
}

// Walks a table of pointers to the font members. The old reference is released before each load,
// so a repeated call does not leak it, and a font that fails is logged while the rest still load.
void ZezovTopState::loadFonts()
{
    GsFontManager* fonts = GsFontManager::instance();
    struct
    {
        GsFont** target;
        const char* path;
    } const order[] = {
        {&menuFont, kMenuFontPath},
        {&boxFont, kBoxFontPath},
        {&smallFont, kSmallFontPath},
        {&titleFont, kTitleFontPath},
    };
    for (const auto& font : order)
    {
        releaseFont(*font.target);
        *font.target = fonts->load(font.path);
        if (!*font.target)
            logError("ZezovTopState: font \"%s\" did not load; its texts are not printed\n",
                     font.path);
    }
}

// Menu 3 gets "option1" with "option1_loop" up to "option3" with "option3_loop"; the keyboard's
// stem already ends in an underscore, giving "option_1". The menus must exist, as they are
// dereferenced unchecked, and a second call would append every option again.
void ZezovTopState::buildMenuOptions()
{
    for (const MenuOptions& options : kMenuOptions)
    {
        GsFlashMenu& menu = *flashMenus[options.menu];
        if (options.count == 0)
        {
            menu.addOption(options.stem, BcString().format("%s_loop", options.stem));
            continue;
        }
        for (int n = 1; n <= options.count; ++n)
            menu.addOption(BcString().format("%s%d", options.stem, n),
                           BcString().format("%s%d_loop", options.stem, n));
    }
}

// Does nothing while both flags are 0, which is the usual case with a child running. Only the quit
// path returns 1.
int32_t ZezovTopState::run()
{
    // The quit is tested first, so that a front end leaving after a quit is not restarted.
    if (quitRequested == 1)
    {
        quitGame();
        return 1;
    }
    // A match asked for in the program's environment goes before the front end.
    if (restartFrontEnd && QuickMatch::instance()->start(*this))
        return 0;
    // Reached with the flag set only when no quick match took over. startFrontEnd() clears it, so
    // later runs leave the new child alone.
    if (restartFrontEnd)
        startFrontEnd();
    return 0;
}

int32_t ZezovTopState::leaveStep()
{
    if (m_levelPushed)
    {
        BcResourceManager::instance()->popLevel();
        // Cleared so that the destructor does not pop a second level.
        m_levelPushed = false;
    }
    return 1;
}

void ZezovTopState::preUpdate()
{
    MusicPlayer::instance()->update();
}

void ZezovTopState::render()
{
    if (loadingScreen != 1)
        return;
    if (!OsCore::hasInstance())
        return;
    if (OsTopState* root = OsCore::instance()->rootState())
        root->drawLoadingSprite();
}

void ZezovTopState::onChildFinished(BcState* /*child*/, int32_t /*slotKind*/)
{
    // The screens are restored before any new child can start. The front end is not started here
    // but flagged, so that run() can honour a quit first: with quitRequested at 1 the game ends
    // instead.
    restoreSharedScreens();
    restartFrontEnd = 1;
}

void ZezovTopState::startFrontEnd()
{
    // Cleared before the hand-over, so that a restart flagged during changeState() is not lost.
    restartFrontEnd = 0;
    changeState(new FrontEndState(), 0);
}

void ZezovTopState::startCareer()
{
    // The new state belongs to the state machine from this call on, so no pointer to it is kept.
    // The other start methods hand over the same way.
    changeState(new CareerState(), 0);
}

void ZezovTopState::startTournament()
{
    changeState(new TournamentState(), 0);
}

void ZezovTopState::startQuickGame()
{
    changeState(new QuickGameState(), 0);
}

void ZezovTopState::startPartyGame()
{
    // The set-up chosen in the party menus (the menus write two players for black and white
    // and four for the cricket modes). Set before the hand-over: a state the top state cannot
    // take is deleted at once.
    auto* party = new PartyGameState();
    const PartySettings* settings = PartySettings::instance();
    party->setMode(settings->partyMode());
    party->setPlayerCount(settings->playerCount());
    changeState(party, 0);
}
