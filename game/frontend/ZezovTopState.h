#pragma once

#include "base/BcState.h"
#include "base/BcString.h"
#include "game/match/CareerData.h"
#include "game/match/Tournament.h"
#include "scene/GsFontPrintState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ComputerThrower;
class GsBitmap;
class GsFlashMenu;
class GsFlashMovie;
class GsFont;
class GsLevel;
class HumanThrower;
class PlayerProfile;
class StringTable;

// The game's top state and the game's global object. The engine core creates it and the
// root state runs it beside itself. It holds what more than one screen needs: the menu
// movies and panels, the trophy, portrait and party-logo bitmaps, the four fonts and their
// print state, the level, the player profiles, the records, the roster and the throwers.
// Its only children are, one at a time, the front end and the mode states; whenever one
// finishes, the next run starts a fresh front end. Main thread only.
class ZezovTopState : public BcState
{
public:
    static constexpr int32_t kQuickGame = 0;
    static constexpr int32_t kTournamentGame = 1;
    static constexpr int32_t kCareerGame = 2;

    static constexpr int kFlashMenuCount = 13;
    static constexpr int kPanelCount = 28;
    static constexpr int kTrophyCount = 10;
    static constexpr int kLogoLanguageCount = 6;
    // Party logos of each language: one for each name below. The fifteen party modes share
    // them (the x01 modes show "standard"), so there are fewer logos than modes.
    static constexpr int kPartyLogoCount = 13;
    // The party games by the names their logo files carry ("logo_<name><language suffix>"),
    // in the order of partyLogos.
    static constexpr const char* kPartyGames[kPartyLogoCount] = {
        "21",        "black_and_white", "cricket_uk", "cricket_us", "fives",
        "killer",    "knockout",        "oddmanin",   "clock",      "clock_dat",
        "clock_rev", "shanghai",        "standard"};
    static constexpr int kRosterListCount = 6;
    static constexpr int kRosterSize = 11;
    static constexpr int kVenueCount = 3;

    // Menu indices into flashMenus, in the order the menus are created.
    enum MenuIndex : int
    {
        kMenu1 = 0,
        kMenu2,
        kMenu3,
        kMenu4,
        kMenu5,
        kMenu6,
        kKeyboardMenu,
        kPlayerSelectMenu,
        kVenueSelectMenu,
        kLanguageSelectMenu,
        kQuickGameMenu,
        kPartyOptionsMenu,
        kSoundOptionsMenu,
    };

    static const char* const kMenuFontPath;
    static const char* const kBoxFontPath;
    static const char* const kSmallFontPath;
    static const char* const kTitleFontPath;
    static const char* const kAudioBank;

    // Seeds the random generator from the timer, loads the "Players" table (English) and
    // the roster names, and makes the records, the level, the profiles and the throwers.
    ZezovTopState();
    ~ZezovTopState() override;

    // The game's global object: the top state while it exists, else null.
    static ZezovTopState* game();

    // The player chose to quit: asks the root state to end the program.
    void quitGame();

    // Clears restartFrontEnd and makes a new front end the current child.
    void startFrontEnd();
    // Make the mode's state the current child: the career, the tournament, the quick game
    // and the party game chosen in the party menus.
    void startCareer();
    void startTournament();
    void startQuickGame();
    void startPartyGame();
    // Called by the front end and the party game around their loads; nothing to do here.
    void beginLoad() {}
    void endLoad() {}

    // The window title.
    static BcString productTitle();

    // Puts what the screens share back as the shared load left it, so that the next child
    // starts as the first one did whatever the last one changed: every movie and menu panel
    // stopped and rewound with the load's clock (the pause and box panels on the wall clock),
    // the menus closed on their first option, the menu and small fonts printing with the
    // shared print state as the load set it, and game time running at its normal rate. Runs
    // whenever a child (the front end or a mode) has finished.
    void restoreSharedScreens();

    // The name of movie `index` of panels, and of menu `index` of flashMenus.
    static const char* panelName(int index);
    static const char* menuName(int index);
    // The file of party-game logo [language][game].
    static BcString partyLogoName(int language, int game);
    // The shader file of a roster name's portrait.
    static BcString portraitName(const BcString& playerName);

    // Menu panels and named movies, made by the first update.
    std::array<std::unique_ptr<GsFlashMenu>, kFlashMenuCount> flashMenus;
    std::array<std::unique_ptr<GsFlashMovie>, kPanelCount> panels;
    // Bitmaps belong to the resource level pushed by the first update.
    std::array<GsBitmap*, kTrophyCount> trophyBitmaps{};
    std::array<GsBitmap*, kTrophyCount> lockedTrophyBitmaps{};
    GsBitmap* unlockedBitmap = nullptr;
    GsBitmap* blackBitmap = nullptr;
    GsBitmap* partyLogos[kLogoLanguageCount][kPartyLogoCount] = {};
    // 1: the next run starts a new front end.
    int32_t restartFrontEnd = 1;
    // 1 once the front end chose to quit: the next run ends the game.
    int32_t quitRequested = 0;
    // The four fonts (one reference each); null where the font script did not load, and
    // then nothing prints with it.
    GsFont* menuFont = nullptr;  // menus, HUD and dialogue
    GsFont* smallFont = nullptr; // credits and the party board
    GsFont* boxFont = nullptr;   // yes/no, save/load and wait boxes
    GsFont* titleFont = nullptr; // the party board's titles
    // The print state of menuFont and smallFont.
    GsFontPrintState menuPrintState;
    // The one level object; the front end and the modes load their level into it.
    std::unique_ptr<GsLevel> level;
    // Player 1 (the saved profile) and player 2.
    std::array<std::unique_ptr<PlayerProfile>, 2> profiles;
    std::unique_ptr<Tournament> tournamentRecord;
    std::unique_ptr<Tournament> quickGameRecord;
    // The record of the match being played; its current round holds the match's rules.
    Tournament currentMatch;
    // The career being played (its events, rankings and flags).
    CareerData career;
    // The mode being played: kQuickGame, kTournamentGame or kCareerGame.
    int32_t gameType = kQuickGame;
    // List 0: the roster names; lists 1 to 5: per-player text columns, filled in the chosen
    // language by the language menu.
    std::array<std::vector<BcString>, kRosterListCount> playerRoster;
    // One portrait per roster name, in roster order (null where the file is missing).
    std::vector<GsBitmap*> portraits;
    // The two throwers live as long as the top state; players borrow them.
    std::unique_ptr<HumanThrower> humanThrower;
    std::unique_ptr<ComputerThrower> computerThrower;
    // The level names of the three venues.
    std::array<BcString, kVenueCount> venueNames;
    // The menu data file of the screen being loaded (kept for reference only).
    BcString menuFileName;
    // 1 while one state hands over to another: the loading sprite is drawn.
    int32_t loadingScreen = 0;
    // Human players in the match (1 or 2).
    int32_t humanPlayers = 1;
    // The "Players" table (owned by the string-table manager).
    StringTable* playersTable = nullptr;
    // 0 until the language menu has been shown once in this run.
    int32_t languageChosen = 0;
    // 0..3: which keys and axes the human throwers read.
    int32_t controlScheme = 0;

protected:
    // The shared load: movies, menus, bitmaps, fonts, portraits, power meters, sounds and
    // the category volumes.
    void onFirstUpdate() override;
    int32_t run() override;
    // Pops the resource level the shared load pushed.
    int32_t leaveStep() override;
    // The music's fades run every tick, whatever child runs.
    void preUpdate() override;
    void render() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;

private:
    // Appends the options of every menu between their label pairs.
    void buildMenuOptions();
    void loadFonts();
    // The load's clock of each panel: the wall clock for the pause and box panels.
    void setPanelClocks();
    // The shared print state as the load leaves it, made current on the menu and small fonts.
    void setUpMenuPrintState();

    bool m_levelPushed = false;
};
