/*
 * Drives the new-or-load menu frame by frame for tournament and career and checks its texts, both
 * of its options and cancel. The game type is put into the shared top state before the menu is
 * reached, and the results are read back from the next menu id, the front end's history and the
 * records in the top state. For a load, a save file goes into a temporary documents folder and the
 * save/load box is followed screen by screen until it closes. The history matters as much as the
 * next id, because it decides where a later step back leads.
 */
#include "game/frontend/NewOrLoadMenuState.h"

#include "game/frontend/SaveLoadState.h"
#include "game/match/PlayerProfile.h"
#include "platform/OsMemorycardPs2.h"
#include "tests/game/frontend/ModeMenuTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tools/SaveRecordWriter.h"

#include <string>
#include <vector>

namespace
{

// The new-or-load menu after the main menu, with the save files in a documents folder of the
// test's own.
class NewOrLoadMenuTest : public ModeMenuTest<NewOrLoadMenuState>
{
protected:
    NewOrLoadMenuTest() : ModeMenuTest(FrontEndState::kNewOrLoadMenu)
    {
        // The variable is set before the instance is dropped, so a memory card object made for
        // this test comes into being with the test's own folder already in place.
        m_env.set("ZEZOV_DOCUMENTS_DIR", m_documents.path().c_str());
        OsMemorycardPs2::destroyInstance();
    }
    // The destructor's body runs before the members are destroyed, so the instance goes while the
    // folder and the variable still exist.
    ~NewOrLoadMenuTest() override { OsMemorycardPs2::destroyInstance(); }

    void open(int32_t gameType)
    {
        // The game type has to be stored before the menu is reached: the texts, the kind of save
        // and the start id that follow depend on it.
        top->gameType = gameType;
        reach();
    }
    void writeSave(const tools::SaveRecordText& record) const
    {
        m_documents.write("My Games/" + tools::saveRecordFileName(record.kind) + ".save",
                          tools::writeSaveRecord(record));
    }
    // Null when no menu is open, when the menu has no child or when the child is of another class,
    // so it can be polled in every frame. The class id is checked before the static cast.
    SaveLoadState* box() const
    {
        BcState* child = menu() ? menu()->currentChild() : nullptr;
        return child && child->isKindOf(SaveLoadState::staticClassId())
                   ? static_cast<SaveLoadState*>(child)
                   : nullptr;
    }
    // Chooses "load" and runs the box to its end, pressing select on the screen that ends
    // it; the screens it showed.
    std::vector<int32_t> load()
    {
        choose(NewOrLoadMenuState::kLoadOption);
        std::vector<int32_t> screens;
        EXPECT_NE(box(), nullptr);
        // The limit of 150 frames keeps a box that stays open from hanging the test; the check
        // after the loop then reports it.
        for (int frame = 0; frame < 150 && box(); ++frame)
        {
            const int32_t id = box()->dialog().currentId();
            // An id is noted when it differs from the last one, so a screen that stands for many
            // frames counts once. The opening screen 0 can therefore appear a second time at the
            // end.
            if (screens.empty() || screens.back() != id)
                screens.push_back(id);
            // Screens 7, 8 and 9 wait for select. In the cases below they end a completed load, a
            // wrong check word and a missing file; the other screens pass without a key.
            tick(id == 7 || id == 8 || id == 9 ? uint32_t{kKeySelect} : 0u);
        }
        EXPECT_EQ(box(), nullptr);
        return screens;
    }

private:
    TempDirectory m_documents;
    ScopedEnvironment m_env;
};

TEST_F(NewOrLoadMenuTest, TheTextsFollowTheMode)
{
    struct Case
    {
        int32_t gameType;
        std::vector<std::string> items, descriptions;
    };
    const std::vector<Case> cases{
        {ZezovTopState::kTournamentGame, {"L1-51", "L1-52"}, {"L1-90", "L1-91"}},
        {ZezovTopState::kCareerGame, {"L1-53", "L1-54"}, {"L1-92", "L1-93"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gameType);
        open(c.gameType);
        NewOrLoadMenuState* m = menu();
        EXPECT_EQ(m->flashMenu, top->flashMenus[ZezovTopState::kMenu2].get());
        EXPECT_STREQ(m->title.c_str(), "L1-29");
        ASSERT_EQ(m->itemTexts.size(), 2u);
        ASSERT_EQ(m->descriptions.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i)
        {
            EXPECT_STREQ(m->itemTexts[i].c_str(), c.items[i].c_str());
            EXPECT_STREQ(m->descriptions[i].c_str(), c.descriptions[i].c_str());
        }
        EXPECT_STREQ(m->extraLine.c_str(), "L1-183");
        EXPECT_EQ(m->showExtraLine, 1);
    }
}

TEST_F(NewOrLoadMenuTest, NewNamesThePlayerAfreshAndOpensThePlayerEditor)
{
    struct Case
    {
        int32_t gameType;
        int32_t careerEventAfter; // a new career starts at event 0; the tournament keeps it
    };
    for (const Case& c :
         {Case{ZezovTopState::kTournamentGame, 1}, Case{ZezovTopState::kCareerGame, 0}})
    {
        SCOPED_TRACE(c.gameType);
        // A new career advanced once stands at event 1, which tells a career that is kept (1) from
        // one that is started again (0).
        top->career.startNew();
        top->career.advance();
        ASSERT_EQ(top->career.currentEvent(), 1);
        PlayerProfile& first = *top->profiles[0];
        first.setName("Old");
        first.setSecondName("Old2");
        first.setThirdName("Old3");
        top->profiles[1]->setName("Second");
        open(c.gameType);
        choose(NewOrLoadMenuState::kNewOption);
        EXPECT_EQ(nextIdOnLeaving(), FrontEndState::kPlayerEditMenu);
        // The menu itself is the newest entry in the history, so stepping back from the player
        // editor comes here.
        EXPECT_EQ(frontEnd->history[frontEnd->historyCount - 1], FrontEndState::kNewOrLoadMenu);
        EXPECT_STREQ(first.name().c_str(), "L1-12");
        EXPECT_STREQ(first.secondName().c_str(), "L1-12");
        EXPECT_STREQ(first.thirdName().c_str(), "L1-12");
        EXPECT_STREQ(top->profiles[1]->name().c_str(), "Second");
        EXPECT_EQ(top->career.currentEvent(), c.careerEventAfter);
    }
}

TEST_F(NewOrLoadMenuTest, ACompletedLoadMakesTheSavedRecordCurrentAndStartsTheMode)
{
    struct Case
    {
        int32_t gameType;
        int32_t kind;
        int32_t startId;
    };
    const std::vector<Case> cases{
        {ZezovTopState::kTournamentGame, SaveLoadState::kTournament,
         FrontEndState::kStartTournament},
        {ZezovTopState::kCareerGame, SaveLoadState::kCareer, FrontEndState::kStartCareer},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // A tournament of type 3 in its third round; a career at its fourth event, itself of
        // type 3 in its second round.
        tools::SaveRecordText record;
        record.kind = c.kind;
        record.name = "Loaded";
        record.event.type = 3;
        record.event.currentRound = 2;
        record.career.currentEvent = 3;
        record.career.events[3].currentRound = 1;
        writeSave(record);
        // The records in the top state are given contents that differ from the save, so the values
        // checked below have to come from the load.
        top->tournamentRecord->buildRounds(0, 1);
        top->career.startNew();
        top->currentMatch = Tournament();

        open(c.gameType);
        const int32_t historyBefore = frontEnd->historyCount;
        EXPECT_EQ(load(), (std::vector<int32_t>{0, 1, 6, 7, 0}));
        // The box set the menu's flag; the menu's next tick hands over.
        EXPECT_EQ(nextIdOnLeaving(), c.startId);
        // Starting the mode adds nothing to the history, whereas "new" adds one entry.
        EXPECT_EQ(historyOnLeaving, historyBefore);
        EXPECT_STREQ(top->profiles[0]->name().c_str(), "Loaded");
        EXPECT_EQ(top->currentMatch.type(), 3);
        // For a career the current match comes from the career's event 3, saved in round 1; for a
        // tournament it comes from the record's own event, saved in round 2.
        EXPECT_EQ(top->currentMatch.currentRound(), c.kind == SaveLoadState::kCareer ? 1 : 2);
        if (c.kind == SaveLoadState::kCareer)
        {
            EXPECT_EQ(top->career.currentEvent(), 3);
        }
        else
        {
            EXPECT_EQ(top->tournamentRecord->currentRound(), 2);
        }
    }
}

TEST_F(NewOrLoadMenuTest, ALoadWithoutARecordLeavesTheMenuRunningUnderItsOwnId)
{
    struct Case
    {
        const char* name;
        int32_t gameType;
        bool writeFile;
        uint32_t checkWord;
        std::vector<int32_t> screens;
    };
    // The two refusals differ in their fourth screen: 9 without a file, 8 with a file whose check
    // word is wrong. The check word of the first row has no effect, as nothing is written for it.
    const std::vector<Case> cases{
        {"no file", ZezovTopState::kTournamentGame, false, 0xFFFFFFFFu, {0, 1, 6, 9, 0}},
        {"wrong check word", ZezovTopState::kCareerGame, true, 0, {0, 1, 6, 8, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        tools::SaveRecordText record;
        record.kind = c.gameType == ZezovTopState::kTournamentGame ? SaveLoadState::kTournament
                                                                   : SaveLoadState::kCareer;
        record.checkWord = c.checkWord;
        record.name = "Refused";
        if (c.writeFile)
            writeSave(record);
        // Both names are set to values a load would replace, so a partly applied record would
        // show.
        top->profiles[0]->setName("Kept");
        top->currentMatch.setSecondName("kept");

        open(c.gameType);
        const int32_t historyBefore = frontEnd->historyCount;
        EXPECT_EQ(load(), c.screens);
        EXPECT_EQ(menu()->loaded, 0);
        EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kNewOrLoadMenu);
        // A menu that took the load for completed would hand over on its next tick, so a few more
        // frames are run before it is checked.
        for (int i = 0; i < 3; ++i)
            tick();
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menu()->stage(), BcState::kRunning);
        EXPECT_STREQ(top->profiles[0]->name().c_str(), "Kept");
        EXPECT_STREQ(top->currentMatch.secondName().c_str(), "kept");

        // "New" (up from "load", still highlighted) now leads to the player editor with this
        // menu beneath it, so that the way back from the editor comes here rather than
        // starting the mode.
        ASSERT_EQ(menu()->flashMenu->currentOption(), NewOrLoadMenuState::kLoadOption);
        tick(kKeyUp);
        tick(kKeySelect);
        EXPECT_EQ(nextIdOnLeaving(), FrontEndState::kPlayerEditMenu);
        EXPECT_EQ(historyOnLeaving, historyBefore + 1);
        frontEnd->previousMenu();
        EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kNewOrLoadMenu);
    }
}

TEST_F(NewOrLoadMenuTest, CancelGoesBackToTheMainMenu)
{
    open(ZezovTopState::kCareerGame);
    const int32_t historyBefore = frontEnd->historyCount;
    tick(kKeyCancel);
    EXPECT_EQ(nextIdOnLeaving(), FrontEndState::kMainMenu);
    // One entry is taken off the history, and nothing is added for the menu that was left.
    EXPECT_EQ(historyOnLeaving, historyBefore - 1);
}

} // namespace
