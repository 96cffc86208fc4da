#include "game/party/PartyPauseState.h"
#include "game/frontend/ZezovTopState.h"
#include "game/party/PartyBoardDisplay.h"
#include "game/party/PartyInstructionsMenuState.h"
#include "game/party/PartyPauseMenuState.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsScreenRecorder.h"
#include "scene/GsSprite.h"
#include "tests/game/party/PartyChainTestSupport.h"
#include "tests/support/ScopedInstances.h"

#include <string>

namespace
{

using party_test::kKeyPause;
using party_test::kKeyRulesDown;
using party_test::kKeyRulesUp;

class PartyPauseStateTest : public party_test::PartyChainTest
{
protected:
    // A fives game for two in the free aim (its crosshair drifts), paused with its menu
    // open.
    void startPaused()
    {
        PartySettings::instance()->setControlScheme(2);
        makeParty(PartyPlayer::kFives, 2);
        ASSERT_TRUE(passIntro());
        for (int i = 0; i < 3; ++i)
            step();
        m_player = game().player(game().currentPlayer());
        ASSERT_NE(m_player, nullptr);
        step(kKeyPause);
        ASSERT_TRUE(stepUntil([&] { return menuAcceptingInput(); }));
    }

    PartyPauseState* pause()
    {
        return dynamic_cast<PartyPauseState*>(playState() ? playState()->currentChild() : nullptr);
    }
    BcState* pauseChild() { return pause() ? pause()->currentChild() : nullptr; }
    ZezovMenuState* menu() { return dynamic_cast<ZezovMenuState*>(pauseChild()); }
    bool menuAcceptingInput()
    {
        return menu() && menu()->flashMenu &&
               menu()->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    // Selects option `option` of the pause menu (0 resume, 1 rules, 2 quit).
    void choose(uint32_t option)
    {
        ASSERT_TRUE(stepUntil(
            [&]
            { return dynamic_cast<PartyPauseMenuState*>(pauseChild()) && menuAcceptingInput(); }));
        for (uint32_t i = 0; i < option; ++i)
            step(kKeyDown);
        step(kKeySelect);
    }

    PartyPlayer* m_player = nullptr;
};

TEST_F(PartyPauseStateTest, GameTimeStandsStillWhileThePauseMenusAndBackgroundPlay)
{
    startPaused();
    PartyPlayState& play = *playState();
    GsFlashMovie& background = *pause()->background();
    GsFlashMovie& panel = *pause()->menuPanel();
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 0.0f);
    EXPECT_TRUE(game().paused());
    step();
    for (int32_t i = 0; i < 4; ++i)
    {
        if (GsFlashMovie* badge = game().hudItem(PartyBoardDisplay::kFirstIndicatorItem + i))
        {
            EXPECT_EQ(badge->enabled, 0) << "the side panel's turn badge " << i << " rests";
        }
    }
    EXPECT_EQ(background.playing, 1);
    EXPECT_EQ(pause()->menuPanel(), top->flashMenus[ZezovTopState::kMenu3].get());
    EXPECT_EQ(pause()->rulesPanel(), top->flashMenus[ZezovTopState::kMenu1].get());
    EXPECT_EQ(std::string(menu()->title.c_str()), "L1-162");

    const BcVector3 drift = m_player->driftPos();
    const int32_t phase = play.phase();
    const uint32_t backgroundAt = background.elapsedMs;
    for (int i = 0; i < 8; ++i)
        step();
    EXPECT_EQ(m_player->driftPos().x, drift.x) << "the crosshair's drift stands still";
    EXPECT_EQ(m_player->driftPos().y, drift.y);
    EXPECT_EQ(play.phase(), phase);
    EXPECT_NE(background.elapsedMs, backgroundAt) << "the pause background plays on";

    // The rules page, and back to the menu, which resumes.
    choose(1);
    ASSERT_TRUE(stepUntil([&] { return dynamic_cast<PartyInstructionsMenuState*>(pauseChild()); }));
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 0.0f);
    ASSERT_TRUE(stepUntil([&] { return menuAcceptingInput(); }));
    step(kKeySelect);
    choose(0);
    ASSERT_TRUE(stepUntil([&] { return pause() == nullptr; }));
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 1.0f);
    EXPECT_FALSE(game().paused());
    EXPECT_EQ(pause(), nullptr);
    EXPECT_EQ(background.playing, 0);
    EXPECT_EQ(panel.clockMode, 0) << "the menu runs on game time again";
    EXPECT_EQ(game().quit(), 0);
}

// Held down, the rules scroll 16 units a frame until their last line stands at the top of the
// box, and stay there: the page never scrolls blank.
TEST_F(PartyPauseStateTest, TheRulesScrollStopsAtTheTopAndWithTheLastLineShown)
{
    startPaused();
    choose(1);
    ASSERT_TRUE(stepUntil(
        [&] {
            return dynamic_cast<PartyInstructionsMenuState*>(pauseChild()) && menuAcceptingInput();
        }));
    auto& rules = *dynamic_cast<PartyInstructionsMenuState*>(pauseChild());
    EXPECT_EQ(std::string(rules.rulesText().c_str()).rfind("rules 9 ", 0), 0u)
        << "the mode's own rules: " << rules.rulesText().c_str();
    EXPECT_EQ(std::string(rules.title.c_str()), "L1-41");
    ASSERT_EQ(rules.descriptions.size(), 1u);
    EXPECT_EQ(std::string(rules.descriptions[0].c_str()), "L1-94\nL1-95");

    step(kKeyRulesUp);
    EXPECT_EQ(rules.scroll(), 0.0f) << "nothing above the top";
    step(kKeyRulesDown);
    EXPECT_EQ(rules.scroll(), -16.0f);
    float last = rules.scroll();
    int frames = 0;
    while (frames < 400)
    {
        step(kKeyRulesDown);
        ++frames;
        if (rules.scroll() == last)
            break;
        last = rules.scroll();
    }
    const float bottom = rules.scroll();
    EXPECT_LT(bottom, -100.0f) << "the long text scrolls a long way";
    GsFont* font = ZezovTopState::game()->menuFont;
    ASSERT_NE(font, nullptr);
    BcString shown = rules.rulesText();
    upperCaseLatin1(shown);
    const float height =
        font->textHeight(PartyInstructionsMenuState::kTextWidth, "%s", shown.c_str());
    const float line = static_cast<float>(font->maxHeight());
    ASSERT_GT(line, 0.0f);
    EXPECT_EQ(bottom, -(height - line)) << "the last line at the top of the box";
    for (int i = 0; i < 5; ++i)
        step(kKeyRulesDown);
    EXPECT_EQ(rules.scroll(), bottom) << "and stops there";
    step(kKeyRulesUp);
    EXPECT_EQ(rules.scroll(), bottom + 16.0f);
}

// The pause menu shows the pause background held at "base_stop"; the rules page holds it at
// "rules_stop", where its backdrop stands behind the text, and gives it back when it closes.
TEST_F(PartyPauseStateTest, TheRulesPageAloneHoldsThePauseBackgroundAtItsBackdrop)
{
    startPaused();
    GsFlashMovie& background = *pause()->background();
    const uint32_t menuHold = background.findLabel("base_stop")->time;
    const uint32_t rulesHold = background.findLabel("rules_stop")->time;
    const uint32_t introEnd = background.findLabel("bg_loop")->time;
    const auto heldAt = [&](uint32_t time)
    { return background.playFromTime == time && background.loopTime == introEnd; };
    // The test's background loops from "base_stop" to its intro's end; its frame at
    // "rules_stop" lies past both, so a frame drawn there was held there.
    ASSERT_LT(menuHold, introEnd);
    ASSERT_GT(rulesHold, introEnd);
    for (int i = 0; i < 12; ++i)
        step();
    EXPECT_TRUE(heldAt(menuHold));
    ASSERT_NE(background.currentFrame, nullptr);
    EXPECT_LE(background.currentFrame->time, introEnd) << "under the pause menu";

    choose(1);
    ASSERT_TRUE(stepUntil([&] { return dynamic_cast<PartyInstructionsMenuState*>(pauseChild()); }));
    step();
    EXPECT_TRUE(heldAt(rulesHold));
    for (int i = 0; i < 6; ++i)
    {
        step();
        EXPECT_EQ(background.currentFrame->time, rulesHold) << "under the rules, frame " << i;
    }
    ASSERT_TRUE(stepUntil([&] { return menuAcceptingInput(); }));
    step(kKeySelect);
    EXPECT_TRUE(heldAt(menuHold)) << "as the rules page closes";
    ASSERT_TRUE(stepUntil([&] { return dynamic_cast<PartyPauseMenuState*>(pauseChild()); }));
    for (int i = 0; i < 6; ++i)
        step();
    EXPECT_LE(background.currentFrame->time, introEnd) << "the pause menu's again";
}

TEST_F(PartyPauseStateTest, QuitAsksFirstAndNoLeavesTheMenuWithNothingChosen)
{
    startPaused();
    choose(2);
    ASSERT_TRUE(stepUntil(
        [&]
        {
            const auto* box =
                dynamic_cast<const ConfirmState*>(menu() ? menu()->currentChild() : nullptr);
            return box && box->stage() == BcState::kRunning;
        }));
    const auto* box = dynamic_cast<const ConfirmState*>(menu()->currentChild());
    EXPECT_EQ(std::string(box->question.c_str()), "L1-179");

    // No (the left-hand choice): back in the same menu, nothing chosen.
    auto* pauseMenu = dynamic_cast<PartyPauseMenuState*>(pauseChild());
    step(kKeySelect);
    ASSERT_TRUE(stepUntil([&] { return menu() && menu()->currentChild() == nullptr; }));
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(pauseChild(), pauseMenu);
    EXPECT_EQ(pauseMenu->quitAnswer, 0);
    EXPECT_EQ(pause()->quitChosen(), 0);
    EXPECT_EQ(pause()->resumeChosen(), 0);
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 0.0f);

    // Yes: the party game ends, with no game over and no question. The menu still
    // highlights the quit.
    ASSERT_TRUE(stepUntil([&] { return menuAcceptingInput(); }));
    step(kKeySelect);
    ASSERT_TRUE(stepUntil(
        [&]
        {
            const auto* again =
                dynamic_cast<const ConfirmState*>(menu() ? menu()->currentChild() : nullptr);
            return again && again->stage() == BcState::kRunning;
        }));
    step(kKeyRight);
    step(kKeySelect);
    std::vector<std::string> children;
    for (int i = 0; i < 60 && !game().isFinished(); ++i)
    {
        step();
        children.push_back(gameChild());
    }
    EXPECT_TRUE(game().isFinished());
    EXPECT_EQ(game().quit(), 1);
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 1.0f);
    for (const std::string& child : children)
        EXPECT_TRUE(child.empty() || child == "PartyPlayState") << child;
}

// Quads of one frame whose owner or shader names `part`.
int drawnQuads(const char* part)
{
    int count = 0;
    for (const GsScreenRecorder::Quad& quad : GsScreenRecorder::instance()->quads())
        count += quad.owner.find(part) != std::string::npos ||
                 quad.shader.find(part) != std::string::npos;
    return count;
}

// Under the pause's panels the board shows without the crosshair and its shadow, the HUD's
// popups (the turn badge) are off and the board is dimmed; the players' darts stay drawn and
// stand still. On resuming all of it comes back.
TEST_F(PartyPauseStateTest, ThePauseHidesTheAimingAidsAndPopupsUntilPlayGoesOn)
{
    const ScopedInstances<GsScreenRecorder> recording;
    GsScreenRecorder::instance();
    PartySettings::instance()->setControlScheme(2);
    makeParty(PartyPlayer::kFives, 2);
    ASSERT_TRUE(passIntro());
    for (int i = 0; i < 3; ++i)
        step();
    GsFlashMovie* badge = game().hudItem(PartyGameState::kHudPlayer);
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(game().backgroundSprite(), nullptr);
    const auto frameSeen = [&](uint32_t keys = 0)
    {
        GsScreenRecorder::instance()->clear();
        step(keys);
    };
    frameSeen();
    EXPECT_EQ(drawnQuads("Crosshair"), 2) << "the crosshair and its shadow while aiming";
    GsFlashMovie* nextDart = game().player(0)->dartMovie(0);
    ASSERT_NE(nextDart, nullptr);
    EXPECT_EQ(nextDart->enabled, 1) << "the next dart at the crosshair";
    // A dart on its way to the board, as a throw starts it; paused halfway.
    GsFlashMovie* flying = game().player(1)->dartMovie(0);
    ASSERT_NE(flying, nullptr);
    flying->startPlaying();
    frameSeen();
    ASSERT_EQ(flying->playing, 1);
    EXPECT_EQ(badge->enabled, 1);
    EXPECT_EQ(game().backgroundSprite()->colour().r, 1.0f);

    step(kKeyPause);
    ASSERT_TRUE(stepUntil([&] { return menuAcceptingInput(); }));
    frameSeen();
    EXPECT_EQ(drawnQuads("Crosshair"), 0);
    for (int32_t item = 0; item < PartyGameState::kHudItemCount; ++item)
        if (GsFlashMovie* movie = game().hudItem(item))
        {
            EXPECT_EQ(movie->enabled, 0) << "HUD item " << item;
        }
    EXPECT_EQ(drawnQuads(badge->name().c_str()), 0) << "the turn badge";
    EXPECT_EQ(nextDart->enabled, 1) << "the next dart stays at the crosshair";
    const uint32_t pausedAt = flying->elapsedMs;
    for (int i = 0; i < 10; ++i)
        frameSeen();
    EXPECT_EQ(flying->elapsedMs, pausedAt) << "the flying dart stands still";
    EXPECT_EQ(flying->enabled, 1);
    EXPECT_GE(drawnQuads(flying->name().c_str()), 1) << "the flying dart is drawn";
    EXPECT_EQ(game().backgroundSprite()->colour().r, PartyGameState::kPausedShade);

    choose(0);
    ASSERT_TRUE(stepUntil([&] { return pause() == nullptr; }));
    frameSeen();
    frameSeen();
    EXPECT_EQ(drawnQuads("Crosshair"), 2);
    EXPECT_EQ(nextDart->enabled, 1) << "the darts come back";
    EXPECT_EQ(badge->enabled, 1) << "the badge comes back as it was";
    EXPECT_EQ(game().backgroundSprite()->colour().r, 1.0f);
}

TEST_F(PartyPauseStateTest, APauseTornDownWithItsGameLetsGameTimeRunAgain)
{
    startPaused();
    ASSERT_EQ(BcFrameClock::instance()->timeScale(), 0.0f);
    BcState::destroy(root);
    root = nullptr;
    EXPECT_EQ(BcFrameClock::instance()->timeScale(), 1.0f);
}

// The scroll runs from the text's top at the top of the box (0) up to its height less a line
// (the last line at the top of the box), by the step it was moved, without rounding to lines;
// a text of one line or none does not move.
TEST(PartyRulesScroll, TheScrollStaysBetweenTheTopAndTheLastLine)
{
    using Rules = PartyInstructionsMenuState;
    struct Row
    {
        float scroll, height, line, held;
    };
    for (const Row& row :
         {Row{0, 120, 12, 0}, Row{16, 120, 12, 0}, Row{-16, 120, 12, -16}, Row{-48, 120, 12, -48},
          Row{-108, 120, 12, -108}, Row{-112, 120, 12, -108}, Row{-120, 120, 12, -108},
          Row{-16, 12, 12, 0}, Row{-16, 0, 12, 0}, Row{-16, -5, 12, 0}, Row{-500, 38, 19, -19},
          Row{-500, 38, 0, -38}, Row{-500, 38, -3, -38}})
    {
        SCOPED_TRACE(testing::Message()
                     << row.scroll << " in " << row.height << " by " << row.line);
        EXPECT_EQ(Rules::clampedScroll(row.scroll, row.height, row.line), row.held);
    }
}

} // namespace
