#include "game/frontend/FrontEndState.h"

#include "game/frontend/LanguageSelectMenuState.h"
#include "game/frontend/MainMenuState.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/CareerState.h"
#include "game/match/TournamentState.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "sound/SndDevice.h"
#include "tests/support/TempDirectory.h"
#include "world/GsLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// ---- The history of menu ids

struct HistoryCase
{
    const char* name;
    // Operations in order: a number n >= 0 is setNextMenu(n), 'P' previousMenu, 'D'
    // dropMenuHistory, 'C' setCurrentMenu(8).
    std::vector<int> steps;
    // The count covers the menus to go back to, without the current one.
    int32_t count;
    int32_t current;
    std::vector<int32_t> entries; // history[0 .. count)
    bool logged;                  // an error line about the history
};

// Negative values, so they cannot be mistaken for the ids n >= 0 that go to setNextMenu.
constexpr int P = -100;
constexpr int D = -101;
constexpr int C = -102;

TEST(FrontEndHistory, PushesPopsDropsAndItsGuards)
{
    // A front end starts at menu 0 with no history, and each step forward pushes the menu being
    // left: 17 then 2 gives {0, 17} with 2 current. Going back pops the newest entry into the
    // current menu. A drop removes two entries and keeps the current menu: 8, 11, 8 gives {0, 8,
    // 11}, and the drop leaves {0} with 8 current. With too few entries, both fall back to menu 0
    // with an empty history and log it.
    const std::vector<HistoryCase> cases{
        {"main menu, players, back: the main menu", {17, P}, 0, 0, {}, false},
        {"longest chain", {17, 2, 14, 16, 21}, 5, 21, {0, 17, 2, 14, 16}, false},
        {"back twice through the chain", {17, 2, 14, P, P}, 1, 17, {0}, false},
        {"explicit id 0 resets the history to one entry", {17, 2, 0}, 1, 0, {0}, false},
        {"a sub-menu returning through drop leaves the stack as it was",
         {8, 11, 8, D},
         1,
         8,
         {0},
         false},
        {"setCurrentMenu leaves the history alone", {17, C}, 1, 8, {0}, false},
        {"back with an empty history: main menu", {C, P}, 0, 0, {}, true},
        {"back once too often: main menu", {17, P, P}, 0, 0, {}, true},
        {"drop with one entry: main menu, empty", {8, D}, 0, 0, {}, true},
        {"drop with none: main menu, empty", {D}, 0, 0, {}, true},
        {"eight pushes fill the history",
         {2, 3, 4, 5, 6, 7, 8, 9},
         8,
         9,
         {0, 2, 3, 4, 5, 6, 7, 8},
         false},
        {"a ninth push drops the oldest",
         {2, 3, 4, 5, 6, 7, 8, 9, 10},
         8,
         10,
         {2, 3, 4, 5, 6, 7, 8, 9},
         true},
        {"after a dropped entry, back walks the newest ones",
         {2, 3, 4, 5, 6, 7, 8, 9, 10, P, P},
         6,
         8,
         {2, 3, 4, 5, 6, 7},
         true},
    };
    for (const HistoryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh front end for each case, since the history would otherwise carry over; no menu
        // needs building because the calls change the ids at once.
        FrontEndState front([](int32_t) -> BcState* { return nullptr; });
        testing::internal::CaptureStdout();
        for (int step : c.steps)
        {
            if (step == P)
                front.previousMenu();
            else if (step == D)
                front.dropMenuHistory();
            else if (step == C)
                front.setCurrentMenu(8);
            else
                front.setNextMenu(step);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(front.historyCount, c.count);
        EXPECT_EQ(front.currentMenu, c.current);
        // The count is checked before it is used as an iterator offset, as a value outside the
        // array would make the copy below read past its ends.
        ASSERT_GE(front.historyCount, 0);
        ASSERT_LE(front.historyCount, FrontEndState::kHistorySize);
        const std::vector<int32_t> entries(front.history.begin(),
                                           front.history.begin() + front.historyCount);
        EXPECT_EQ(entries, c.entries);
        // Only error lines carry this prefix; the ordinary step lines, which are printed on
        // success too, do not count as logged.
        EXPECT_EQ(out.find("FrontEndState:") != std::string::npos, c.logged) << out;
    }
}

TEST(FrontEndHistory, EveryStepNamesTheNewCountInTheLog)
{
    FrontEndState front([](int32_t) -> BcState* { return nullptr; });
    testing::internal::CaptureStdout();
    front.setNextMenu(17);
    front.setNextMenu(2);
    front.setNextMenu(0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The expected counts are 1, 2 and 1 again, because id 0 resets the history to one entry. Each
    // search starts at the previous hit, so the last one finds the later "1" and not the first.
    const size_t first = out.find("NEXT CurrentPrevMenu_: 1");
    const size_t second = out.find("NEXT CurrentPrevMenu_: 2", first);
    const size_t third = out.find("NEXT CurrentPrevMenu_: 1", second);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(second, std::string::npos) << out;
    EXPECT_NE(third, std::string::npos) << out;
}

// Goes from id to index to movie name, so both lookups are covered. Several ids share a movie, for
// example 6, 8 and 17 use "Menu_2". The ids 7, 18 and -1 have none, and their index must give an
// empty name rather than fail.
TEST(FrontEndHistory, FlashMenuOfEachId)
{
    const std::vector<std::pair<int32_t, const char*>> table{
        {0, "Menu_6"},
        {1, "language_select"},
        {2, "QUICK_GAME_main"},
        {3, "venue_select"},
        {4, "PARTY_GAMES_OPTS_main"},
        {5, "Menu_5"},
        {6, "Menu_2"},
        {7, ""},
        {8, "Menu_2"},
        {9, "Menu_1"},
        {10, "Menu_1"},
        {11, "SOUND_OPTS_main"},
        {12, "Menu_5"},
        {13, "Menu_6"},
        {14, "PlayerSelect"},
        {15, "Keyboard"},
        {16, "venue_select"},
        {17, "Menu_2"},
        {18, ""},
        {-1, ""},
    };
    for (const auto& [id, name] : table)
        EXPECT_STREQ(ZezovTopState::menuName(FrontEndState::flashMenuIndex(id)), name) << id;
}

// ---- Menu switching under a top state

// A stand-in menu: its first run does what it was given to its front end and finishes.
class ScriptedMenu : public BcState
{
public:
    ScriptedMenu(int32_t id, std::function<void(FrontEndState&)> action)
        : id(id), m_action(std::move(action))
    {
        setName("ScriptedMenu");
    }
    const int32_t id;

protected:
    int32_t run() override
    {
        // Without an action the menu stays the current child, which lets a test look at where the
        // switching came to rest.
        if (!m_action)
            return 0; // waits
        if (FrontEndState* front = bcCast<FrontEndState>(parent()))
            m_action(*front);
        // Returning 1 finishes the menu; the front end then acts on the id that the action has
        // just set.
        return 1;
    }

private:
    std::function<void(FrontEndState&)> m_action;
};

class FrontEndStateTest : public ::testing::Test
{
protected:
    // The working directory is changed before the top state is made, so its load runs inside the
    // temporary directory.
    FrontEndStateTest() : m_cwd(m_dir.path()) { newTop(); }
    ~FrontEndStateTest() override
    {
        // The top state goes first, while the sound device and string tables it may use still
        // exist.
        m_top.reset();
        SndDevice::destroyInstance();
        StringTableManager::destroyInstance();
    }

    // A top state after its shared load, without a front end of its own: the test hands it
    // one.
    void newTop()
    {
        m_top.reset();
        StringTableManager::destroyInstance();
        SndDevice::destroyInstance();
        m_top = std::make_unique<ZezovTopState>();
        // Must be cleared before the update, which would otherwise start a front end of its own.
        m_top->restartFrontEnd = 0;
        m_top->update();
        // Each case then counts its requests from zero and cannot run an action left over from the
        // case before.
        m_asked.clear();
        m_script.clear();
    }

    // True while `front` is still the child, leaving. A front end made after it may take its
    // address, so the pointer is read only while it is the current child.
    bool leaving(FrontEndState* front) const
    {
        return m_top->currentChild() == front && front->isLeaveRequested();
    }

    // Asks the front end to leave and runs frames, drawing its background, until it is gone.
    void leave(FrontEndState* front)
    {
        front->requestLeave();
        // Eight frames are the limit, so a front end that never leaves fails the check below
        // instead of hanging the test.
        for (int i = 0; i < 8 && leaving(front); ++i)
        {
            m_top->panels[0]->update(); // its background: what a draw does, an empty movie stops
            m_top->update();
        }
        ASSERT_FALSE(leaving(front));
    }

    // A front end whose menus are stand-ins: the ids in `available` are built, each doing
    // the next scripted action (or waiting once the script is used up).
    FrontEndState* startFrontEnd(std::vector<int32_t> available)
    {
        // The ids are captured by copy because the front end keeps the factory after this function
        // has returned.
        auto* front = new FrontEndState(
            [this, available](int32_t id) -> BcState*
            {
                // Recorded before the lookup, so the list also shows ids that could not be built.
                m_asked.push_back(id);
                if (std::find(available.begin(), available.end(), id) == available.end())
                    return nullptr;
                std::function<void(FrontEndState&)> action;
                // An action is used up only when a menu is really built; a refused id leaves the
                // queue as it was.
                if (!m_script.empty())
                {
                    action = m_script.front();
                    m_script.pop_front();
                }
                return new ScriptedMenu(id, action);
            });
        m_top->changeState(front, 0);
        return front;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_top->update();
    }

    // The cast is unchecked, so this is only for front ends made by startFrontEnd, whose children
    // are ScriptedMenu objects.
    ScriptedMenu* currentMenu() const
    {
        BcState* front = m_top->currentChild();
        return front ? static_cast<ScriptedMenu*>(front->currentChild()) : nullptr;
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_cwd;
    std::unique_ptr<ZezovTopState> m_top;
    std::vector<int32_t> m_asked;
    std::deque<std::function<void(FrontEndState&)>> m_script;
};

// With languageChosen at 0 the front end asks for id 1, with 1 it asks for id 0. The flag ends at
// 1 either way, so the language menu comes up once for a top state.
TEST_F(FrontEndStateTest, TheFirstFrontEndOpensTheLanguageMenuALaterOneTheMainMenu)
{
    for (const int32_t chosen : {0, 1})
    {
        SCOPED_TRACE(chosen);
        newTop();
        m_top->languageChosen = chosen;
        FrontEndState* front = startFrontEnd({0, 1});
        frames(3);
        ASSERT_EQ(m_top->currentChild(), front);
        ASSERT_NE(currentMenu(), nullptr);
        EXPECT_EQ(currentMenu()->id, chosen ? 0 : 1);
        // One request in three frames: the script is empty, so the first menu waits and nothing
        // follows it.
        EXPECT_EQ(m_asked, std::vector<int32_t>{chosen ? 0 : 1});
        EXPECT_EQ(m_top->languageChosen, 1);
        // Neither touches the history.
        EXPECT_EQ(front->historyCount, 0);
        // Still 0 while the language menu, id 1, is running, because the opening menu is not
        // entered through setNextMenu.
        EXPECT_EQ(front->currentMenu, 0);
        // The load took the top state's panels and menus.
        EXPECT_EQ(front->backgroundClip, m_top->panels[0].get());
        EXPECT_EQ(front->flashMenuFor(0), m_top->flashMenus[ZezovTopState::kMenu6].get());
        EXPECT_EQ(front->flashMenuFor(7), nullptr);
        ASSERT_NE(front->logoClip, nullptr);
        EXPECT_STREQ(front->logoClip->name().c_str(), "MenuLogoLeft");
        EXPECT_STREQ(m_top->level->name().c_str(), "FrontEnd");
        leave(front);
    }
}

// The same choice with the default constructor, which builds the game's own menus; their classes
// are therefore tested with bcCast instead of through currentMenu().
TEST_F(FrontEndStateTest, TheGamesFirstMenuIsTheLanguageMenuOnceAndTheMainMenuAfter)
{
    for (const int32_t chosen : {0, 1})
    {
        SCOPED_TRACE(chosen);
        newTop();
        m_top->languageChosen = chosen;
        auto* front = new FrontEndState();
        m_top->changeState(front, 0);
        frames(3);
        ASSERT_EQ(m_top->currentChild(), front);
        BcState* menu = front->currentChild();
        EXPECT_EQ(bcCast<MainMenuState>(menu) != nullptr, chosen == 1);
        EXPECT_EQ(bcCast<LanguageSelectMenuState>(menu) != nullptr, chosen == 0);
        EXPECT_EQ(m_top->languageChosen, 1);
        EXPECT_EQ(front->historyCount, 0);
    }
}

TEST_F(FrontEndStateTest, EachIdBuildsItsMenuOrFallsBackToTheMainMenu)
{
    struct Case
    {
        const char* name;
        int32_t next;
        std::vector<int32_t> asked; // after the main menu finished
        int32_t menu;               // the menu running afterwards
        int32_t count;              // history count afterwards
        bool logged;
    };
    // The ids 1, 18, 24 and -1 are refused before the factory sees them, so only 0 is asked for.
    // Id 5 reaches the factory, gets null, and 0 follows. In both situations the history ends
    // empty, although the step forward had pushed the main menu.
    const std::vector<Case> cases{
        {"a built menu", 17, {17}, 17, 1, false},
        {"a menu not built yet", 5, {5, 0}, 0, 0, true},
        {"the language menu", 1, {0}, 0, 0, true},
        {"id 18", 18, {0}, 0, 0, true},
        {"above 23", 24, {0}, 0, 0, true},
        {"below 0", -1, {0}, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        newTop();
        m_top->languageChosen = 1;
        // Only the first main menu gets an action; the menu that follows finds the queue empty and
        // waits, so the result stays still for the checks.
        m_script = {[&c](FrontEndState& f) { f.setNextMenu(c.next); }};
        FrontEndState* front = startFrontEnd({0, 17});
        testing::internal::CaptureStdout();
        frames(6);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(m_top->currentChild(), front);
        // Guards the begin() + 1 below, which skips the request for the opening main menu.
        ASSERT_GE(m_asked.size(), 1u);
        EXPECT_EQ(std::vector<int32_t>(m_asked.begin() + 1, m_asked.end()), c.asked);
        ASSERT_NE(currentMenu(), nullptr);
        EXPECT_EQ(currentMenu()->id, c.menu);
        EXPECT_EQ(front->currentMenu, c.menu);
        EXPECT_EQ(front->historyCount, c.count);
        EXPECT_EQ(out.find("FrontEndState:") != std::string::npos, c.logged) << out;
        // A mode that could not start leaves nothing of its hand-over behind.
        EXPECT_EQ(m_top->loadingScreen, 0);
        EXPECT_EQ(front->unloadLevelOnExit, 0);
        EXPECT_EQ(m_top->pendingChild(), nullptr);
    }
}

// Ids 19 and 20 lead out of the front end: the next mode is queued on the top state and the
// loading screen is switched on. Only the tournament asks for the level to be unloaded on exit.
TEST_F(FrontEndStateTest, TheCareerAndTournamentIdsHandTheTopStateToTheirModes)
{
    struct Case
    {
        const char* name;
        int32_t next;
        BcClassId mode;
        int32_t unloadsLevel;
    };
    const Case cases[] = {
        {"the career", 19, CareerState::staticClassId(), 0},
        {"the tournament", 20, TournamentState::staticClassId(), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        newTop();
        m_top->languageChosen = 1;
        m_script = {[&c](FrontEndState& f) { f.setNextMenu(c.next); }};
        // The factory can build nothing but the main menu, so the waiting mode cannot have come
        // from it.
        FrontEndState* front = startFrontEnd({0});
        frames(6);
        // The mode is still pending after six frames because no one updates the background here,
        // and the front end does not leave until that has stopped.
        ASSERT_NE(m_top->pendingChild(), nullptr);
        EXPECT_TRUE(m_top->pendingChild()->isKindOf(c.mode));
        EXPECT_EQ(m_top->loadingScreen, 1);
        EXPECT_EQ(front->unloadLevelOnExit, c.unloadsLevel);
    }
}

TEST_F(FrontEndStateTest, CancelGoesBackAndQuitEndsTheGameOnceTheFrontEndHasLeft)
{
    m_top->languageChosen = 1;
    m_script = {
        [](FrontEndState& f) { f.setNextMenu(17); }, // main menu: number of players
        [](FrontEndState& f) { f.previousMenu(); },  // cancel: back to the main menu
        [](FrontEndState& f) { f.setNextMenu(23); }, // main menu: quit
    };
    FrontEndState* front = startFrontEnd({0, 17});
    frames(12);
    // Going back builds the main menu anew, hence the second 0. The quit id, 23, is not in the
    // list, as it never reaches the factory.
    EXPECT_EQ(m_asked, (std::vector<int32_t>{0, 17, 0}));
    EXPECT_EQ(m_top->quitRequested, 1);
    EXPECT_EQ(front->unloadLevelOnExit, 1);
    EXPECT_TRUE(front->isLeaveRequested());
    // The front end waits for its three closing frames and its background to stop; the
    // top state ends the game only after that.
    ASSERT_TRUE(front->backgroundClip->playing);
    // Six frames are more than the three closing ones, so only the background, which is not
    // updated here, can still be holding the front end.
    frames(6);
    EXPECT_EQ(m_top->currentChild(), front);
    EXPECT_FALSE(m_top->isFinished());
    int32_t left = 0;
    for (int i = 0; i < 6 && !left; ++i)
    {
        // Now the background is updated as well and can stop; once the front end has gone, the top
        // state runs on alone.
        if (m_top->currentChild())
            m_top->panels[0]->update();
        // A nonzero result means the top state has finished, and the loop ends there without
        // updating it again.
        left = m_top->update();
    }
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(m_top->isFinished());
}

} // namespace
