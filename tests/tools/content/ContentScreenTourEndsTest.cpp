#include "game/frontend/ConfirmState.h"
#include "game/frontend/PartyMenuState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"
#include "tests/game/party/SweepThrower.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/ScreenFindings.h"
#include "tests/tools/content/ScreenLooks.h"
#include "tests/tools/content/ScreenTour.h"
#include "tests/tools/content/ScreenTourSteps.h"
#include "tests/tools/content/WinnerShown.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <span>
#include <string>

// The screen tour's run through every party game's end, in each language. Played out, the
// fifteen games take some 57,000 frames a language; here each game starts from the main menu as
// a player starts it, plays its first round where it has one, and is then brought to the brink
// of its end (scores, numbers done, wickets, lives lost, hits on a killer's number: set on its
// players as a late game leaves them); real darts, thrown on the sweep as a player throws, end it
// by the game's own rules. Its end screen (the winner banner, the winner's name, the marked corner
// label) is checked as every screen of the tour is, held against its reference frame, and judged by
// WinnerShown; then no to another game, and the next game from the main menu.
namespace
{

using Tour = ScreenTour;
using namespace tour_steps;
using party_test::SweepThrower;

// Frames into the end when it is visited, and when the winner is looked for again in the
// first game of each run: past the time a popup shows (1.4 s), the winner is still named.
constexpr int kOverVisitFrames = 30;
constexpr int kOverStaysFrames = 180;
// The most darts a game's end may take from its brink.
constexpr int kMostDarts = 16;

// The rules' number lists of black and white: the tenth number of each side's list.
constexpr const char* kBlackAndWhiteLast[2] = {"s5", "s18"};

// One game's way to its end.
struct PartyEnd
{
    int32_t mode;
    const char* game;
    // The bed each player throws at in the first round (the nearest starts; in killer each
    // takes its number), for the games that have one.
    const char* order[4];
    // Brings the game to the brink of its end, before each dart after the first round (`dart`
    // counts them from 0).
    void (*brink)(PartyGameState& party, int32_t dart);
    // The bed the current player throws at.
    const char* (*bed)(const PartyGameState& party, const PartyPlayer& thrower);
};

PartyPlayer& player(PartyGameState& party, int32_t index)
{
    return *party.player(index);
}

// The standard games: the thrower (player 1, who starts) has 40 left, double 20 to finish.
void standardBrink(PartyGameState& party, int32_t dart, int32_t left, int32_t other)
{
    if (dart > 0)
        return;
    player(party, 0).setScore(left);
    player(party, 1).setScore(other);
}

// The clock games: the thrower wants its last number; the other player lags behind.
void clockBrink(PartyGameState& party, int32_t dart)
{
    // In doubles and trebles a lap done starts the count again at 1: the next lap is at its
    // last number too.
    PartyPlayer& thrower = player(party, party.currentPlayer());
    if (dart == 0 || thrower.progress() == 0)
        thrower.setProgress(19);
    if (dart == 0)
        player(party, 1 - party.currentPlayer()).setProgress(13);
}

// Player 2 starts (the nearest in the first round), so that the side of players 2 and 4 bats
// first. The bowlers of each innings have nine wickets of it when they come to bowl; the side
// of players 1 and 3 leads by 7 runs. The batters throw wide and the bowlers take the tenth
// wicket: the first innings ends with player 3's dart, and the second, which player 2 begins
// (once the innings' change has been shown), with player 2's first: the side of players 1 and
// 3 wins.
void cricketBrink(PartyGameState& party, int32_t dart)
{
    for (int32_t i = 0; i < party.playerCount(); ++i)
    {
        PartyPlayer& one = player(party, i);
        if (one.isBowling() && one.progress() < 9)
            one.setProgress(9);
        if (dart == 0)
            one.setScore(i & 1 ? 64 : 71);
    }
}

const char* cricketBed(const PartyPlayer& thrower, const char* wicket)
{
    return thrower.isBatting() ? "m" : wicket;
}

// The last dart in the twenty-one games: a visit that holds a 10 and an 11.
const char* twentyOneBed(const PartyGameState&, const PartyPlayer& thrower)
{
    bool ten = false, eleven = false;
    for (int32_t slot = 0; slot < thrower.zezovThrown(); ++slot)
    {
        ten = ten || thrower.dartNumber(slot) == 10;
        eleven = eleven || thrower.dartNumber(slot) == 11;
    }
    return ten && !eleven ? "s11" : "s10";
}

// Shanghai: the rings of the round's number still missing in the visit.
const char* shanghaiBed(const PartyGameState&, const PartyPlayer& thrower)
{
    const uint32_t missing = thrower.shanghaiMask();
    return missing & PartyPlayer::kRingSingle   ? "s20"
           : missing & PartyPlayer::kRingDouble ? "d20"
                                                : "t20";
}

void noBrink(PartyGameState&, int32_t) {}

// Killer: player 1 (who throws first) has hit its own number twice in earlier visits.
void killerBrink(PartyGameState& party, int32_t dart)
{
    if (dart > 0)
        return;
    PartyPlayer& first = player(party, 0);
    const int32_t own = first.progress();
    for (int hit = 0; hit < 2; ++hit)
        first.evaluateHit(own, 1, 1u << (own - 1), PartyPlayer::kRingSingle);
}

// clang-format off
const PartyEnd kEnds[] = {
    {PartyPlayer::kStandard701, "standard 701", {},
     [](PartyGameState& p, int32_t d) { standardBrink(p, d, 40, 93); },
     [](const PartyGameState&, const PartyPlayer&) { return "d20"; }},
    {PartyPlayer::kStandard501, "standard 501", {},
     [](PartyGameState& p, int32_t d) { standardBrink(p, d, 40, 57); },
     [](const PartyGameState&, const PartyPlayer&) { return "d20"; }},
    {PartyPlayer::kStandard301, "standard 301", {},
     [](PartyGameState& p, int32_t d) { standardBrink(p, d, 40, 104); },
     [](const PartyGameState&, const PartyPlayer&) { return "d20"; }},
    {PartyPlayer::kClock, "clock", {"s20", "m"}, clockBrink,
     [](const PartyGameState&, const PartyPlayer&) { return "s20"; }},
    {PartyPlayer::kClockReverse, "clock backwards", {"s20", "m"}, clockBrink,
     [](const PartyGameState&, const PartyPlayer&) { return "s1"; }},
    {PartyPlayer::kClockDoublesTrebles, "clock doubles and trebles", {"s20", "m"}, clockBrink,
     [](const PartyGameState&, const PartyPlayer& t)
     { return t.lapMask() == 1 ? "s20" : t.lapMask() == 2 ? "d20" : "t20"; }},
    // The thrower ends the game, and the other player, ahead on points, wins it.
    {PartyPlayer::kBlackAndWhite, "black and white", {},
     [](PartyGameState& p, int32_t d)
     {
         if (d > 0)
             return;
         player(p, 0).setProgress(9);
         player(p, 0).setScore(12);
         player(p, 1).setProgress(9);
         player(p, 1).setScore(25);
     },
     [](const PartyGameState& p, const PartyPlayer&)
     { return kBlackAndWhiteLast[p.currentPlayer() & 1]; }},
    {PartyPlayer::kCricketUs, "US cricket", {"m", "s20", "m", "m"}, cricketBrink,
     [](const PartyGameState&, const PartyPlayer& t) { return cricketBed(t, "s10"); }},
    {PartyPlayer::kCricketUk, "UK cricket", {"m", "s20", "m", "m"}, cricketBrink,
     [](const PartyGameState&, const PartyPlayer& t) { return cricketBed(t, "ob"); }},
    {PartyPlayer::kFives, "fives", {},
     [](PartyGameState& p, int32_t d)
     {
         if (d > 0)
             return;
         player(p, 0).setScore(48);
         player(p, 1).setScore(41);
     },
     [](const PartyGameState&, const PartyPlayer&) { return "s10"; }},
    {PartyPlayer::kTwentyOne, "21", {"s20", "m"},
     [](PartyGameState& p, int32_t d)
     {
         if (d > 0)
             return;
         player(p, p.currentPlayer()).setScore(19);
         player(p, 1 - p.currentPlayer()).setScore(17);
     },
     twentyOneBed},
    // Player 1 has hit its number twice: its third hit makes it a killer, and its next dart
    // takes player 2's only life.
    {PartyPlayer::kKiller, "killer", {"s20", "s5"}, killerBrink,
     [](const PartyGameState&, const PartyPlayer& t) { return t.isKiller() ? "s5" : "s20"; }},
    // Player 1 is down to its last life and its visit does not beat the total: player 2 wins.
    {PartyPlayer::kKnockout, "knockout", {},
     [](PartyGameState& p, int32_t d)
     {
         if (d > 0)
             return;
         player(p, 0).loseLife();
         player(p, 0).loseLife();
     },
     [](const PartyGameState&, const PartyPlayer&) { return "m"; }},
    // Player 1's visit misses the board: its total of 0 puts it out, and player 2 wins.
    {PartyPlayer::kOddManIn, "odd man in", {}, noBrink,
     [](const PartyGameState&, const PartyPlayer&) { return "m"; }},
    {PartyPlayer::kShanghai, "shanghai", {},
     [](PartyGameState& p, int32_t d)
     {
         if (d > 0)
             return;
         player(p, 0).setProgress(19);
         player(p, 1).setProgress(19);
     },
     shanghaiBed},
};
// clang-format on

bool over()
{
    return Tour::state("PartyOverState") != nullptr;
}

// The end as shown names its winner and marks the winner's corner label.
void judgeTheEnd(Tour& tour, const std::string& screen)
{
    PartyGameState* party = runningPartyGame();
    ASSERT_NE(party, nullptr);
    for (const std::string& fault :
         WinnerShown::faults(*party, tour.recorder(), tour.pictures(), ScreenLooks(tour.shown())))
        tour.findings().add(ScreenFindings::kWinnerShown, tour.screenName(screen), fault);
}

// Game `end` from the main menu to its end, then no to another game and the main menu again.
void playToTheEnd(Tour& tour, const PartyEnd& end, bool lookAgain)
{
    SCOPED_TRACE(end.game);
    // The party menu is put on the game at once: its slides from game to game are walked in
    // the front end's run.
    ASSERT_TRUE(enter(tour, kPartyOption, "PartyMenuState"));
    auto* modes = dynamic_cast<PartyMenuState*>(Tour::state("PartyMenuState"));
    ASSERT_NE(modes, nullptr);
    modes->currentMode = end.mode;
    setUpPartyGame(tour, end.game);
    if (::testing::Test::HasFatalFailure())
        return;
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.until([] { return runningPartyPlay() != nullptr; }));
    PartyGameState* party = runningPartyGame();
    ASSERT_NE(party, nullptr);
    ASSERT_TRUE(
        tour.until([] { return runningPartyPlay()->phase() != PartyPlayState::kBeginGame; }));
    // The first round, where the game has one: a dart each (killer's again where its number
    // is taken or none).
    const auto firstRound = []
    { return runningPartyPlay() && runningPartyPlay()->phase() == PartyPlayState::kFirstRound; };
    for (int32_t i = 0; i < 2 * party->playerCount() && end.order[0]; ++i)
    {
        ASSERT_TRUE(tour.until(
            [&]
            { return !firstRound() || SweepThrower::waitsForThrow(runningPartyPlay(), *party); }));
        if (!firstRound())
            break;
        throwPartyDart(tour, end.order[party->currentPlayer()]);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    ASSERT_FALSE(firstRound()) << "the first round never ended";
    int32_t darts = 0;
    for (; darts < kMostDarts && !over(); ++darts)
    {
        // As a player does, the next dart waits until a change of innings has been shown.
        ASSERT_TRUE(tour.until(
            [&]
            {
                return over() || (SweepThrower::waitsForThrow(runningPartyPlay(), *party) &&
                                  !party->isHudPlaying(PartyGameState::kHudInningsOver));
            }))
            << "no throw awaited; the screens: " << Tour::stateChain();
        if (over())
            break;
        end.brink(*party, darts);
        throwPartyDart(tour, end.bed(*party, *party->player(party->currentPlayer())));
        if (::testing::Test::HasFatalFailure())
            return;
    }
    ASSERT_TRUE(tour.until(over)) << end.game << " did not end in " << darts
                                  << " darts; the screens: " << Tour::stateChain();
    const std::string screen = std::string(end.game) + ", over";
    tour.idle(kOverVisitFrames);
    tour.visit(screen);
    judgeTheEnd(tour, screen);
    if (lookAgain)
    {
        tour.idle(kOverStaysFrames - kOverVisitFrames);
        ASSERT_TRUE(over());
        tour.frame();
        judgeTheEnd(tour, screen + ", three seconds on");
    }
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(party), nullptr);
    tour.press(Tour::kReturn); // the left choice: no
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr) << end.game;
}

// Every party game's end in `languages`, one run of the game each.
void everyEnd(std::span<const Language> languages)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    {
        Tour tour(findings);
        for (const Language& language : languages)
        {
            SCOPED_TRACE(language.label);
            const auto started = std::chrono::steady_clock::now();
            tour.start(language.locale, language.label);
            ASSERT_NE(tour.openMenu("LanguageSelectMenuState"), nullptr);
            tour.press(Tour::kReturn);
            for (const PartyEnd& end : kEnds)
            {
                if (::testing::Test::HasFatalFailure())
                    break;
                playToTheEnd(tour, end, &end == &kEnds[0]);
            }
            const uint64_t frames = tour.game().nextFrame();
            tour.finish();
            std::printf(
                "%s: %llu frames, %.1f s\n", language.label,
                static_cast<unsigned long long>(frames),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            if (::testing::Test::HasFatalFailure())
                break;
        }
    }
    report(findings);
}

// Three languages a run, so that the long runs share two processors evenly.
TEST(ContentScreenTour, LongRunShowsEveryPartyGamesEndInEnglishFrenchAndItalian)
{
    everyEnd(std::span(kLanguages).first(3));
}

TEST(ContentScreenTour, LongRunShowsEveryPartyGamesEndInGermanSpanishAndDutch)
{
    everyEnd(std::span(kLanguages).subspan(3));
}

} // namespace
