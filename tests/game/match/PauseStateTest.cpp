/*
 * Drives a whole match through its pause with simulated keys and checks what the pause stops,
 * shows and gives back. The fixture makes the match the root state, so a tick reaches the play
 * state, the pause and its menu as one chain, and small accessors look down that chain from the
 * match pointer. That is why newMatch has to run before they are used. Keys for the menu are sent
 * only once it accepts input. The sound options factory, the time scale and the singletons outlive
 * a match, so the fixture restores or destroys them at the end.
 */
#include "tests/game/frontend/MenuTestSupport.h"

#include "base/BcTimer.h"
#include "game/frontend/ConfirmState.h"
#include "game/match/AimOverlay.h"
#include "game/match/Dartboard.h"
#include "game/match/GameOverState.h"
#include "game/match/GamePauseState.h"
#include "game/match/GamePlayState.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/PauseMenuState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "objects/StaticCamera.h"
#include "scene/GsScreenRecorder.h"
#include "tests/support/ScopedInstances.h"
#include "tools/ShaderScriptWriter.h"
#include "world/GsObjectRegistry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int32_t kPauseKey = 80; // "p"

// Stands in for the sound options: after two frames it sends the pause back to its menu.
class FakeSoundOptions : public BcState
{
public:
    // Counts the instances built, so a test can tell whether the menu really went through the
    // factory.
    FakeSoundOptions() { ++made; }
    static BcState* make() { return new FakeSoundOptions(); }
    static int made;

protected:
    int32_t run() override
    {
        // The first run raises the count to 1 and returns 0 to stay; the second sets the choice
        // and returns 1 to end.
        if (++frames < 2)
            return 0;
        // The cast gives null under a parent of another kind; the state then ends without setting
        // a choice.
        if (auto* pause = bcCast<GamePauseState>(parent()))
            pause->setChoice(GamePauseState::kOpenPauseMenu);
        return 1;
    }

private:
    int frames = 0;
};
int FakeSoundOptions::made = 0;

// A match of a human (who aims and never throws) against the computer as the root, on the
// menus' content with the pause movies added, "Pause" on the key P.
class PauseTest : public MenuTest
{
protected:
    PauseTest()
    {
        writeMovie("PauseBG", labelledMovie({}, {{"bg_loop", 100}, {"base_stop", 300}}));
        writeMovie("menu_pause_information", labelledMovie({"stop"}, {}));
        loadTop();
        OsActionMap* actions = OsActionMap::instance();
        actions->bindKey(actions->intern("Pause"), "p", OsActionMap::kPlain, 1.0f);
        // The 501 agrees with the HUD scores set in newMatch, and the second names below are the
        // headings that the statistics test expects.
        top->currentMatch.setRound(0, "round", 1, 0.0f, 0, 3, 1, 501);
        top->profiles[0]->setSecondName(BcString("Hadley"));
        top->profiles[1]->setSecondName(BcString("Stroud"));
        // The factory is reached by reference and shared between tests, so its old value is kept
        // here before a test replaces it.
        m_savedFactory = GamePauseState::soundOptionsFactory();
        FakeSoundOptions::made = 0;
    }
    ~PauseTest() override
    {
        GamePauseState::soundOptionsFactory() = m_savedFactory;
        // The state tree goes first, while the objects and singletons it was built on still exist.
        // The registry's objects are released before the registry itself is destroyed.
        BcState::destroy(root);
        root = nullptr;
        GsObjectRegistry::instance()->releaseObjects();
        // A test may end with the pause still open, as the sound options test does, which leaves
        // the scale at 0. Without this line the next test's game time would stand still.
        BcFrameClock::instance()->setTimeScale(1.0f);
        StaticCamera::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    void newMatch()
    {
        // Tests call this once per table row, so the previous match is destroyed before a new one
        // is built. Pointers a test took from the old match are invalid from here on.
        BcState::destroy(root);
        GsObjectRegistry::instance()->releaseObjects();
        match = new ZezovGameState();
        match->built = 1;
        match->startIntro = 0;
        match->board = new Dartboard();
        match->cameras = new MatchCameraSet(match);
        // The last argument marks the human: 1 for side 0, 0 for side 1.
        match->players[0] = new ZezovPlayer(BcString("human"), match, 0, 1);
        match->players[1] = new ZezovPlayer(BcString("stroud"), match, 1, 0);
        match->hud.load();
        match->hud.setScore(0, 501);
        match->hud.setScore(1, 501);
        root = match;
        // The match needs some frames to reach its play state, so this waits for the aim before
        // handing over. A failed assertion here returns from newMatch only; the calling test goes
        // on.
        ASSERT_TRUE(tickUntil([&] { return play() && match->players[0]->aiming == 1; }));
        tick();
    }

    void pauseKey(bool down)
    {
        application.keyboard().onKey(kPauseKey, down ? 1 : 0);
    }
    // A frame with P held.
    void tickPause()
    {
        // The key is let go after a single frame, because a "Pause" still held when the pause
        // closes opens it again in the following frame.
        pauseKey(true);
        tick();
        pauseKey(false);
    }

    // Null while the match has another current child, for example once the game over state has
    // taken over. The match itself must exist.
    GamePlayState* play() const { return dynamic_cast<GamePlayState*>(match->currentChild()); }
    GamePauseState* pause() const
    {
        // Each accessor tests the one above it, so a missing link anywhere in the chain gives null
        // and the wait loops can poll at any time.
        return play() ? bcCast<GamePauseState>(play()->currentChild()) : nullptr;
    }
    PauseMenuState* menu() const
    {
        return pause() ? bcCast<PauseMenuState>(pause()->currentChild()) : nullptr;
    }
    bool menuTakesInput() const
    {
        // A menu state alone is not enough: its flash menu has to exist and to have reached the
        // accepting state.
        return menu() && menu()->flashMenu &&
               menu()->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    // Opens the pause and waits for its menu.
    void openPause()
    {
        tickPause();
        ASSERT_TRUE(tickUntil([&] { return menuTakesInput(); }));
    }
    static float gameTime() { return BcFrameClock::instance()->gameTime(); }
    static float timeScale() { return BcFrameClock::instance()->timeScale(); }

    ZezovGameState* match = nullptr;
    GamePauseState::MenuFactory m_savedFactory = nullptr;
};

TEST_F(PauseTest, PauseStopsGameTimeAndBothWaysOutRestoreTheViewTheHudAndTheClock)
{
    struct Way
    {
        const char* name;
        uint32_t key;
    };
    // Select on the first entry resumes, and cancel leaves without picking an entry; both must
    // pass the same checks.
    for (const Way& way : {Way{"resume", kKeySelect}, Way{"cancel", kKeyCancel}})
    {
        SCOPED_TRACE(way.name);
        newMatch();
        GamePlayState* playing = play();
        ASSERT_NE(playing, nullptr);
        // Kept because the pause switches to kPauseView and has to come back to this view,
        // whichever it was.
        const int32_t view = match->cameras->currentView;
        ASSERT_TRUE(match->hud.scorePanelShowing());
        // The pause opens at the next frame.
        tickPause();
        tick();
        ASSERT_NE(pause(), nullptr);
        // Read only once the pause state is in place, since game time may still move in the frames
        // before.
        const float frozen = gameTime();
        // The menu opens on the wall clock while game time stands still.
        ASSERT_TRUE(tickUntil([&] { return menuTakesInput(); }));
        // Compared exactly, without a tolerance: at a time scale of 0 the frames spent opening the
        // menu must add nothing.
        EXPECT_EQ(gameTime(), frozen);
        ASSERT_NE(pause(), nullptr);
        EXPECT_EQ(playing->paused, 1);
        EXPECT_FLOAT_EQ(timeScale(), 0.0f);
        EXPECT_EQ(match->cameras->currentView, GamePauseState::kPauseView);
        EXPECT_STREQ(match->cameras->view(GamePauseState::kPauseView)->pointNames[0].c_str(),
                     "OutsideCam@z1");
        EXPECT_FALSE(match->hud.scorePanelShowing());
        EXPECT_EQ(GamePauseState::background()->playing, 1) << "the background plays";
        for (int i = 0; i < 5; ++i)
            tick();
        EXPECT_EQ(gameTime(), frozen);

        // "Pause" held from here on: the frame in which the pause closes does not look at
        // it; the next one opens the pause again.
        pauseKey(true);
        tick(way.key);
        ASSERT_TRUE(tickUntil([&] { return playing->currentChild() == nullptr; }));
        // A pause asked for in the closing frame would wait here as the pending child before
        // becoming the current one.
        EXPECT_EQ(playing->pendingChild(), nullptr);
        EXPECT_EQ(playing->paused, 0);
        EXPECT_EQ(playing->resumeGuard, 0);
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        EXPECT_EQ(match->cameras->currentView, view);
        EXPECT_TRUE(match->hud.scorePanelShowing());
        EXPECT_EQ(GamePauseState::background()->playing, 0);
        EXPECT_EQ(top->flashMenus[ZezovTopState::kMenu3]->clockMode, 0);
        // The menu played out to closed, and the panels it drove are back on game time.
        EXPECT_EQ(top->flashMenus[ZezovTopState::kMenu3]->inputState(), GsFlashMenu::kClosed);
        EXPECT_EQ(GamePauseState::background()->clockMode, 0);
        tick();
        pauseKey(false);
        EXPECT_GT(gameTime(), frozen) << "game time runs again";
        // One frame after the close the new pause may be current or still pending; either shows
        // that the held key was seen.
        EXPECT_TRUE(playing->currentChild() || playing->pendingChild());
    }
}

TEST_F(PauseTest, QuitAsksFirstAndAYesLosesTheMatchForTheHumanSide)
{
    struct Row
    {
        const char* name;
        std::vector<uint32_t> answer; // in the question box
        bool quits;
    };
    // Select alone answers no, so the box starts on that answer, and right moves to yes first.
    for (const Row& row : {Row{"right, select", {kKeyRight, kKeySelect}, true},
                           Row{"select", {kKeySelect}, false}})
    {
        SCOPED_TRACE(row.name);
        newMatch();
        // The tournament record belongs to the top state and outlives the match. Without this
        // reset the second row would still read the loss recorded by the first.
        top->currentMatch.recordResult(0);
        openPause();
        // Resume is the first entry and the sound options the second, so two steps down reach
        // quit.
        tick(kKeyDown);
        tick(kKeyDown);
        tick(kKeySelect);
        ConfirmState* question = nullptr;
        // The box is looked up afresh on each poll and must be running before the answer is sent.
        ASSERT_TRUE(tickUntil([&] {
            question = menu() ? bcCast<ConfirmState>(menu()->currentChild()) : nullptr;
            return question && question->stage() == BcState::kRunning;
        }));
        for (uint32_t key : row.answer)
            tick(key);
        if (row.quits)
        {
            // A yes replaces the play state with the game over state. The clock must run at 1
            // there too, although the pause was never left by resuming.
            ASSERT_TRUE(tickUntil([&] { return dynamic_cast<GameOverState*>(match->currentChild()); },
                                  80));
            EXPECT_EQ(top->currentMatch.round(0).result, TournamentRound::kLost);
            EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        }
        else
        {
            // The box has to be gone and the menu accepting input again; either alone could hold
            // while the box is still closing or opening.
            ASSERT_TRUE(tickUntil([&] { return menuTakesInput() && !menu()->currentChild(); }));
            EXPECT_EQ(menu()->quitAnswer, 0);
            // A few more frames give a wrongly taken answer time to close the menu or record a
            // result.
            for (int i = 0; i < 3; ++i)
                tick();
            EXPECT_NE(menu(), nullptr) << "no keeps the menu open";
            EXPECT_EQ(top->currentMatch.round(0).result, 0);
        }
    }
}

TEST_F(PauseTest, SoundOptionsOpenFromThePauseMenuAndReturnToIt)
{
    struct Row
    {
        const char* name;
        GamePauseState::MenuFactory factory;
        int made;
    };
    // With no factory the menu still closes and opens again, but nothing is built, so the count
    // stays 0.
    for (const Row& row : {Row{"the options", &FakeSoundOptions::make, 1},
                           Row{"no options screen", nullptr, 0}})
    {
        SCOPED_TRACE(row.name);
        GamePauseState::soundOptionsFactory() = row.factory;
        FakeSoundOptions::made = 0;
        newMatch();
        openPause();
        tick(kKeyDown);
        tick(kKeySelect);
        // The menu closes and a new one opens: told apart by their input states, since the new
        // menu may take the freed one's address.
        ASSERT_TRUE(tickUntil([&] { return !menuTakesInput(); }));
        // This wait has to come second: on its own it would succeed at once on the old menu.
        ASSERT_TRUE(tickUntil([&] { return menuTakesInput(); }));
        EXPECT_EQ(FakeSoundOptions::made, row.made);
        EXPECT_FLOAT_EQ(timeScale(), 0.0f) << "still paused";
        EXPECT_EQ(play()->paused, 1);
    }
}

TEST_F(PauseTest, TheStatisticsOverlayShowsBothSidesFromTheirProfiles)
{
    newMatch();
    // Side 0: a maximum and a 100 in two visits; side 1: one visit of 140, two darts into
    // the next.
    top->profiles[0]->addMatchStatistics(60, 60, 60, 3, 0, 0, 0);
    // Side 0 now has 180 + 100 = 280 from six darts in two visits: 280 / 6 = 46.67 a dart and 280
    // / 2 = 140.00 a visit.
    top->profiles[0]->addMatchStatistics(20, 20, 60, 3, 0, 0, 0);
    // Side 1 has 140 from three darts in one visit: 140 / 3 = 46.67 a dart and 140.00 a visit, the
    // same averages as side 0.
    top->profiles[1]->addMatchStatistics(60, 60, 20, 3, 0, 0, 0);
    // The scores left are read from the HUD, not worked out from the profiles: side 1 shows 301,
    // which is 200 below 501, while its profile holds only 140.
    match->hud.setScore(0, 221);
    match->hud.setScore(1, 301);
    const StringTable* texts = StringTableManager::instance()->findOrLoad("Menu");
    const std::vector<PauseMenuState::StatisticsLine> lines =
        PauseMenuState::statisticsLines(*match, *texts);
    std::vector<std::pair<std::pair<float, float>, std::string>> got;
    for (const auto& line : lines)
        got.push_back({{line.x, line.y}, line.text.c_str()});
    // The second block repeats the first 132 lower, so the name moves from y 104 to 236. Since the
    // averages agree, the counts tell the sides apart: the 180 shows in L1-174, the 140 in L1-176
    // and the 100 in L1-178.
    const std::vector<std::pair<std::pair<float, float>, std::string>> expected{
        {{48, 104}, "Hadley"},
        {{96, 134}, "L1-173: 221"},
        {{308, 134}, "L1-174: 1"},
        {{96, 158}, "L1-175: 46.67"},
        {{308, 158}, "L1-176: 0"},
        {{96, 182}, "L1-177: 140.00"},
        {{308, 182}, "L1-178: 1"},
        {{48, 236}, "Stroud"},
        {{96, 266}, "L1-173: 301"},
        {{308, 266}, "L1-174: 0"},
        {{96, 290}, "L1-175: 46.67"},
        {{308, 290}, "L1-176: 1"},
        {{96, 314}, "L1-177: 140.00"},
        {{308, 314}, "L1-178: 0"},
    };
    EXPECT_EQ(got, expected);

    // Drawn once the menu and the information panel stand at their loops.
    openPause();
    ASSERT_TRUE(tickUntil([&] { return menu()->infoMovie && menu()->infoMovie->playFromReached; }));
    tick();
    // A line's first glyph stands at the line's own position, so finding that position among the
    // white glyphs shows the line was drawn. The wording was already compared above.
    const auto glyphs = glyphsOf(kWhite);
    for (const auto& line : expected)
    {
        const std::pair<float, float> at = line.first;
        EXPECT_NE(std::find(glyphs.begin(), glyphs.end(), at), glyphs.end())
            << line.second << " at " << at.first << ", " << at.second;
    }
}

// The aiming overlay (the human's crosshair and power meter) goes with the pause: while the
// pause menu or its sound options show, the match draws the venue alone, and the overlay comes
// back with the aim when the pause closes.
TEST_F(PauseTest, NoAimingOverlayShowsWhileAPausePanelIsOpen)
{
    write("textures/meter.tga", solidTga(8, 8, 30, 30, 30, 255));
    write("Shaders/PowerMeter/PowerMeter.shader",
          tools::writeShaderScript(
              {{"meter", {"cull none"}, {{{"map textures/meter.tga", "blendfunc add"}}}}}));
    write("Shaders/Crosshair/Crosshair.shader",
          tools::writeShaderScript({{"crosshair", {"cull none"}, {{{"map textures/red.tga"}}}}}));
    // The shader and texture files must be written by now. This call asks for the meter, and
    // loadRequested then loads what was asked for.
    top->humanThrower->loadPowerMeter();
    BcResourceManager::instance()->loadRequested();
    ASSERT_NE(top->humanThrower->powerMeterBitmap(), nullptr);
    GamePauseState::soundOptionsFactory() = &FakeSoundOptions::make;
    const ScopedInstances<GsScreenRecorder> recording;
    GsScreenRecorder* recorder = GsScreenRecorder::instance();
    // Each call runs one frame and counts the meter's sprites drawn in it, so it moves the match
    // on as well as measuring it. Clearing first keeps earlier frames out of the count.
    const auto meterPieces = [&]
    {
        recorder->clear();
        tick();
        int pieces = 0;
        for (const GsScreenRecorder::Quad& quad : recorder->quads())
            if (quad.kind == GsScreenRecorder::QuadKind::sprite &&
                quad.owner.find("PowerMeter") != std::string::npos)
                ++pieces;
        return pieces;
    };
    // The thrower belongs to the top state, so this reference stays valid when newMatch replaces
    // the match.
    const AimOverlay& crosshair = *top->humanThrower->crosshair;
    newMatch();
    ASSERT_EQ(match->players[0]->thrower, top->humanThrower.get());
    EXPECT_GT(meterPieces(), 0) << "the human aims with the meter";
    EXPECT_EQ(crosshair.visible, 1);
    EXPECT_EQ(match->paused, 0);

    openPause();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(meterPieces(), 0) << "the pause menu";
    EXPECT_EQ(match->paused, 1);
    EXPECT_EQ(crosshair.visible, 0);
    // The sound options open from the menu and, after two frames, hand back to it.
    tick(kKeyDown);
    tick(kKeySelect);
    bool optionsSeen = false;
    // The old menu may still accept input in the first frames, so the loop ends only when the
    // options have been built and a menu accepts input again. The limit of 60 frames keeps a stuck
    // screen from hanging the test.
    for (int i = 0; i < 60 && !(optionsSeen && menuTakesInput()); ++i)
    {
        optionsSeen = optionsSeen || FakeSoundOptions::made > 0;
        EXPECT_EQ(meterPieces(), 0) << "frame " << i << " of the sound options";
        EXPECT_EQ(crosshair.visible, 0);
    }
    EXPECT_TRUE(optionsSeen);

    tick(kKeyCancel);
    ASSERT_TRUE(tickUntil([&] { return play()->currentChild() == nullptr; }));
    EXPECT_EQ(match->paused, 0);
    EXPECT_GT(meterPieces(), 0) << "the aim again";
    EXPECT_EQ(crosshair.visible, 1);
}

} // namespace
