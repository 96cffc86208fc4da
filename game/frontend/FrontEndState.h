#pragma once

#include "base/BcState.h"
#include "world/GsDestroyNotifier.h"

#include <array>
#include <cstdint>
#include <functional>

class EditorModel;
class GsBitmap;
class GsFlashMenu;
class GsFlashMovie;
class StringTable;
class ZezovTopState;

// The front end: the menus between matches. The top state makes it its child; it loads the
// "FrontEnd" level as a backdrop and the front-end assets, then runs one menu at a time as
// its current child. A finished menu names the next menu id here (or goes back through the
// history of ids) and the front end builds the menu of that id; ids 19 to 22 hand over to a
// game mode through the top state and id 23 quits. Main thread only.
class FrontEndState : public BcState, public GsDestroyObserver
{
    BC_DECLARE_CLASS(FrontEndState, BcState)

public:
    // Menu ids.
    enum MenuId : int32_t
    {
        kMainMenu = 0,
        kLanguageMenu = 1,
        kQuickGameMenu = 2,
        kPartyMenu = 3,
        kPartyConfigMenu = 4,
        kTournamentMenu = 5,
        kNewOrLoadMenu = 6,
        kCareerMenu = 7,
        kOptionsMenu = 8,
        kTrophyMenu = 9,
        kCreditsMenu = 10,
        kSoundOptionsMenu = 11,
        kControlOptionsMenu = 12,
        kPlayerEditMenu = 13,
        kPlayerSelectMenu = 14,
        kNameEntryMenu = 15,
        kVenueSelectMenu = 16,
        kPlayerNumberMenu = 17,
        kNoMenu = 18,
        kStartCareer = 19,
        kStartTournament = 20,
        kStartQuickGame = 21,
        kStartPartyGame = 22,
        kQuit = 23,
    };
    // Ids 0-17 have a flash-menu entry.
    static constexpr int32_t kFlashMenuIds = 18;
    static constexpr int32_t kHistorySize = 8;
    static constexpr int32_t kClosingFrames = 3;
    static constexpr int kVenueCount = 3;

    // Makes the menu state of a menu id, or null for an id without a menu (kNoMenu and the ids
    // that start a mode or quit). The front end owns what it returns.
    using MenuFactory = std::function<BcState*(int32_t menuId)>;

    // With the game's own menus.
    FrontEndState();
    // With menus of the caller's making (tests use stand-ins).
    explicit FrontEndState(MenuFactory makeMenu);
    // Unloads the level when a mode start or the quit asked for it, deletes the owned movies
    // and drops the resource level of the front-end assets.
    ~FrontEndState() override;

    // The game's own menu of each id 0-17; null for any other id.
    static BcState* makeGameMenu(int32_t menuId);
    // The top state's flash-menu index of menu id 0-17, -1 for none (id 7 and ids outside).
    static int flashMenuIndex(int32_t menuId);

    // A menu names the next menu just before it finishes. Id 0 empties the history; any
    // other id pushes the current one (a full history drops its oldest entry).
    void setNextMenu(int32_t menuId);
    // Back to the id on top of the history (on cancel). An empty history goes to the main
    // menu.
    void previousMenu();
    // Drops two entries: a sub-menu's setNextMenu(parent) then returns without growing the
    // history. Fewer than two go to the main menu with an empty history.
    void dropMenuHistory();
    // The current id, history untouched.
    void setCurrentMenu(int32_t menuId) { currentMenu = menuId; }

    // The flash menu of id 0-17 (null for id 7 and outside the table).
    GsFlashMenu* flashMenuFor(int32_t menuId) const;

    static constexpr int kEditorModelCount = 2;

    // The player editor's figures; the front end holds one reference on each, forgets one
    // that a level unload destroys, and lets go of their model before its resource level
    // goes.
    std::array<EditorModel*, kEditorModelCount> editorModels{};
    // The top state's "MenuBG" panel.
    GsFlashMovie* backgroundClip = nullptr;
    // "MenuLogoLeft", owned.
    GsFlashMovie* logoClip = nullptr;
    // The top state's flash menu of each id 0-17 (not owned).
    std::array<GsFlashMenu*, kFlashMenuIds> menuFlashMenus{};
    // "keyboard_highlight", owned.
    GsFlashMovie* keyboardHighlight = nullptr;
    int32_t historyCount = 0;
    std::array<int32_t, kHistorySize> history{};
    int32_t currentMenu = kMainMenu;
    // The pictures of the top state's three venues; resources of the front end's level.
    std::array<GsBitmap*, kVenueCount> venueBitmaps{};
    // 1: the destructor unloads the current level (every way out but the career start).
    int32_t unloadLevelOnExit = 0;
    // Frames still to wait before the leave looks at the background clip.
    int32_t closingFrames = 0;
    // The "Menu" table, shared by every menu.
    StringTable* menuTable = nullptr;

protected:
    // The load: "Menu" table, background, flash menus, the "FrontEnd" level, the owned
    // movies, the venue pictures, the editor's figures, the music tracks and the menu sounds.
    void onFirstUpdate() override;
    // Takes the loading screen down.
    int32_t enter() override;
    // Camera, background, and the first menu: the language menu once per run, else the
    // main menu.
    void onFirstRunningUpdate() override;
    // The level's tick; the front end never finishes by itself.
    int32_t run() override;
    // Releases the music and the sounds and lets the background play out.
    void onLeaveStart() override;
    // Three frames, then until the background has stopped.
    int32_t leaveStep() override;
    void render() override;
    void renderLeaving() override;
    // Acts on the id the finished menu named.
    void onChildFinished(BcState* child, int32_t slotKind) override;
    // An editor figure is going (a level unload releases every object).
    void notifierDestroyed(GsDestroyNotifier* notifier) override;

private:
    // The main menu with an empty history: where every id without a menu ends.
    void openMainMenu();
    // Makes the menu of `menuId` the current child; false when there is none.
    bool openMenu(int32_t menuId);
    // Hands over to a game mode (ids 19-22); false when the top state did not take the mode up
    // (no top state, or it started no mode state): nothing was handed over.
    bool startMode(int32_t menuId);
    void resetHistory();

    MenuFactory m_makeMenu;
    // 1 while the resource level pushed by the load is open.
    int32_t m_levelPushed = 0;
};
