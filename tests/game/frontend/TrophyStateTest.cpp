#include "game/frontend/TrophyState.h"

#include "game/frontend/FrontEndState.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "tests/game/frontend/MenuTestSupport.h"

#include <string>
#include <vector>

namespace
{

// The trophy cabinet under the front end (id 9) with the three trophy movies, a panel of two
// textures (picture and badge) and a shader of its own for every trophy bitmap.
class TrophyTest : public MenuTest
{
protected:
    TrophyTest()
    {
        writeMovie("TROPHY_SCREEN_main", labelledMovie({"stop"}, {}));
        // The in and out cues stand at different times because the tests recognise a cue only by
        // its time, through rigLabel().
        writeMovie("TROPHY_LIGHTRIG",
                   labelledMovie({"unlocked_on", "unlocked", "locked_on", "locked"},
                                 {{"unlocked_in", 50}, {"unlocked_out", 250}, {"locked_in", 450},
                                  {"locked_out", 650}}));
        tools::FlashMovieText panel = labelledMovie({"stop"}, {});
        // Added after the movie's own texture, so the picture is shader 0 and the badge shader 1,
        // as panelTexture() expects.
        panel.textures.push_back({"badge", {"sort 20"}, {{{"map textures/green.tga"}, false}}});
        writeMovie("TROPHY_inout", panel);
        const auto bitmap = [&](const std::string& name)
        {
            std::string path = "Shaders/Trophy/";
            path.append(name).append(".shader");
            write(path,
                  tools::writeShaderScript({{name, {"sort 20"}, {{{"map textures/white.tga"}, false}}}}));
        };
        // File names count from 1 while the arrays and career flags count from 0: Trophy1 is
        // trophyBitmaps[0] and goes with flag 0.
        for (int i = 1; i <= 10; ++i)
        {
            bitmap(std::string("Trophy").append(std::to_string(i)));
            bitmap(std::string("LockedTrophy").append(std::to_string(i)));
        }
        bitmap("Unlocked");
        write("Strings/ZezovGame_eng.str", table("Z1-", 20));
        loadTop();
        drawMoviesFirst = false;
        top->languageChosen = 1;
        frontEnd = new FrontEndState(
            [](int32_t id) -> BcState*
            {
                if (id == FrontEndState::kTrophyMenu)
                    return new TrophyState();
                return new StandInMenu();
            });
        root = frontEnd;
        GsFlashMovie* panelMovie = top->panels[15].get();
        // Remembered before any cabinet exists, while the panel still carries its own shaders; the
        // tests for giving them back compare against these two pointers.
        ownPicture = panelMovie->shaderGroup()->shaderAt(0);
        ownBadge = panelMovie->shaderGroup()->shaderAt(1);
    }

    TrophyState* cabinet() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(TrophyState::staticClassId())
                   ? static_cast<TrophyState*>(child)
                   : nullptr;
    }
    void open()
    {
        ASSERT_TRUE(tickUntil([&] { return frontEnd->currentChild() != nullptr && !cabinet(); }));
        // The main menu is set first so that it lies beneath the trophy menu, and leaving the
        // cabinet returns to it.
        frontEnd->setNextMenu(FrontEndState::kMainMenu);
        frontEnd->setNextMenu(FrontEndState::kTrophyMenu);
        frontEnd->currentChild()->requestLeave();
        // Waits for the menu to accept input, not just for the cabinet to exist, so that the keys
        // a test presses next are acted on.
        ASSERT_TRUE(tickUntil([&] { return cabinet() && cabinet()->flashMenu &&
                                           cabinet()->flashMenu->inputState() ==
                                               GsFlashMenu::kAcceptingInput; }));
    }
    // Waits until the requested trophy is on the panel.
    void settle() { ASSERT_TRUE(tickUntil([&] { return cabinet()->changeRequested == 0; })); }
    RcShader* panelTexture(uint32_t i) const { return top->panels[15]->shaderGroup()->shaderAt(i); }
    uint32_t rigLabel(const char* name) const { return top->panels[14]->findLabel(name)->time; }

    FrontEndState* frontEnd = nullptr;
    RcShader* ownPicture = nullptr;
    RcShader* ownBadge = nullptr;
};

TEST_F(TrophyTest, TheCabinetTakesTheTopStatesMoviesAndTexts)
{
    EXPECT_STREQ(ZezovTopState::panelName(13), "TROPHY_SCREEN_main");
    EXPECT_STREQ(ZezovTopState::panelName(14), "TROPHY_LIGHTRIG");
    EXPECT_STREQ(ZezovTopState::panelName(15), "TROPHY_inout");
    open();
    TrophyState* t = cabinet();
    EXPECT_EQ(t->flashMenu, top->flashMenus[ZezovTopState::kMenu1].get());
    EXPECT_EQ(t->screenMovie, top->panels[13].get());
    EXPECT_EQ(t->lightRig, top->panels[14].get());
    EXPECT_EQ(t->trophyPanel, top->panels[15].get());
    EXPECT_EQ(t->screenMovie->playing, 1);
    EXPECT_EQ(t->screenMovie->playFromTime, t->screenMovie->findLabel("stop")->time);
    EXPECT_STREQ(t->title.c_str(), "L1-35");
    ASSERT_EQ(t->itemTexts.size(), 1u);
    EXPECT_STREQ(t->itemTexts[0].c_str(), "Z1-12");
    ASSERT_EQ(t->descriptions.size(), 1u);
    EXPECT_STREQ(t->descriptions[0].c_str(), "Z1-13");
    EXPECT_FLOAT_EQ(t->descriptionOffset, 25.0f);
}

TEST_F(TrophyTest, WonTrophiesShowTheirPictureAndBadgeOthersTheLockedPictureAndThePanelsBadge)
{
    // Flags 0 and 9 are the two ends of the row of ten, so the steps across the wrap show won
    // trophies and their neighbours 8 and 1 show locked ones.
    top->career.setFlag(0, 1);
    top->career.setFlag(9, 1);
    open();
    struct Step
    {
        uint32_t key; // 0: none
        int32_t index;
        bool won;
    };
    // Down from the first wraps to the last; up from the last wraps to the first.
    const Step steps[] = {{0, 0, true},        {kKeyDown, 9, true}, {kKeyDown, 8, false},
                          {kKeyUp, 9, true},   {kKeyUp, 0, true},   {kKeyUp, 1, false}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.index);
        // The first step presses nothing and checks the trophy that is shown on opening.
        if (s.key)
            tick(s.key);
        settle();
        TrophyState* t = cabinet();
        ASSERT_EQ(t->trophyIndex, s.index);
        EXPECT_EQ(t->trophyShown, 1);
        EXPECT_EQ(t->unlocked, s.won ? 1 : 0);
        const size_t i = static_cast<size_t>(s.index);
        if (s.won)
        {
            EXPECT_EQ(panelTexture(0), top->trophyBitmaps[i]->currentShader());
            EXPECT_EQ(panelTexture(1), top->unlockedBitmap->currentShader());
            EXPECT_EQ(t->lightRig->playFromTime, rigLabel("unlocked_on"));
            EXPECT_EQ(t->lightRig->loopTime, rigLabel("unlocked_on_loop"));
        }
        else
        {
            EXPECT_EQ(panelTexture(0), top->lockedTrophyBitmaps[i]->currentShader());
            // Both locked steps follow a won trophy, so this also proves that the unlocked badge
            // was taken off again.
            EXPECT_EQ(panelTexture(1), ownBadge);
            EXPECT_EQ(t->lightRig->playFromTime, rigLabel("locked_on"));
        }
        EXPECT_EQ(t->trophyPanel->playing, 1);
    }
}

TEST_F(TrophyTest, APressWhileATurnIsUnderWayDoesNotTurnAgain)
{
    open();
    settle();
    tick(kKeyUp);
    // The index moves with the press, ahead of the picture; changeRequested stays set until the
    // new trophy is on the panel.
    EXPECT_EQ(cabinet()->trophyIndex, 1);
    EXPECT_EQ(cabinet()->changeRequested, 1);
    // The old trophy plays out first: the lights go out, the panel plays to its end.
    EXPECT_EQ(cabinet()->lightRig->playFromTime, rigLabel("locked_out"));
    EXPECT_EQ(cabinet()->trophyPanel->labelMode, 0);
    tick(kKeyUp);
    tick(kKeyUp);
    // Had the two extra presses counted, the index would now be 3.
    EXPECT_EQ(cabinet()->trophyIndex, 1);
    settle();
    EXPECT_EQ(cabinet()->trophyIndex, 1);
    EXPECT_EQ(panelTexture(0), top->lockedTrophyBitmaps[1]->currentShader());
}

TEST_F(TrophyTest, SelectLeavesAndThePanelGetsItsOwnTexturesBack)
{
    top->career.setFlag(0, 1);
    open();
    settle();
    // Makes sure the picture really was swapped; otherwise the checks after leaving would pass
    // with nothing restored.
    ASSERT_NE(panelTexture(0), ownPicture);
    tick(kKeySelect);
    ASSERT_TRUE(tickUntil([&] { return cabinet() == nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kMainMenu);
    EXPECT_EQ(panelTexture(0), ownPicture);
    EXPECT_EQ(panelTexture(1), ownBadge);
    EXPECT_EQ(top->panels[14]->playing, 0);
    EXPECT_EQ(top->panels[15]->playing, 0);
    // The trophies' own shaders are untouched.
    EXPECT_TRUE(top->trophyBitmaps[0]->currentShader()->name().equalsNoCase("Trophy1"));
}

TEST_F(TrophyTest, ACabinetThatGoesBeforeItsLeaveStillPutsThePanelBack)
{
    open();
    settle();
    ASSERT_NE(panelTexture(0), ownPicture);
    // Destroys the front end with the cabinet still open, so no leave is played and the clean-up
    // has to happen on destruction. The panel belongs to the top state and can still be inspected.
    BcState::destroy(root);
    // The object is gone, so the fixture must not keep a pointer to it.
    root = nullptr;
    EXPECT_EQ(panelTexture(0), ownPicture);
    EXPECT_EQ(panelTexture(1), ownBadge);
}

} // namespace
