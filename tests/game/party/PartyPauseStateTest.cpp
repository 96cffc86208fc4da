#include "game/party/PartyPauseState.h"
#include "tests/game/party/PartyHudSupport.h"

namespace
{

// Stands in for the play state: the pause's parent under the party game.
class HolderState : public BcState
{
public:
    HolderState() { setName("HolderState"); }

protected:
    int32_t run() override { return 0; }
};

class PartyPauseStateTest : public party_test::PartyHudFixture
{
protected:
    PartyPauseStateTest()
    {
        OsActionMap* actions = OsActionMap::instance();
        // A plain binding: the action stays pressed while the key is held.
        actions->bindKey(actions->intern("Pause"), "p", OsActionMap::kPlain, 1.0f);
    }

    // One frame of 10 ms with the pause key down or up.
    void frameWithPause(bool down)
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->beginInput();
        const OsActionMap::Binding binding = actions->bindings().front();
        actions->handleEvent(
            BcInputEvent(0.0f, binding.device, binding.code, down ? 1.0f : 0.0f, 0));
        actions->endInput();
        stepClock(10.0);
        m_game->update();
        drawHud();
    }

    bool paused() const { return m_holder->currentChild() != nullptr; }

    HolderState* m_holder = nullptr;
};

TEST_F(PartyPauseStateTest, GameTimeStandsStillUntilTheNextPressOfPause)
{
    PartyGameState& game = makeGame(PartyPlayer::kFives, 2);
    giveHud({0});
    m_holder = new HolderState();
    game.changeState(m_holder, 0);
    game.showHud(0, 0);
    frameWithPause(false);

    // Opened while "Pause" is held, as by the press that asked for it. Game time stops in
    // its first update.
    auto* pause = new PartyPauseState();
    m_holder->changeState(pause, 0);
    EXPECT_EQ(pause->name(), BcString("PartyPauseState"));
    frameWithPause(true);
    const uint32_t before = game.hudItem(0)->elapsedMs;
    EXPECT_GT(before, 0u);
    for (int32_t i = 0; i < 5; ++i)
        frameWithPause(true);
    ASSERT_TRUE(paused()) << "the press that opened the pause does not close it";
    EXPECT_EQ(pause->partyGame(), &game);
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 0.0f);
    EXPECT_EQ(BcFrameClock::instance()->deltaMs(), 0.0f);

    for (int32_t i = 0; i < 50; ++i)
        frameWithPause(false);
    ASSERT_TRUE(paused());
    EXPECT_EQ(game.hudItem(0)->elapsedMs, before) << "the HUD waits with game time";

    // The next press ends it once the key is let go, so that it opens no second pause.
    frameWithPause(true);
    frameWithPause(true);
    EXPECT_TRUE(paused());
    frameWithPause(false);
    EXPECT_FALSE(paused());
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 1.0f);
    frameWithPause(false);
    EXPECT_GT(game.hudItem(0)->elapsedMs, before);
}

TEST_F(PartyPauseStateTest, APauseTornDownWithItsGameLetsGameTimeRunAgain)
{
    PartyGameState& game = makeGame(PartyPlayer::kFives, 2);
    m_holder = new HolderState();
    game.changeState(m_holder, 0);
    frameWithPause(false);
    m_holder->changeState(new PartyPauseState(), 0);
    frameWithPause(false);
    ASSERT_TRUE(paused());
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 0.0f);
    BcState::destroy(m_game);
    m_game = nullptr;
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 1.0f);
}

} // namespace
