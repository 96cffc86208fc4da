#include "game/party/PartyBoardDisplay.h"
#include "game/party/PartyOverState.h"
#include "objects/GsCameraManager.h"
#include "tests/game/party/PartyChainTestSupport.h"

#include <filesystem>

namespace
{

using party_test::FinishedChild;
using party_test::kKeyAction;

class PartyChainTest : public party_test::PartyChainTest
{
protected:
    // From the play state on: it stands in for a whole game, the over state waits for
    // "Action", then the question opens.
    void playToTheQuestion()
    {
        ASSERT_NE(playState(), nullptr);
        root->changeState(new FinishedChild("PartyPlayState"), 0);
        ASSERT_TRUE(stepUntil([&] { return gameChild() == "PartyOverState"; }));
        for (int i = 0; i < 5; ++i)
            step();
        ASSERT_EQ(gameChild(), "PartyOverState") << "the game over waits for the action";
        step(kKeyAction);
        ASSERT_TRUE(stepUntil([&] { return gameChild() == "ConfirmState"; }));
        ASSERT_TRUE(stepUntil(
            [&]
            {
                const auto* box = dynamic_cast<const ConfirmState*>(root->currentChild());
                return box && box->stage() == BcState::kRunning;
            }));
    }
};

TEST_F(PartyChainTest, TheIntroHoldsOnTheLogoUntilTheAction)
{
    makeParty(PartyPlayer::kFives, 2);
    ASSERT_EQ(gameChild(), "PartyIntroState");
    ASSERT_TRUE(stepUntil([&] { return intro()->step() == PartyIntroState::kWaitForAction; }));
    GsFlashMovie* logo = game().hudItem(PartyGameState::kHudLogo);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->held, 1);
    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_EQ(intro()->step(), PartyIntroState::kWaitForAction);
    step(kKeyAction);
    EXPECT_EQ(logo->held, 0) << "the logo plays on to its end";
    ASSERT_TRUE(stepUntil([&] { return playState() != nullptr; }));
    EXPECT_EQ(logo->playing, 0);
}

// A logo that cannot hold, or none at all: the intro never waits for ever.
TEST_F(PartyChainTest, ALogoThatCannotHoldIsTakenAsHoldingAndAMissingOneIsSkipped)
{
    struct Case
    {
        const char* what;
        bool hasStop; // the movie has a "stop" label (else none)
        bool present; // the item exists at all
        bool waitsForAction;
    };
    const Case cases[] = {
        {"no stop label", false, true, true},
        {"no item", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BcState::destroy(root);
        root = nullptr;
        writeMovie("LOGO_fives",
                   c.hasStop ? labelledMovie({}, {{"stop", 200}}) : labelledMovie({"intro"}, {}));
        PartySettings::instance()->setPartyMode(PartyPlayer::kFives);
        auto* party = new PartyGameState();
        party->setMode(PartyPlayer::kFives);
        party->setPlayerCount(2);
        root = party;
        step();
        if (!c.present)
            party->setHudItem(PartyGameState::kHudLogo, nullptr);
        const bool reachedPlay = stepUntil([&] { return playState() != nullptr; }, 20);
        EXPECT_EQ(reachedPlay, !c.waitsForAction);
        if (c.waitsForAction)
        {
            ASSERT_NE(intro(), nullptr);
            EXPECT_EQ(intro()->step(), PartyIntroState::kWaitForAction);
            step(kKeyAction);
            EXPECT_TRUE(stepUntil([&] { return playState() != nullptr; }, 20));
        }
    }

    // A logo without its movie file: the empty movie is taken as holding too.
    BcState::destroy(root);
    root = nullptr;
    std::filesystem::remove(directory.path() + "/" + tools::flashCachePath("LOGO_fives"));
    PartyGameState& party = makeParty(PartyPlayer::kFives, 2);
    ASSERT_NE(party.hudItem(PartyGameState::kHudLogo), nullptr);
    EXPECT_TRUE(party.hudItem(PartyGameState::kHudLogo)->frames().empty());
    EXPECT_TRUE(
        stepUntil([&] { return intro() && intro()->step() == PartyIntroState::kWaitForAction; }));
    step(kKeyAction);
    EXPECT_TRUE(stepUntil([&] { return playState() != nullptr; }, 20));
}

TEST_F(PartyChainTest, YesPlaysAgainFromTheIntroWithThePlayersResetAndNoFinishes)
{
    PartyGameState& party = makeParty(PartyPlayer::kFives, 3);
    ASSERT_TRUE(passIntro());
    // A game's traces: a score, the turn, a queued popup and a filled side panel row.
    PartyPlayer& first = *party.player(0);
    first.setLastDart(20, 3, 1u << 19, PartyPlayer::kRingTreble);
    first.landDart();
    const int32_t freshScore = first.score();
    first.setScore(freshScore + 37);
    party.setCurrentPlayer(2);
    party.queuePopup(PartyGameState::kHudWinner);
    party.boardDisplay()->setRowStatus(1, 0x81);
    ASSERT_EQ(first.zezovThrown(), 1);
    playToTheQuestion();
    const auto* box = dynamic_cast<const ConfirmState*>(root->currentChild());
    EXPECT_EQ(std::string(box->question.c_str()), "Play again?");
    EXPECT_EQ(party.asked(), 1);

    // Yes: the right-hand choice.
    step(kKeyRight);
    step(kKeySelect);
    ASSERT_TRUE(stepUntil([&] { return gameChild() == "PartyIntroState"; }));
    EXPECT_EQ(first.score(), freshScore);
    EXPECT_EQ(first.zezovThrown(), 0);
    EXPECT_EQ(party.currentPlayer(), 0);
    EXPECT_EQ(party.queuedPopup(0), -1);
    EXPECT_EQ(party.boardDisplay()->rowStatus(1), 0u);
    EXPECT_EQ(party.player(2)->playerNumber(), 3) << "the same players";
    EXPECT_EQ(party.asked(), 0);
    EXPECT_EQ(party.finished(), 0);

    // Round two, and no.
    ASSERT_TRUE(passIntro());
    playToTheQuestion();
    step(kKeySelect);
    ASSERT_TRUE(stepUntil([&] { return party.stage() == BcState::kLeaving; }, 10));
    EXPECT_EQ(top->loadingScreen, 1) << "the loading screen covers the way out";
    int leavingFrames = 0;
    while (!party.isFinished() && leavingFrames < 40)
    {
        step();
        ++leavingFrames;
    }
    EXPECT_TRUE(party.isFinished());
    EXPECT_EQ(1 + leavingFrames, 13) << "the frame the leave began, then twelve more";
}

// The winner stays named while the game over waits for the player: the winner item (a
// movie holding its last frame, as the content makes it) plays on, and in the cricket modes
// the winning side's item, a popup that would end, holds at its "stop"; both go as the game
// over ends, so that the question and a game played again show neither.
TEST_F(PartyChainTest, TheWinnerStaysNamedWhileTheGameOverWaitsAndGoesWithIt)
{
    tools::FlashMovieText held = labelledMovie({}, {});
    held.frames.back().commands.pop_back(); // no End: it holds its last frame
    for (const char* winner : {"wins", "win"})
        writeMovie(winner, held);
    // Each popup ends after 700 ms unless it is held.
    for (const char* side : {"players_1n3", "players_2n4", "player_1", "player_2"})
        writeMovie(side, labelledMovie({}, {{"stop", 200}, {"shown", 400}}));
    struct Case
    {
        int32_t mode;
        int32_t players;
        int32_t winner;
        int32_t heldItem; // -1: none holds besides the winner item
    };
    for (const Case& c : {Case{PartyPlayer::kFives, 2, 1, -1},
                          Case{PartyPlayer::kCricketUs, 4, 1, PartyGameState::kHudSide + 1}})
    {
        SCOPED_TRACE(c.mode);
        BcState::destroy(root);
        root = nullptr;
        PartyGameState& party = makeParty(c.mode, c.players);
        ASSERT_TRUE(passIntro());
        party.declareWinner(c.winner);
        root->changeState(new FinishedChild("PartyPlayState"), 0);
        ASSERT_TRUE(stepUntil([&] { return gameChild() == "PartyOverState"; }));
        // Three seconds of the game over: every popup would have ended.
        for (int i = 0; i < 30; ++i)
            step();
        ASSERT_EQ(gameChild(), "PartyOverState");
        EXPECT_EQ(party.isHudPlaying(PartyGameState::kHudWinner), 1);
        const int32_t other = c.mode == PartyPlayer::kFives ? PartyGameState::kHudPlayer + c.winner
                                                            : PartyGameState::kHudSide;
        EXPECT_EQ(party.isHudPlaying(other), 0) << "only the winner's items hold";
        if (c.heldItem >= 0)
        {
            EXPECT_EQ(party.isHudPlaying(c.heldItem), 1);
            EXPECT_EQ(party.hudItem(c.heldItem)->held, 1);
        }
        step(kKeyAction);
        ASSERT_TRUE(stepUntil([&] { return gameChild() == "ConfirmState"; }));
        EXPECT_EQ(party.isHudPlaying(PartyGameState::kHudWinner), 0);
        if (c.heldItem >= 0)
        {
            EXPECT_EQ(party.isHudPlaying(c.heldItem), 0);
            EXPECT_EQ(party.hudItem(c.heldItem)->held, 0);
        }
    }
}

TEST_F(PartyChainTest, AQuitEndsThePartyGameWithoutGameOverOrQuestion)
{
    PartyGameState& party = makeParty(PartyPlayer::kFives, 2);
    ASSERT_TRUE(passIntro());
    playState()->quitGame();
    std::vector<std::string> children;
    for (int i = 0; i < 40 && !party.isFinished(); ++i)
    {
        step();
        children.push_back(gameChild());
    }
    EXPECT_TRUE(party.isFinished());
    EXPECT_EQ(party.quit(), 1);
    for (const std::string& child : children)
        EXPECT_TRUE(child.empty() || child == "PartyPlayState") << child;
}

TEST_F(PartyChainTest, TheLoadingScreenIsClearedOnceThePartyGameHasLoaded)
{
    top->loadingScreen = 1;
    PartyGameState& party = makeParty(PartyPlayer::kShanghai, 2);
    EXPECT_EQ(top->loadingScreen, 0);
    EXPECT_EQ(std::string(top->menuFileName.c_str()), "Data\\PartyGames.mbf");
    EXPECT_EQ(std::string(top->level->name().c_str()), "Party");
    EXPECT_EQ(GsCameraManager::instance()->defaultControllerIndex, 1);
    EXPECT_EQ(std::string(party.boardDisplay()->name(1).c_str()), "Player 2");
}

TEST_F(PartyChainTest, TheTopStateStartsThePartyGameWithTheChosenSetUp)
{
    struct Case
    {
        int32_t mode;
        int32_t players;
    };
    for (const Case& c : {Case{PartyPlayer::kCricketUk, 4}, Case{PartyPlayer::kBlackAndWhite, 2},
                          Case{PartyPlayer::kKnockout, 3}})
    {
        SCOPED_TRACE(c.mode);
        // A fresh top state each time: the one before keeps its queued party game.
        top.reset();
        loadTop();
        PartySettings::instance()->setPartyMode(c.mode);
        PartySettings::instance()->setPlayerCount(c.players);
        top->startPartyGame();
        const auto* party = dynamic_cast<const PartyGameState*>(top->queuedChild());
        ASSERT_NE(party, nullptr);
        EXPECT_EQ(party->mode(), c.mode);
        EXPECT_EQ(party->playerCount(), c.players);
        EXPECT_EQ(party->playersIn(), c.players);
        EXPECT_EQ(party->boardDisplay()->mode(), c.mode);
    }
}

} // namespace
