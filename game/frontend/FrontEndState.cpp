/*
 * Loads the front end's assets, then runs menus as child states, one after another. A menu leaves
 * its successor's id in currentMenu through setNextMenu() or previousMenu() and finishes;
 * onChildFinished() reads that id and opens a menu, starts a game mode or quits. Ids that lead
 * nowhere end at the main menu with the history reset. Leaving goes through onLeaveStart() and
 * leaveStep(), and the destructor gives the assets back. The top state may be absent, so its
 * level, panels and flash menus are tested before use.
 */
#include "game/frontend/FrontEndState.h"

#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "game/frontend/CareerMenuState.h"
#include "game/frontend/ControlOptionsMenuState.h"
#include "game/frontend/CreditsState.h"
#include "game/frontend/EditorModel.h"
#include "game/frontend/LanguageSelectMenuState.h"
#include "game/frontend/MainMenuState.h"
#include "game/frontend/NameEntryMenuState.h"
#include "game/frontend/NewOrLoadMenuState.h"
#include "game/frontend/OptionsMenuState.h"
#include "game/frontend/PartyConfigMenu.h"
#include "game/frontend/PartyMenuState.h"
#include "game/frontend/PlayerMenuState.h"
#include "game/frontend/PlayerNumMenuState.h"
#include "game/frontend/PlayerSelectMenuState.h"
#include "game/frontend/QuickGameMenuState.h"
#include "game/frontend/SoundOptionsMenuState.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/TournamentMenuState.h"
#include "game/frontend/TrophyState.h"
#include "game/frontend/VenueSelectMenuState.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/MusicPlayer.h"
#include "objects/GsCameraManager.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "world/GsLevel.h"

#include <algorithm>
#include <utility>

namespace
{

// The top state's flash menu of each id 0-17; -1: none.
constexpr int kFlashMenuOfId[FrontEndState::kFlashMenuIds] = {
    ZezovTopState::kMenu6,              // 0 main menu
    ZezovTopState::kLanguageSelectMenu, // 1 language
    ZezovTopState::kQuickGameMenu,      // 2 quick-game settings
    ZezovTopState::kVenueSelectMenu,    // 3 party-game choice
    ZezovTopState::kPartyOptionsMenu,   // 4 party-game set-up
    ZezovTopState::kMenu5,              // 5 tournament choice
    ZezovTopState::kMenu2,              // 6 new or load
    -1,                                 // 7 career menu
    ZezovTopState::kMenu2,              // 8 options
    ZezovTopState::kMenu1,              // 9 trophy cabinet
    ZezovTopState::kMenu1,              // 10 credits
    ZezovTopState::kSoundOptionsMenu,   // 11 sound options
    ZezovTopState::kMenu5,              // 12 control options
    ZezovTopState::kMenu6,              // 13 player editor
    ZezovTopState::kPlayerSelectMenu,   // 14 player select
    ZezovTopState::kKeyboardMenu,       // 15 name entry
    ZezovTopState::kVenueSelectMenu,    // 16 venue select
    ZezovTopState::kMenu2,              // 17 number of players
};

ZezovTopState* topState()
{
    return ZezovTopState::game();
}

// Null without a top state as well as without a level, so callers need only one test.
GsLevel* topLevel()
{
    ZezovTopState* top = topState();
    return top && top->level ? top->level.get() : nullptr;
}

} // namespace

FrontEndState::FrontEndState() : FrontEndState(&FrontEndState::makeGameMenu) {}

FrontEndState::FrontEndState(MenuFactory makeMenu) : m_makeMenu(std::move(makeMenu))
{
    setName("FrontEndState");
}

FrontEndState::~FrontEndState()
{
    // The figures let go of the model and animation of the resource level popped below, and
    // of the front end's reference. A figure the level still lists stays, empty, until the
    // level lets it go.
    for (EditorModel*& model : editorModels)
        if (EditorModel* figure = std::exchange(model, nullptr))
        {
            // Comes before the release: if that was the last reference, the figure's end must not
            // call back into this object while it is being destroyed.
            figure->removeObserver(this);
            figure->unloadModel();
            figure->release();
        }
    if (unloadLevelOnExit == 1)
        if (GsLevel* level = topLevel())
            level->unload();
    delete logoClip;
    logoClip = nullptr;
    delete keyboardHighlight;
    keyboardHighlight = nullptr;
    // Last, because the figures and movies above may still use resources of this level. The flag
    // keeps a front end that never reached its load from popping a level that belongs to someone
    // else.
    if (m_levelPushed && BcResourceManager::hasInstance())
        BcResourceManager::instance()->popLevel();
    m_levelPushed = 0;
}

BcState* FrontEndState::makeGameMenu(int32_t menuId)
{
    switch (menuId)
    {
    case kMainMenu:
        return new MainMenuState();
    case kLanguageMenu:
        return new LanguageSelectMenuState();
    case kQuickGameMenu:
        return new QuickGameMenuState();
    case kOptionsMenu:
        return new OptionsMenuState();
    case kSoundOptionsMenu:
        return new SoundOptionsMenuState(1);
    case kControlOptionsMenu:
        return new ControlOptionsMenuState(1);
    case kPlayerSelectMenu:
        return new PlayerSelectMenuState();
    case kPlayerNumberMenu:
        return new PlayerNumMenuState();
    case kTournamentMenu:
        return new TournamentMenuState();
    case kNewOrLoadMenu:
        return new NewOrLoadMenuState();
    case kCareerMenu:
        return new CareerMenuState();
    case kVenueSelectMenu:
        return new VenueSelectMenuState();
    case kTrophyMenu:
        return new TrophyState();
    case kCreditsMenu:
        return new CreditsState();
    case kPlayerEditMenu:
        return new PlayerMenuState();
    case kNameEntryMenu:
        return new NameEntryMenuState();
    case kPartyMenu:
        return new PartyMenuState();
    case kPartyConfigMenu:
        return new PartyConfigMenu();
    // kNoMenu, the mode ids and kQuit end here; openMenu() turns the null into false.
    default:
        return nullptr;
    }
}

int FrontEndState::flashMenuIndex(int32_t menuId)
{
    // The range test comes before the table access, so any id may be passed: 8 gives
    // ZezovTopState::kMenu2, while 7, 18 and -1 all give -1.
    return menuId >= 0 && menuId < kFlashMenuIds ? kFlashMenuOfId[menuId] : -1;
}

GsFlashMenu* FrontEndState::flashMenuFor(int32_t menuId) const
{
    return menuId >= 0 && menuId < kFlashMenuIds ? menuFlashMenus[menuId] : nullptr;
}

// ---- History

void FrontEndState::resetHistory()
{
    // The count goes to 0 here, whereas setNextMenu(kMainMenu) ends with a count of 1 and the main
    // menu as the one entry.
    historyCount = 0;
    history[0] = kMainMenu;
    currentMenu = kMainMenu;
}

// Pushes the menu being left, then makes the new id current. From the main menu with a count of 1,
// choosing 8 stores 0 in history[1] and the count becomes 2; choosing 11 from there stores 8 in
// history[2] and the count becomes 3. previousMenu() then lowers the count to 2 and reads
// history[2], which is 8 again.
void FrontEndState::setNextMenu(int32_t menuId)
{
    if (menuId == kMainMenu)
    {
        historyCount = 0;
        history[0] = kMainMenu;
    }
    else
    {
        if (historyCount >= kHistorySize)
        {
            // Deeper than any chain of menus goes: keep the newest entries.
            logError("FrontEndState: the menu history is full; its oldest entry (%d) is dropped\n",
                     static_cast<int>(history[0]));
            // Entries 1 to 7 move to 0 to 6 and the count drops to 7, so the write below lands in
            // history[7], the last valid slot, and the count returns to 8.
            std::move(history.begin() + 1, history.end(), history.begin());
            historyCount = kHistorySize - 1;
        }
        history[historyCount] = currentMenu;
    }
    ++historyCount;
    currentMenu = menuId;
    logMessage("NEXT CurrentPrevMenu_: %d\n", static_cast<int>(historyCount));
}

void FrontEndState::previousMenu()
{
    if (historyCount < 1)
    {
        logError("FrontEndState: back from menu %d with an empty history goes to the main menu\n",
                 static_cast<int>(currentMenu));
        resetHistory();
        return;
    }
    // Lowered first, since historyCount is the index of the next free slot and the newest entry
    // lies one below it.
    --historyCount;
    currentMenu = history[historyCount];
}

void FrontEndState::dropMenuHistory()
{
    if (historyCount < 2)
    {
        logError("FrontEndState: %d menu history entries cannot drop two; back to the main menu\n",
                 static_cast<int>(historyCount));
        resetHistory();
        return;
    }
    historyCount -= 2;
}

// ---- Life

void FrontEndState::onFirstUpdate()
{
    ZezovTopState* top = topState();
    if (top)
    {
        // The file name is set before beginLoad(), and endLoad() closes the load once the
        // requested resources are in.
        top->menuFileName = "Data\\FrontEnd.MBF";
        top->beginLoad();
    }
    menuTable = StringTableManager::instance()->findOrLoad("Menu");

    backgroundClip = top ? top->panels[0].get() : nullptr;
    if (backgroundClip)
        backgroundClip->playLabels("bg_loop", "base_stop");
    for (int32_t id = 0; id < kFlashMenuIds; ++id)
    {
        const int index = kFlashMenuOfId[id];
        // Several ids share one flash menu, for example 6, 8 and 17, so a change made through one
        // of these pointers shows in the others. Id 7 stays null, as does every id without a top
        // state.
        menuFlashMenus[id] = top && index >= 0 ? top->flashMenus[index].get() : nullptr;
    }

    if (GsLevel* level = topLevel())
    {
        level->setName("FrontEnd");
        level->load();
    }

    // Pushed before the movies, pictures and figures are made, so that the resources they request
    // belong to this level and go with the popLevel() in the destructor.
    BcResourceManager::instance()->pushLevel();
    m_levelPushed = 1;
    logoClip = new GsFlashMovie("MenuLogoLeft");
    keyboardHighlight = new GsFlashMovie("keyboard_highlight");
    for (int i = 0; i < kVenueCount; ++i)
    {
        const char* venue = top ? top->venueNames[i].c_str() : "";
        // The request keeps the address of the array element, and the picture is there only after
        // loadRequested() below.
        newBitmapRequest()->setTarget(&venueBitmaps[i],
                                      BcString().format("Shaders/Locations/%s.shader", venue));
    }
    for (EditorModel*& model : editorModels)
    {
        model = new EditorModel();
        // This reference is the one the destructor releases. The observer entry is what brings
        // notifierDestroyed() here if the figure is destroyed earlier.
        model->addRef();
        model->addObserver(this);
        model->load();
    }
    MusicPlayer::instance()->loadTracks();
    // Has to follow the requests above, the figures' load() included: it is what carries them out.
    BcResourceManager::instance()->loadRequested();
    if (top)
        top->endLoad();
    SndSFXManager::instance()->prepareAllSounds(ZezovTopState::kAudioBank);
}

int32_t FrontEndState::enter()
{
    if (ZezovTopState* top = topState())
        top->loadingScreen = 0;
    return 1;
}

void FrontEndState::onFirstRunningUpdate()
{
    GsCameraManager::instance()->selectController(1);
    if (backgroundClip)
        backgroundClip->startPlaying();
    ZezovTopState* top = topState();
    if (top && top->languageChosen == 0)
    {
        // Set before the menu is tried, so a later front end under the same top state goes
        // straight to the main menu. If the language menu cannot be made, control falls through to
        // the main menu now.
        top->languageChosen = 1;
        if (openMenu(kLanguageMenu))
            return;
    }
    if (!openMenu(kMainMenu))
        logError("FrontEndState: there is no main menu to open\n");
}

int32_t FrontEndState::run()
{
    if (GsLevel* level = topLevel())
        level->update();
    return 0;
}

void FrontEndState::onLeaveStart()
{
    MusicPlayer::instance()->release();
    if (SndDevice::hasInstance())
        SndDevice::instance()->releaseAllSounds();
    if (backgroundClip)
    {
        // Ends the label playback begun in onFirstUpdate(), so that the clip can come to a stop;
        // leaveStep() waits for that.
        backgroundClip->labelMode = 0;
        backgroundClip->playFromReached = 0;
    }
    if (logoClip)
        logoClip->held = 0;
    closingFrames = kClosingFrames;
}

// With closingFrames at 3 the first three calls return 0 and count down to 0; the fourth is the
// first to look at the clip. Without a clip that call finishes the leave.
int32_t FrontEndState::leaveStep()
{
    if (closingFrames > 0)
    {
        --closingFrames;
        return 0;
    }
    return !backgroundClip || !backgroundClip->playing ? 1 : 0;
}

void FrontEndState::render()
{
    if (GsLevel* level = topLevel())
        level->render();
    GsCameraManager::instance()->update();
}

void FrontEndState::renderLeaving()
{
    if (GsLevel* level = topLevel())
        level->render();
}

void FrontEndState::notifierDestroyed(GsDestroyNotifier* notifier)
{
    // The pointer is only compared, not followed, as the figure is already going. The cast brings
    // both sides to the same base class. Clearing the entry makes the destructor pass over it, so
    // a destroyed figure is not released again.
    for (EditorModel*& model : editorModels)
        if (model && static_cast<GsDestroyNotifier*>(model) == notifier)
            model = nullptr;
}

// ---- Menu switching

bool FrontEndState::openMenu(int32_t menuId)
{
    // An empty factory is tested first, because calling an empty std::function throws.
    BcState* menu = m_makeMenu ? m_makeMenu(menuId) : nullptr;
    if (!menu)
        return false;
    changeState(menu, 0);
    return true;
}

void FrontEndState::openMainMenu()
{
    resetHistory();
    if (!openMenu(kMainMenu))
        logError("FrontEndState: there is no main menu to open\n");
}

// Sets the exit flag and the loading screen before calling the top state, then checks whether the
// call changed the top state's child. If it did not, both are put back and the front end carries
// on, which lets onChildFinished() open the main menu.
bool FrontEndState::startMode(int32_t menuId)
{
    ZezovTopState* top = topState();
    if (!top)
        return false;
    const int32_t loadingBefore = top->loadingScreen;
    // Only the career start keeps the level; for the other modes the destructor unloads it.
    unloadLevelOnExit = menuId == kStartCareer ? 0 : 1;
    top->loadingScreen = 1;
    switch (menuId)
    {
    case kStartCareer:
        top->startCareer();
        break;
    case kStartTournament:
        top->startTournament();
        break;
    case kStartQuickGame:
        top->startQuickGame();
        break;
    // Only kStartPartyGame arrives here, since onChildFinished() passes ids 19 to 22 alone.
    default:
        top->startPartyGame();
        break;
    }
    // A mode that exists replaces the front end as the top state's child.
    if (top->pendingChild() || top->currentChild() != this)
        return true;
    top->loadingScreen = loadingBefore;
    unloadLevelOnExit = 0;
    return false;
}

void FrontEndState::onChildFinished(BcState* /*child*/, int32_t /*slotKind*/)
{
    // Which child finished does not matter: the menu has left the next id in currentMenu
    // beforehand. An id such as 18 matches none of the cases below and ends in the log line and
    // the main menu.
    const int32_t id = currentMenu;
    if (id >= kStartCareer && id <= kStartPartyGame)
    {
        if (startMode(id))
            return;
        logError("FrontEndState: game mode %d is not available; back to the main menu\n",
                 static_cast<int>(id));
        openMainMenu();
        return;
    }
    if (id == kQuit)
    {
        // The level is to go on quitting too. The front end then leaves by its normal steps, so
        // the background still gets its closing frames.
        unloadLevelOnExit = 1;
        if (ZezovTopState* top = topState())
            top->quitRequested = 1;
        requestLeave();
        return;
    }
    // Menus have ids 0 to 17; the language menu is opened only at the start.
    if (id >= 0 && id < kFlashMenuIds && id != kLanguageMenu && openMenu(id))
        return;
    logError("FrontEndState: menu %d does not exist; back to the main menu\n",
             static_cast<int>(id));
    openMainMenu();
}
