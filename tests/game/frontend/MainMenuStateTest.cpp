#include "game/frontend/MainMenuState.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/FrontEndState.h"
#include "tests/game/frontend/MenuTestSupport.h"

#include <string>
#include <vector>

namespace
{

// The main menu as the first menu of a later front end (the language was chosen before);
// every other id opens a stand-in.
class MainMenuTest : public MenuTest
{
protected:
    MainMenuTest()
    {
        loadTop();
        drawMoviesFirst = false; // the front end's level draws them
        top->languageChosen = 1;
        frontEnd = new FrontEndState(
            [](int32_t id) -> BcState*
            {
                if (id == FrontEndState::kMainMenu)
                    return new MainMenuState();
                return new StandInMenu(id);
            });
        root = frontEnd;
    }
    // Null covers both no child and a child of another class, which lets the tests use it as the
    // sign that the main menu has gone.
    MainMenuState* menu() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(MainMenuState::staticClassId())
                   ? static_cast<MainMenuState*>(child)
                   : nullptr;
    }
    bool menuOpen() const
    {
        return menu() && menu()->flashMenu &&
               menu()->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    void open()
    {
        ASSERT_TRUE(tickUntil([&] { return menuOpen(); }));
    }
    // The question is a child of the main menu, not of the front end, so the menu stays the
    // current child while it is asked.
    ConfirmState* question() const
    {
        BcState* child = menu() ? menu()->currentChild() : nullptr;
        return child && child->isKindOf(ConfirmState::staticClassId())
                   ? static_cast<ConfirmState*>(child)
                   : nullptr;
    }

    FrontEndState* frontEnd = nullptr;
};

TEST_F(MainMenuTest, TextsComeFromTheMenuTableAndPrintOnlyOnceThePanelIsOpen)
{
    // Proves the loop really met the opening phase; without it the check for no white glyphs could
    // pass by never running.
    bool sawOpening = false;
    for (int i = 0; i < 40 && !menuOpen(); ++i)
    {
        tick();
        if (menu() && menu()->flashMenu &&
            menu()->flashMenu->inputState() == GsFlashMenu::kOpening)
        {
            sawOpening = true;
            EXPECT_TRUE(glyphsOf(kWhite).empty());
        }
    }
    ASSERT_TRUE(menuOpen());
    EXPECT_TRUE(sawOpening);
    MainMenuState* m = menu();
    EXPECT_EQ(m->flashMenu, top->flashMenus[ZezovTopState::kMenu6].get());
    EXPECT_STREQ(m->title.c_str(), "L1-27");
    const std::vector<std::string> items{"L1-45", "L1-46", "L1-47", "L1-48", "L1-49", "L1-50"};
    // The numbers are not a plain run: the sixth description is L1-88, and L1-87 is skipped.
    const std::vector<std::string> descriptions{"L1-82", "L1-83", "L1-84",
                                                "L1-85", "L1-86", "L1-88"};
    ASSERT_EQ(m->itemTexts.size(), items.size());
    ASSERT_EQ(m->descriptions.size(), descriptions.size());
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_STREQ(m->itemTexts[i].c_str(), items[i].c_str());
        EXPECT_STREQ(m->descriptions[i].c_str(), descriptions[i].c_str());
    }
    EXPECT_EQ(m->showExtraLine, 1);

    tick();
    // The title row and the six label rows of the arc, then the description row.
    std::vector<float> rows;
    // Neighbouring glyphs at the same height count as one row, so the five characters of "L1-45"
    // add a single 93.
    for (const auto& [x, y] : glyphsOf(kWhite))
        if (rows.empty() || rows.back() != y)
            rows.push_back(y);
    EXPECT_EQ(rows, (std::vector<float>{50, 93, 143, 193, 243, 293, 343, 375}));
}

TEST_F(MainMenuTest, EachOptionNamesItsMenuAndTheModesSetTheGameType)
{
    struct Case
    {
        int option;
        int32_t menuId;
        int32_t gameType; // -1: left as it was
    };
    // Options 2 and 3 both open menu 6, so only the game type tells them apart.
    const std::vector<Case> cases{
        {0, 17, ZezovTopState::kQuickGame},  {1, 3, -1}, {2, 6, ZezovTopState::kTournamentGame},
        {3, 6, ZezovTopState::kCareerGame},  {4, 8, -1}, {5, 10, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option);
        if (frontEnd->currentChild() && !menu())
        {
            // Back from the stand-in to the main menu, as a cancel would go.
            frontEnd->previousMenu();
            frontEnd->currentChild()->requestLeave();
        }
        open();
        // A marker none of the modes is expected to set: it must survive options 1, 4 and 5 and be
        // replaced by the others.
        top->gameType = 99;
        // Counts from the first option, so option 3 takes three presses; this relies on each
        // reopened menu starting at the top.
        for (int i = 0; i < c.option; ++i)
            tick(kKeyDown);
        tick(kKeySelect);
        ASSERT_TRUE(tickUntil([&] { return menu() == nullptr && frontEnd->currentChild(); }));
        EXPECT_EQ(frontEnd->currentMenu, c.menuId);
        // Stays 1 in each round, so going back must not leave the earlier entry behind.
        EXPECT_EQ(frontEnd->historyCount, 1);
        EXPECT_EQ(frontEnd->history[0], 0);
        // The cast holds because the wait above ruled out the main menu and the factory builds a
        // StandInMenu for every other id.
        auto* standIn = static_cast<StandInMenu*>(frontEnd->currentChild());
        EXPECT_EQ(standIn->menuId, c.menuId);
        EXPECT_EQ(top->gameType, c.gameType < 0 ? 99 : c.gameType);
    }
}

TEST_F(MainMenuTest, CancelAsksFirstNoKeepsTheMenuAndYesQuitsTheGame)
{
    open();
    tick(kKeyCancel);
    ASSERT_NE(question(), nullptr);
    EXPECT_STREQ(question()->question.c_str(), "L1-184");
    ASSERT_TRUE(tickUntil([&] { return question() && question()->stage() == BcState::kRunning; }));
    // No: the left choice.
    tick(kKeySelect);
    ASSERT_TRUE(tickUntil([&] { return question() == nullptr; }));
    EXPECT_EQ(menu()->quitAnswer, 0);
    // Further ticks show that a "no" has no delayed effect on the menu or the quit flag.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(menu()->stage(), BcState::kRunning);
    EXPECT_EQ(top->quitRequested, 0);

    // Yes: the right choice; the main menu names the quit at its next tick.
    tick(kKeyCancel);
    ASSERT_TRUE(tickUntil([&] { return question() && question()->stage() == BcState::kRunning; }));
    tick(kKeyRight);
    tick(kKeySelect);
    ASSERT_TRUE(tickUntil([&] { return question() == nullptr; }));
    // The menu may already have gone by now; the 1 then stands in for its answer, and the quit
    // checks below decide.
    EXPECT_EQ(menu() ? menu()->quitAnswer : 1, 1);
    ASSERT_TRUE(tickUntil([&] { return top->quitRequested == 1; }));
    EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kQuit);
}

TEST_F(MainMenuTest, TheMenuPlaysTheFrontEndMusicAndHoldsTheLogoWhileItRuns)
{
    open();
    MusicPlayer* music = MusicPlayer::instance();
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    // Track 0 may be playing already or still be waiting its turn; either is accepted.
    EXPECT_TRUE(music->current == 0 || music->pending == 0);
    GsFlashMovie* logo = frontEnd->logoClip;
    ASSERT_NE(logo, nullptr);
    // Held and playing are separate: the clip rests exactly at the time of "base_stop" while still
    // counting as playing.
    ASSERT_TRUE(tickUntil([&] { return logo->held == 1; }));
    EXPECT_EQ(logo->playing, 1);
    EXPECT_EQ(logo->elapsedMs, logo->findLabel("base_stop")->time);

    tick(kKeySelect);
    EXPECT_EQ(logo->held, 0); // plays on while the panel closes
    ASSERT_TRUE(tickUntil([&] { return menu() == nullptr; }));
    // Once the menu has gone the clip is stopped and back at its beginning.
    EXPECT_EQ(logo->playing, 0);
    EXPECT_EQ(logo->elapsedMs, 0u);
}

} // namespace
