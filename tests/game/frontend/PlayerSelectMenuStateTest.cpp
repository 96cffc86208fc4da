/*
 * Drives the player select menu key by key through the front end and checks what it writes into
 * the two player profiles and the current match. The tests open menu 14 by way of 17 and 2, choose
 * for player 1, see the panel reopen for player 2, and follow the menu on to 16 or back. The
 * fixture supplies the texts and the match round these checks rely on, and its helpers wait for
 * slides and panel changes to end before the next key is sent. A test that loops over cases goes
 * back to the main menu before it opens the select again.
 */
#include "game/frontend/PlayerNumMenuState.h"
#include "game/frontend/PlayerSelectMenuState.h"
#include "game/frontend/QuickGameMenuState.h"
#include "game/frontend/StartWaitState.h"
#include "game/match/PlayerProfile.h"
#include "tests/game/frontend/FrontEndMenuTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

// The shell with the second pad missing until the test plugs it in.
class OnePadApplication : public OsApplication
{
public:
    // Pads are counted from 0 here, so number 1 is the second one; other numbers report a pad as
    // present.
    int32_t isControllerPresent(int32_t number) override { return number == 1 ? secondPad : 1; }
    int32_t secondPad = 0;
};

// The roster texts made here spell out their own column and index, such as "c3-10", so a failed
// comparison shows whether the wrong column or the wrong entry was copied into a profile.
class PlayerSelectTest : public FrontEndMenuTest
{
protected:
    PlayerSelectTest()
    {
        write("Strings/ZezovGame_eng.str", table("G-", 60));
        // The roster's text columns, as the language menu appends them.
        for (size_t column = 1; column < top->playerRoster.size(); ++column)
            for (int i = 0; i < ZezovTopState::kRosterSize; ++i)
                top->playerRoster[column].emplace_back(
                    BcString().format("c%d-%d", static_cast<int>(column), i));
        // Round 0 has to exist before a choice is confirmed: the accuracy for player 2's character
        // is stored in the current round and read back from there.
        top->currentMatch.setRound(0, BcString(), 0, 0.0f, 0, 1, 1, 501);
    }
    // The ids are the number of players, the quick game and the player select. Passing through
    // them in this order fills the history, which is why cancel on player 1 can lead back to menu
    // 2.
    PlayerSelectMenuState* open() { return openThrough<PlayerSelectMenuState>({17, 2, 14}); }
    // Null as soon as another menu is current, which the tests use to see that the select was
    // left. Fetch it again after a change of menu instead of keeping the pointer.
    PlayerSelectMenuState* menu() const { return current<PlayerSelectMenuState>(); }
    bool choosing() const
    {
        // Three things must hold before a key counts as a choice: the stage, no box lying over the
        // menu, and a flash movie that takes input. The stage alone would also be true with the
        // press-start box open.
        PlayerSelectMenuState* m = menu();
        return m && m->stage == PlayerSelectMenuState::kChoosing && !m->currentChild() &&
               m->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    // Moves the highlight and waits for the slide to end.
    void move(uint32_t key, int times = 1)
    {
        // With times at 0 nothing is pressed and the highlight stays, which the cases that want
        // index 1 rely on. One key is sent per slide, so two presses cannot merge into one.
        for (int i = 0; i < times; ++i)
        {
            tick(key);
            ASSERT_TRUE(tickUntil([&] { return !menu()->sliding(); }));
        }
    }
    // Select on player 1: the panel closes and reopens for player 2.
    void toPlayerTwo()
    {
        // A failed assertion in here ends this helper and not the test, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. The slot check tells the reopened panel from the one player 1
        // was using.
        tick(kKeySelect);
        ASSERT_TRUE(tickUntil([&] { return choosing(); }));
        ASSERT_EQ(menu()->slot, 1);
    }
    static std::string name(const PlayerProfile& p) { return p.name().c_str(); }
    std::string roster(int index) const { return top->playerRoster[0][static_cast<size_t>(index)].c_str(); }

    OnePadApplication onePad;
};

TEST_F(PlayerSelectTest, TheNumberOfPlayersNamesTheHumansAndTheQuickGameFollows)
{
    // Both passes run on the same front end, so the second one also shows that going back has left
    // nothing behind from the first.
    for (int32_t humans : {1, 2})
    {
        SCOPED_TRACE(humans);
        PlayerNumMenuState* players = openThrough<PlayerNumMenuState>({17});
        ASSERT_NE(players, nullptr);
        EXPECT_EQ(players->flashMenu, top->flashMenus[ZezovTopState::kMenu2].get());
        EXPECT_STREQ(players->itemTexts[1].c_str(), "L1-62");
        EXPECT_STREQ(players->descriptions[0].c_str(), "L1-112");
        // The pad takes part and the second player's device is held back on every tick.
        OsInputManager::instance()->setDeviceEnabled(2, 0);
        // Both devices are set to the opposite of what the menu wants. The single tick that
        // follows, with or without a key, has to put both right.
        OsInputManager::instance()->setDeviceEnabled(6, 1);
        if (humans == 2)
            tick(kKeyDown);
        else
            tick();
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(2), 1);
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(6), 0);
        tick(kKeySelect);
        ASSERT_TRUE(tickUntil([&] { return current<QuickGameMenuState>() != nullptr; }));
        // The first option stands for one human and the second for two, so the down key sent above
        // is what makes this 2.
        EXPECT_EQ(top->humanPlayers, humans);
        EXPECT_EQ(frontEnd->currentMenu, 2);
        // Back through the number of players to the main menu.
        frontEnd->previousMenu();
        // previousMenu() picks where to go; the current menu still has to be asked to leave before
        // the change happens.
        frontEnd->currentChild()->requestLeave();
        ASSERT_TRUE(tickUntil([&] { return current<PlayerNumMenuState>() != nullptr; }));
        tickUntil([&] { return current<PlayerNumMenuState>()->flashMenu->inputState() ==
                               GsFlashMenu::kAcceptingInput; });
        tick(kKeyCancel);
        ASSERT_TRUE(tickUntil([&] { return standIn() != nullptr; }));
        // Backing out of the first menu empties the history, so the next pass starts from the same
        // state.
        EXPECT_EQ(frontEnd->historyCount, 0);
    }
}

TEST_F(PlayerSelectTest, TheHighlightWrapsOverOneToTenAndTheProfileFollowsIt)
{
    // Set to 1 beforehand so that the 0 expected after opening proves the menu cleared it.
    top->profiles[0]->setOptionWord2(1);
    ASSERT_NE(open(), nullptr);
    PlayerSelectMenuState* m = menu();
    EXPECT_EQ(m->flashMenu, top->flashMenus[ZezovTopState::kPlayerSelectMenu].get());
    EXPECT_STREQ(m->title.c_str(), "L1-32 1");
    EXPECT_STREQ(m->descriptions[0].c_str(), "L1-193 L1-102");
    PlayerProfile& one = *top->profiles[0];
    // Roster entry 1, its control option cleared.
    EXPECT_EQ(name(one), roster(1));
    EXPECT_EQ(one.optionWord2(), 0);
    struct Step
    {
        const char* what;
        uint32_t key;
        int times;
        int32_t index;
    };
    // The steps build on each other: 1 up to 10, down to 1, down twice to 3, up to 2. The order
    // therefore matters, and a new step must start from the index the one before it ended on.
    const std::vector<Step> steps{
        {"up on 1 goes to 10", kKeyUp, 1, 10},
        {"down on 10 goes to 1", kKeyDown, 1, 1},
        {"down twice: 3", kKeyDown, 2, 3},
        {"up once: 2", kKeyUp, 1, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // The profile holds the new character as soon as the slide starts.
        tick(step.key);
        // While the slide runs, selected still holds the old index and target the new one. For
        // "down twice: 3" the first press gives target 2 from selected 1, and the remaining press
        // is sent after the slide has ended.
        const int32_t first = step.key == kKeyUp
                                  ? PlayerSelectMenuState::previousIndex(m->selected, 10)
                                  : PlayerSelectMenuState::nextIndex(m->selected, 10);
        EXPECT_EQ(m->target, first);
        EXPECT_EQ(name(one), roster(first));
        ASSERT_TRUE(tickUntil([&] { return !m->sliding(); }));
        if (step.times > 1)
            move(step.key, step.times - 1);
        EXPECT_EQ(m->selected, step.index);
        EXPECT_EQ(name(one), roster(step.index));
        EXPECT_STREQ(one.modelName().c_str(), roster(step.index).c_str());
        // Pairs each profile text with the roster column it is filled from. At index 10,
        // secondName must read "c1-10" and the last extra string "c5-10".
        for (auto [text, list] : {std::pair{&one.secondName(), 1}, std::pair{&one.thirdName(), 2},
                                  std::pair{&one.extraString(0), 3},
                                  std::pair{&one.extraString(1), 4},
                                  std::pair{&one.extraString(2), 5}})
        {
            std::string expected = "c";
            expected.append(std::to_string(list)).append("-").append(std::to_string(step.index));
            EXPECT_EQ(std::string(text->c_str()), expected);
        }
    }
    // Left and right flip the control option; the label follows.
    tick(kKeyLeft);
    EXPECT_EQ(one.optionWord2(), 1);
    tick(kKeyRight);
    EXPECT_EQ(one.optionWord2(), 0);
}

TEST_F(PlayerSelectTest, ThePlayerTwoChoiceSetsTheComputersAccuracyByRosterIndex)
{
    const std::vector<std::pair<int32_t, float>> cases{
        {1, 0.7f}, {2, 0.3f}, {3, 0.7f}, {4, 0.2f}, {5, 0.5f},
        {6, 0.0f}, {7, 0.0f}, {8, 0.5f}, {9, 0.3f}, {10, 0.2f},
    };
    for (const auto& [index, accuracy] : cases)
    {
        SCOPED_TRACE(index);
        // A value outside the table, so an accuracy left over from the previous case cannot pass
        // for a new one. This matters for 2 and 9, 4 and 10 and the other indexes that share a
        // value.
        top->currentMatch.setCurrentAccuracy(-1.0f);
        ASSERT_NE(open(), nullptr);
        move(kKeyDown); // player 1 takes index 2, so player 2 starts at index 1
        ASSERT_NO_FATAL_FAILURE(toPlayerTwo());
        ASSERT_EQ(menu()->selected, 1);
        EXPECT_STREQ(menu()->title.c_str(), "L1-32 2");
        // The shorter way round to the index.
        if (index <= 6)
            move(kKeyDown, index - 1);
        else
            move(kKeyUp, 11 - index);
        EXPECT_EQ(name(*top->profiles[1]), roster(index));
        tick(kKeySelect);
        // The venue select follows.
        ASSERT_TRUE(tickUntil([&] { return menu() == nullptr && frontEnd->currentChild(); }));
        // Confirming player 2 goes forward to menu 16, where player 1's confirmation stayed on 14.
        EXPECT_EQ(frontEnd->currentMenu, 16);
        EXPECT_FLOAT_EQ(top->currentMatch.current().opponentAccuracy, accuracy);
        // Back to the main menu for the next case.
        frontEnd->setNextMenu(0);
        frontEnd->currentChild()->requestLeave();
    }
}

TEST_F(PlayerSelectTest, PlayerTwoStartsOnAnotherProfessionalThanPlayerOneTook)
{
    struct Case
    {
        int downs;         // moves of player 1 from index 1
        int32_t taken;     // player 1's choice
        int32_t offered;   // where player 2 starts
    };
    // Player 2 is offered index 1 unless player 1 took it, and then index 2. Nine moves down from
    // 1 reach 10, which covers the far end of the roster.
    for (const Case& c : {Case{0, 1, 2}, Case{1, 2, 1}, Case{9, 10, 1}})
    {
        SCOPED_TRACE(c.taken);
        ASSERT_NE(open(), nullptr);
        move(kKeyDown, c.downs);
        ASSERT_EQ(menu()->selected, c.taken);
        ASSERT_NO_FATAL_FAILURE(toPlayerTwo());
        // Both indexes must already agree on the offer: a target that differed from selected would
        // mean a slide is pending. The profile has to hold the offered character without a key
        // being pressed.
        EXPECT_EQ(menu()->selected, c.offered);
        EXPECT_EQ(menu()->target, c.offered);
        EXPECT_EQ(name(*top->profiles[0]), roster(c.taken));
        EXPECT_EQ(name(*top->profiles[1]), roster(c.offered));
        // Confirmed at once: two different professionals meet.
        tick(kKeySelect);
        ASSERT_TRUE(tickUntil([&] { return menu() == nullptr && frontEnd->currentChild(); }));
        EXPECT_NE(name(*top->profiles[0]), name(*top->profiles[1]));
        frontEnd->setNextMenu(0);
        frontEnd->currentChild()->requestLeave();
    }
}

TEST_F(PlayerSelectTest, CancelOnPlayerTwoStartsAgainAtPlayerOneAndOnPlayerOneGoesBack)
{
    ASSERT_NE(open(), nullptr);
    move(kKeyDown, 2); // player 1: index 3
    ASSERT_NO_FATAL_FAILURE(toPlayerTwo());
    EXPECT_EQ(name(*top->profiles[1]), roster(1));
    // From index 1, two presses up wrap over 10 to 9.
    move(kKeyUp, 2); // player 2: index 9
    PlayerSelectMenuState* first = menu();
    tick(kKeyCancel);
    // Cancel enters menu 14 again with a new state object, so the old pointer is compared and not
    // used any further.
    ASSERT_TRUE(tickUntil([&] { return menu() && menu() != first && choosing(); }));
    EXPECT_EQ(menu()->slot, 0);
    EXPECT_EQ(frontEnd->currentMenu, 14);
    // Still the three entries 17, 2 and 14: starting over adds nothing to the history, and the
    // next cancel can therefore go back to 2.
    EXPECT_EQ(frontEnd->historyCount, 3);
    // Player 2 keeps the character it showed last; player 1 starts again at index 1.
    EXPECT_EQ(name(*top->profiles[1]), roster(9));
    EXPECT_EQ(name(*top->profiles[0]), roster(1));

    tick(kKeyCancel);
    ASSERT_TRUE(tickUntil([&] { return current<QuickGameMenuState>() != nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, 2);
}

TEST_F(PlayerSelectTest, ThePadIsHeldBackOnlyWhileASecondHumanChooses)
{
    struct Case
    {
        int32_t humans;
        int32_t padWhilePlayerTwo;
    };
    // With one human, player 2 is the computer and the pad stays with player 1. With two, the pad
    // is held back while player 2 chooses and device 6 is enabled in its place.
    for (const Case& c : {Case{1, 1}, Case{2, 0}})
    {
        SCOPED_TRACE(c.humans);
        // Set directly because open() passes through menu 17 without choosing an option there.
        top->humanPlayers = c.humans;
        ASSERT_NE(open(), nullptr);
        tick();
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(2), 1);
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(6), 0);
        move(kKeyDown); // player 1 takes index 2, so player 2 starts at index 1
        ASSERT_NO_FATAL_FAILURE(toPlayerTwo());
        tick();
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(2), c.padWhilePlayerTwo);
        // The two devices are opposites: one is enabled exactly when the other is not.
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(6), 1 - c.padWhilePlayerTwo);
        // Keyboard input still reaches the menu.
        move(kKeyDown);
        EXPECT_EQ(menu()->selected, 2);
        // Leaving gives the pad back.
        tick(kKeySelect);
        ASSERT_TRUE(tickUntil([&] { return menu() == nullptr && frontEnd->currentChild(); }));
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(2), 1);
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(6), 0);
        frontEnd->setNextMenu(0);
        frontEnd->currentChild()->requestLeave();
    }
}

TEST_F(PlayerSelectTest, WithoutTheSecondPadThePressStartBoxComesBackUntilItIsThere)
{
    // Has to come before the menu opens, as the check for the second pad decides whether the box
    // appears.
    OsCore::instance()->setApplication(&onePad);
    top->humanPlayers = 2;
    EXPECT_TRUE(tickUntil([&] { return standIn() != nullptr; }));
    for (int32_t id : {17, 2, 14})
        frontEnd->setNextMenu(id);
    standIn()->requestLeave();
    auto box = [&]() -> StartWaitState*
    {
        // Looks the box up anew on each call, since closing it and opening another replaces the
        // state. The class is checked before the cast because the menu's child could be of another
        // kind.
        BcState* child = menu() ? menu()->currentChild() : nullptr;
        return child && child->isKindOf(StartWaitState::staticClassId())
                   ? static_cast<StartWaitState*>(child)
                   : nullptr;
    };
    // The box is up before anything can be chosen, and again after it was closed.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(tickUntil([&] { return box() && box()->stage() == BcState::kRunning; }));
        EXPECT_STREQ(box()->prompt.c_str(), "G-51\nG-52\n");
        EXPECT_EQ(menu()->selected, 1);
        tick(kKeyDown); // not seen by the menu
        EXPECT_EQ(menu()->target, 1);
        // The pad is plugged in before the second box is closed, so the check made on closing
        // finds it and no third box opens.
        if (round == 1)
            onePad.secondPad = 1;
        tick(kKeySelect);
        // Closed: with the pad still missing a new box opens at once.
        ASSERT_TRUE(tickUntil([&] { return box() == nullptr || box()->opening == 1; }));
        EXPECT_EQ(box() != nullptr, round == 0);
    }
    // The pad is there: no box, and the menu takes its keys.
    ASSERT_TRUE(tickUntil([&] { return choosing(); }));
    // A few idle ticks give a box that comes up late the chance to show itself.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(box(), nullptr);
    move(kKeyDown);
    EXPECT_EQ(menu()->selected, 2);
    // onePad is destroyed with this class, before the base fixture, so the core must be pointed
    // back at the usual application first.
    OsCore::instance()->setApplication(&application);
}

} // namespace
