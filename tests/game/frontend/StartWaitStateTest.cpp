#include "game/frontend/StartWaitState.h"
#include "tests/game/frontend/MenuTestSupport.h"

#include <vector>

namespace
{

// The box as the child of an opener that waits for it.
class Opener : public BcState
{
protected:
    void onFirstRunningUpdate() override { changeState(new StartWaitState("Player 2\nready?\n"), 0); }
    int32_t run() override { return 0; }
};

class StartWaitTest : public MenuTest
{
protected:
    StartWaitTest()
    {
        writeMovie("menu_CONFIRM_BOX_1", labelledMovie({"box", "option_yes"}, {}));
        loadTop();
        root = new Opener();
    }
    StartWaitState* box() const
    {
        BcState* child = root->currentChild();
        return child && child->isKindOf(StartWaitState::staticClassId())
                   ? static_cast<StartWaitState*>(child)
                   : nullptr;
    }
};

TEST_F(StartWaitTest, SelectHeldWhileOpeningDoesNotCloseTheBoxBeforeItHasOpened)
{
    // Select held from the first frame: the box opens in full, then the first run closes it.
    int openingFrames = 0;
    while (box() == nullptr || box()->stage() == BcState::kNotStarted)
    {
        tick(kKeySelect);
        if (box() && box()->stage() == BcState::kNotStarted)
        {
            ++openingFrames;
            EXPECT_EQ(box()->opening, 1);
        }
        ASSERT_LT(openingFrames, 40);
    }
    EXPECT_GE(openingFrames, 2);
    StartWaitState* b = box();
    ASSERT_NE(b->box, nullptr);
    EXPECT_EQ(b->box, top->panels[StartWaitState::kBoxPanel].get());
    EXPECT_EQ(b->opening, 0);
    EXPECT_STREQ(b->prompt.c_str(), "Player 2\nready?\n");
    // It entered and ran once in the same frame with select held: closing now.
    EXPECT_EQ(b->stage(), BcState::kLeaving);
    EXPECT_EQ(b->box->labelMode, 0);
}

TEST_F(StartWaitTest, GameTimeStandsStillWhileTheBoxAnimatesAndRunsAtOneAfterwards)
{
    for (float before : {0.2f, 0.0f, 1.0f, 3.5f})
    {
        SCOPED_TRACE(before);
        BcState::destroy(root);
        root = new Opener();
        BcFrameClock* clock = BcFrameClock::instance();
        clock->setTimeScale(before);
        // From the box's first update on, game time stands still while the box opens on
        // the wall clock.
        ASSERT_TRUE(tickUntil([&] { return box() && box()->texts != nullptr; }));
        const double gameTime = clock->gameTimeMs();
        const uint32_t boxTime = box()->box->elapsedMs;
        ASSERT_TRUE(tickUntil([&] { return box() && box()->stage() == BcState::kRunning; }));
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ(clock->gameTimeMs(), gameTime);
        EXPECT_GT(box()->box->elapsedMs, boxTime);
        EXPECT_EQ(clock->timeScale(), 0.0f);
        tick(kKeySelect);
        ASSERT_TRUE(tickUntil([&] { return box() == nullptr; }));
        EXPECT_EQ(clock->timeScale(), 1.0f);
    }
}

} // namespace
