#include "game/frontend/ConfirmState.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/NameEntryMenuState.h"
#include "game/frontend/PartyConfigMenu.h"
#include "game/frontend/PlayerMenuState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GameIntroState.h"
#include "game/match/GameOverState.h"
#include "game/match/GamePlayState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovGameState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"
#include "scene/GsFlashMenu.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/MatchWatch.h"
#include "tests/tools/content/ScreenFindings.h"
#include "tests/tools/content/ScreenLooks.h"
#include "tests/tools/content/ScreenTour.h"
#include "tests/tools/content/ScreenTourSteps.h"
#include "tests/tools/content/WinnerShown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

// The screen tour's run through the modes one after another in one program, in each language:
// a two-player quick match from its walk-ons to its winner and result, with the pause, the
// sound options and their question, the quit question and a statistics slide; then a party
// game (odd man in for two) from its intro to its end, with its pause, rules and quit
// question; then the player editor with its name entry; then the main menu again, the
// options, the sound options and the credits. What one mode leaves behind shows in the
// next: each screen is checked and held against its reference frame as in the other runs.
namespace
{

using Tour = ScreenTour;
using namespace tour_steps;

// Frames into each walk-on, and into the winner's victory, when the screen is visited.
constexpr int kWalkOnVisitFrames = 60;
constexpr int kWinnerVisitFrames = 90;
// Frames a statistics slide has shown when it is visited.
constexpr int kSlideVisitFrames = 30;

// The pause of the two-player match: its menu, the sound options with their question, then
// the match given up (the quit question answered yes): player 1 forfeits.
void matchPause(Tour& tour)
{
    // While the human aims its crosshair is drawn: the pause's check that it is not is sound.
    EXPECT_TRUE(tour.flareOrder().drew("Crosshair")) << "no crosshair while the human aims";
    tour.press(Tour::kPause);
    ASSERT_NE(tour.openMenu("PauseMenuState"), nullptr);
    tour.idle(30);
    tour.visitOptions("PauseMenuState", "match pause");
    ASSERT_TRUE(tour.highlight("PauseMenuState", 1));
    tour.press(Tour::kReturn);
    visitSoundOptions(tour, "match pause, sound options");
    ASSERT_NE(tour.openMenu("SoundOptionsMenuState"), nullptr);
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("SoundOptionsMenuState")), nullptr);
    tour.idle(10);
    tour.visit("match pause, sound options question");
    tour.press(Tour::kReturn); // the left choice: no, the sound options stay open
    ASSERT_NE(tour.openMenu("SoundOptionsMenuState"), nullptr);
    tour.press(Tour::kEscape);
    ASSERT_TRUE(tour.highlight("PauseMenuState", 2));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("PauseMenuState")), nullptr);
    tour.idle(10);
    tour.visit("match pause, quit question");
    // The venue's lens flare stays in play under the pause: the flare order is checked with it.
    EXPECT_TRUE(tour.flareOrder().flaresDrawn()) << "no lens flare under the pause";
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
}

// A quick match of two players (301, one leg): each walk-on (then skipped), player 1's visit
// thrown as soon as the turn marker has been judged, the statistics slide as player 2 aims,
// the pause then and the match given up there (player 1 forfeits); then player 2's victory,
// the result screen and back to the main menu.
void twoPlayerMatch(Tour& tour)
{
    startQuickMatch(tour, 2);
    if (::testing::Test::HasFatalFailure())
        return;
    MatchWatch watch(tour, "two-player match");
    tour.watch([&watch] { watch.frame(); });
    const auto over = [] { return dynamic_cast<GameOverState*>(Tour::state("GameOverState")); };
    bool gaveUp = false;
    int walkOnFrames[2] = {0, 0};
    int slideFrames = 0;
    bool slideDue = false;
    int winnerFrames = 0;
    constexpr int kMatchFrames = 12000;
    int frames = 0;
    for (; frames < kMatchFrames && !(over() && over()->tableShown()); ++frames)
    {
        auto* intro = dynamic_cast<GameIntroState*>(Tour::state("GameIntroState"));
        if (intro && intro->stage >= GameIntroState::kFirstWalkOn &&
            intro->stage <= GameIntroState::kSecondWalkOn &&
            ++walkOnFrames[intro->stage] == kWalkOnVisitFrames)
        {
            tour.visit("two-player match, walk-on " + std::to_string(intro->stage + 1));
            // Seen and judged: the rest of the walk-on is skipped, as a player may.
            tour.press(Tour::kReturn);
            continue;
        }
        auto* play = dynamic_cast<GamePlayState*>(Tour::state("GamePlayState"));
        auto* match = dynamic_cast<ZezovGameState*>(Tour::state("ZezovGameState"));
        // The slides come after three minutes of play: once player 1 has thrown, the slide's
        // timer is moved on to them, so that the next aim shows one.
        if (play && !slideDue && watch.collections() >= 1)
        {
            slideDue = true;
            play->statsTimer = GamePlayState::kStatisticsAfterSeconds;
        }
        if (match && !Tour::state("GamePauseState") && match->hud.statisticsPanelShowing() &&
            ++slideFrames == kSlideVisitFrames)
            tour.visit("two-player match, statistics slide");
        if (over() && ++winnerFrames == kWinnerVisitFrames)
            tour.visit("two-player match, the winner");
        const bool aims = play && match && play->phase == GamePlayState::kAim &&
                          !Tour::state("GamePauseState") &&
                          watch.aimFrames() > MatchWatch::kMarkerFrames;
        if (aims && !gaveUp && slideFrames >= kSlideVisitFrames)
        {
            gaveUp = true;
            matchPause(tour);
            if (::testing::Test::HasFatalFailure())
                return;
            continue;
        }
        if (aims)
        {
            throwDart(tour);
            continue;
        }
        if (!tour.frame())
            break;
    }
    ASSERT_TRUE(over() && over()->tableShown())
        << "no result screen after " << frames << " frames; the screens: " << Tour::stateChain();
    tour.idle(10);
    tour.visit("two-player match, result screen");
    EXPECT_TRUE(tour.flareOrder().flaresDrawn()) << "no lens flare under the result screen";
    tour.stopWatching();
    watch.finish();
    EXPECT_TRUE(gaveUp);
    EXPECT_TRUE(watch.walkOnsSeen());
    EXPECT_EQ(walkOnFrames[0] >= kWalkOnVisitFrames && walkOnFrames[1] >= kWalkOnVisitFrames, true)
        << "walk-on frames " << walkOnFrames[0] << ", " << walkOnFrames[1];
    EXPECT_GE(slideFrames, kSlideVisitFrames) << "no statistics slide was seen";
    EXPECT_GE(watch.collections(), 1);
    EXPECT_GE(watch.markersChecked(), 2);
    EXPECT_TRUE(tour.until(
        [&]
        {
            if (!Tour::state("GameOverState"))
                return true;
            tour.press(Tour::kReturn);
            return false;
        }));
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// The party pause over the game: its menu, the rules, the quit question answered no; then
// play goes on.
void partyPause(Tour& tour, const std::string& game)
{
    tour.press(Tour::kPause);
    ASSERT_NE(tour.openMenu("PartyPauseMenuState"), nullptr);
    tour.idle(10);
    tour.visitOptions("PartyPauseMenuState", game + ", pause");
    ASSERT_TRUE(tour.highlight("PartyPauseMenuState", 1));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("PartyInstructionsMenuState"), nullptr);
    tour.idle(10);
    tour.visitScrolling(game + ", rules");
    tour.checkSteadyHighlight("PartyInstructionsMenuState", game + ", rules");
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.highlight("PartyPauseMenuState", 2));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("PartyPauseMenuState")), nullptr);
    tour.idle(10);
    tour.visit(game + ", pause, quit question");
    tour.press(Tour::kReturn); // the left choice: no
    ASSERT_TRUE(tour.highlight("PartyPauseMenuState", 0));
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.until([] { return !Tour::state("PartyPauseState"); }))
        << "the pause never closed; the screens: " << Tour::stateChain();
}

// Odd man in for two from the main menu: its intro and play, the pause after player 1's first
// dart, then player 1's visit of 9 puts it out and player 2 wins; the end, and no to another
// game.
void partyGameToItsEnd(Tour& tour)
{
    const std::string game = "odd man in";
    startPartyGame(tour, PartyPlayer::kOddManIn, game);
    if (::testing::Test::HasFatalFailure())
        return;
    tour.idle(30);
    tour.visit(game + ", intro");
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.until([] { return runningPartyPlay() != nullptr; }));
    tour.idle(30);
    tour.visit(game + ", play");
    throwPartyDart(tour, "s5");
    tour.idle(10);
    partyPause(tour, game);
    if (::testing::Test::HasFatalFailure())
        return;
    throwPartyDart(tour, "s3");
    throwPartyDart(tour, "s1");
    ASSERT_TRUE(tour.until([] { return Tour::state("PartyOverState") != nullptr; }))
        << "the game did not end; the screens: " << Tour::stateChain();
    tour.idle(60);
    tour.visit(game + ", over");
    PartyGameState* party = runningPartyGame();
    ASSERT_NE(party, nullptr);
    for (const std::string& fault :
         WinnerShown::faults(*party, tour.recorder(), tour.pictures(), ScreenLooks(tour.shown())))
        tour.findings().add(ScreenFindings::kWinnerShown, tour.screenName(game + ", over"), fault);
    tour.press(Tour::kReturn);
    ConfirmState* again = tour.openQuestion(party);
    ASSERT_NE(again, nullptr);
    tour.idle(10);
    tour.visit(game + ", play again question");
    tour.press(Tour::kReturn); // the left choice: no
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// The player editor's style row as shown: the label printed on its row names the throwing
// style of the edited player's profile.
void checkStyleRow(Tour& tour, const std::string& screen)
{
    auto* editor = dynamic_cast<PlayerMenuState*>(Tour::state("PlayerMenuState"));
    ZezovTopState* top = ZezovTopState::game();
    ASSERT_TRUE(editor && top && editor->frontEnd() && editor->frontEnd()->menuTable);
    const PlayerProfile* profile = top->profiles[static_cast<size_t>(editor->editedPlayer)].get();
    ASSERT_NE(profile, nullptr);
    const bool proAim = profile->optionWord2() == 1;
    const std::string inForce = editor->frontEnd()->menuTable->get(
        proAim ? PlayerMenuState::kProAimItem : PlayerMenuState::kPowerMeterItem);
    const int count =
        static_cast<int>(std::min<size_t>(editor->itemTexts.size(), ZezovMenuState::kMaxLabels));
    const ZezovMenuState::LabelPosition at =
        editor->itemLabelPosition(count, static_cast<int>(PlayerMenuState::kControlOption));
    const GsScreenRecorder::Print* row = nullptr;
    for (const GsScreenRecorder::Print& print : tour.recorder().prints())
        if (std::fabs(print.x - at.x) < 1.0f && std::fabs(print.y - at.y) < 1.0f)
            row = &print;
    if (!row)
        tour.findings().add(ScreenFindings::kStyleRow, tour.screenName(screen),
                            "nothing is printed on the style row");
    else if (row->text != inForce)
        tour.findings().add(ScreenFindings::kStyleRow, tour.screenName(screen),
                            "the row reads \"" + row->text + "\" while \"" + inForce +
                                "\" is in force");
}

// Types `letters` letters on the name entry from its first key, moving right after each.
void typeLetters(Tour& tour, int letters)
{
    for (int letter = 0; letter < letters; ++letter)
    {
        tour.press(Tour::kReturn);
        tour.press(Tour::kRight);
    }
}

// The player editor of a new tournament: the throwing style changed, then the name entry with
// three letters typed, one rubbed out with Backspace and "OK" chosen; back in the editor (its
// style row as before), then back to the main menu.
void playerEditor(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kTournamentOption, "NewOrLoadMenuState"));
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.highlight("PlayerMenuState", PlayerMenuState::kControlOption));
    tour.press(Tour::kReturn);
    tour.idle(10);
    tour.visit("player editor, style changed");
    checkStyleRow(tour, "player editor, style changed");
    ASSERT_TRUE(tour.highlight("PlayerMenuState", PlayerMenuState::kNameOption));
    tour.press(Tour::kReturn);
    auto* entry = tour.openMenu<NameEntryMenuState>("NameEntryMenuState");
    ASSERT_NE(entry, nullptr);
    typeLetters(tour, 3);
    tour.idle(20);
    tour.visit("name entry, letters typed");
    const std::string typed = entry->name.c_str();
    tour.press(Tour::kBackspace);
    tour.until([] { return Tour::menuTakingInput("NameEntryMenuState") != nullptr; }, 60);
    entry = dynamic_cast<NameEntryMenuState*>(Tour::menuTakingInput("NameEntryMenuState"));
    const std::string screen = tour.screenName("name entry, Backspace");
    if (!entry)
    {
        tour.findings().add(ScreenFindings::kNameEntryKeys, screen,
                            "Backspace left the name entry and threw \"" + typed + "\" away");
        // On as a player would: the name entry again, and two letters typed.
        ASSERT_TRUE(tour.highlight("PlayerMenuState", PlayerMenuState::kNameOption));
        tour.press(Tour::kReturn);
        entry = tour.openMenu<NameEntryMenuState>("NameEntryMenuState");
        ASSERT_NE(entry, nullptr);
        typeLetters(tour, 2);
    }
    else if (std::string(entry->name.c_str()) != typed.substr(0, typed.size() - 1))
        tour.findings().add(ScreenFindings::kNameEntryKeys, screen,
                            "Backspace left \"" + std::string(entry->name.c_str()) + "\" of \"" +
                                typed + "\"");
    for (int step = 0; step < 12 && entry->currentKey != NameEntryMenuState::kDoneKey; ++step)
        tour.press(Tour::kRight);
    ASSERT_EQ(entry->currentKey, NameEntryMenuState::kDoneKey);
    tour.idle(20);
    tour.visit("name entry, OK chosen");
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("PlayerMenuState"), nullptr);
    tour.idle(20);
    tour.visit("player editor, after the name entry");
    checkStyleRow(tour, "player editor, after the name entry");
    backToMainMenu(tour);
}

// The main menu, the options and the sound options, the credits and the quit question, after
// the other modes.
void frontEndAfterTheModes(Tour& tour)
{
    ASSERT_NE(tour.openMenu("MainMenuState"), nullptr);
    tour.idle(10);
    tour.visit("main menu after the modes");
    optionsCreditsAndQuit(tour);
}

// The modes one after another in `languages`; with `steadyChecks` the highlights of the menus
// after the main menu (the front end's run watches its highlight) are watched over a blink
// period.
void modesOneAfterAnother(std::span<const Language> languages, bool steadyChecks)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, languages,
                   [=](Tour& tour)
                   {
                       tour.setSteadyChecks(steadyChecks);
                       twoPlayerMatch(tour);
                       if (!::testing::Test::HasFatalFailure())
                           partyGameToItsEnd(tour);
                       if (!::testing::Test::HasFatalFailure())
                           playerEditor(tour);
                       if (!::testing::Test::HasFatalFailure())
                           frontEndAfterTheModes(tour);
                   });
    report(findings);
}

// Three languages a run, so that the long runs share two processors evenly; the highlights
// are watched in the first (they look alike in every language).
TEST(ContentScreenTour, LongRunVisitsTheModesOneAfterAnotherInEnglishFrenchAndItalian)
{
    modesOneAfterAnother(std::span(kLanguages).first(3), true);
}

TEST(ContentScreenTour, LongRunVisitsTheModesOneAfterAnotherInGermanSpanishAndDutch)
{
    modesOneAfterAnother(std::span(kLanguages).subspan(3), false);
}

} // namespace
