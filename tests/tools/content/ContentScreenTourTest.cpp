#include "game/frontend/ConfirmState.h"
#include "game/frontend/MemcardOverwriteScreen.h"
#include "game/frontend/NameEntryMenuState.h"
#include "game/frontend/PartyMenuState.h"
#include "game/frontend/PlayerSelectMenuState.h"
#include "game/frontend/SaveLoadState.h"
#include "game/frontend/SoundOptionsMenuState.h"
#include "game/frontend/TrophyState.h"
#include "game/frontend/VenueSelectMenuState.h"
#include "game/match/GameIntroState.h"
#include "game/match/GameOverState.h"
#include "game/match/GamePlayState.h"
#include "game/match/ZezovGameState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyIntroState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/MatchWatch.h"
#include "tests/tools/content/ScreenFindings.h"
#include "tests/tools/content/ScreenLooks.h"
#include "tests/tools/content/ScreenTextRules.h"
#include "tests/tools/content/ScreenTour.h"
#include "tests/tools/content/ScreenTourSteps.h"
#include "tests/tools/content/WinnerShown.h"
#include "tools/SaveRecordWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

// The screen tour: the game on the generated content, on the virtual clock, walked through
// every screen a player meets, each checked where it stops from what the game drew there (the
// places of its prints, panels and sprites, and the frame shown), never against stored
// pictures. The rules are ScreenFindings' (texts on the screen, in their boxes, on their panels,
// over no picture and apart; glyphs that read only their own cells; every word in the screen's
// language; descriptions clear of the boxes opened over them; the score panel's texts at their
// places; the match's views, players and turn marker; the name entry's highlight; the sound
// sliders; every question's opaque box and its framed answer, in every frame; the trophy
// cabinet's trophy and badge and the options' logo uncovered; no aiming overlay under a pause
// or the result screen; in every frame the lens flares drawn after the 3-D scene and before
// everything on the screen; nothing missing or logged as an error). Besides, each frame checked is
// held against its reference in ScreenTourFrames.txt (ReferenceFrames.h), so that no change to a
// screen goes unseen. Thousands of frames: "LongRun", optimised build only.
namespace
{

namespace fs = std::filesystem;
using Tour = ScreenTour;
using namespace tour_steps;

// Number of players, the quick-game rules and their question, both player selects and the
// venues, then back.
void quickGameMenus(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kQuickGameOption, "PlayerNumMenuState"));
    tour.visitOptions("PlayerNumMenuState", "number of players");
    tour.press(Tour::kReturn);
    // The rules mark their item with a bar behind its row of choices.
    tour.visitOptions(
        "QuickGameMenuState", "quick-game rules",
        {{222, 136, 488, 166}, {222, 186, 488, 216}, {222, 237, 488, 267}, {222, 287, 488, 317}});
    tour.press(Tour::kReturn);
    ConfirmState* box = tour.openQuestion(Tour::state("QuickGameMenuState"));
    ASSERT_NE(box, nullptr);
    tour.idle(10);
    tour.visit("quick-game question");
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    for (int slot = 0; slot < 2; ++slot)
    {
        auto* select = tour.openMenu<PlayerSelectMenuState>("PlayerSelectMenuState");
        ASSERT_NE(select, nullptr);
        ASSERT_TRUE(tour.until([&] { return select->slot == slot; }));
        for (int entry = 0; entry < (slot == 0 ? 3 : 1); ++entry)
        {
            tour.until([&] { return !select->sliding(); });
            tour.idle(2);
            tour.visit("player select, player " + std::to_string(slot + 1) + ", entry " +
                       std::to_string(select->selected));
            tour.press(Tour::kDown);
        }
        tour.until([&] { return !select->sliding(); });
        tour.press(Tour::kReturn);
    }
    auto* venues = tour.openMenu<VenueSelectMenuState>("VenueSelectMenuState");
    ASSERT_NE(venues, nullptr);
    for (int venue = 0; venue < 3; ++venue)
    {
        tour.until([&] { return !venues->slidingToNext && !venues->slidingToPrevious; });
        tour.idle(2);
        tour.visit("venue select, venue " + std::to_string(venues->venue + 1));
        tour.press(Tour::kDown);
    }
    backToMainMenu(tour);
}

// Changes each item of the party set-up as a player does, left and right, and checks the
// screen after each change: the value chosen is framed where it is printed, beside its label.
// Leaves the set-up on its first item with four players (where the game lets them be chosen).
void changeSetUp(Tour& tour, const std::string& screen)
{
    struct Change
    {
        uint32_t item;
        int key;
    };
    for (const Change& change :
         {Change{0, Tour::kRight}, Change{0, Tour::kRight}, Change{1, Tour::kLeft},
          Change{1, Tour::kRight}, Change{2, Tour::kRight}, Change{2, Tour::kLeft}})
    {
        ASSERT_TRUE(tour.highlight("PartyConfigMenu", change.item));
        tour.press(change.key);
        tour.idle(20);
        const std::string at = screen + ", item " + std::to_string(change.item + 1) + " " +
                               (change.key == Tour::kLeft ? "lowered" : "raised");
        tour.visit(at);
        tour.checkPartySetUp(at);
    }
    ASSERT_TRUE(tour.highlight("PartyConfigMenu", 0));
}

// Every party game's logo and description, the set-up and its question, then back.
void partyMenus(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kPartyOption, "PartyMenuState"));
    auto* modes = tour.openMenu<PartyMenuState>("PartyMenuState");
    ASSERT_NE(modes, nullptr);
    for (int mode = 0; mode < 15; ++mode)
    {
        tour.until([&] { return !modes->sliding(); });
        tour.idle(2);
        tour.visit("party menu, game " + std::to_string(modes->currentMode));
        tour.press(Tour::kDown);
    }
    tour.until([&] { return !modes->sliding(); });
    tour.press(Tour::kReturn);
    // The set-up marks its item with a bar behind its row: the label, its hint and its control.
    tour.visitOptions("PartyConfigMenu", "party set-up",
                      {{42, 212, 478, 262}, {42, 262, 478, 312}, {42, 314, 478, 364}});
    changeSetUp(tour, "party set-up");
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("PartyConfigMenu")), nullptr);
    tour.idle(10);
    tour.visit("party set-up question");
    tour.press(Tour::kReturn); // the left choice: no
    backToMainMenu(tour);
}

// Pixels of the key's cell on the keyboard (as the sample movie draws its keys) that differ
// between two frames.
int changedInKey(Tour& tour, const std::vector<uint32_t>& before,
                 const std::vector<uint32_t>& after, int32_t key)
{
    const sys::HeadlessPresenter* shown = tour.shown();
    if (!shown || before.size() != after.size() || before.empty())
        return 0;
    const NameEntryMenuState::Key& cell = NameEntryMenuState::keys()[static_cast<size_t>(key)];
    const float x = NameEntryMenuState::keyScreenX(cell), y = NameEntryMenuState::keyScreenY(cell);
    const float sx = static_cast<float>(shown->width()) / 640.0f;
    const float sy = static_cast<float>(shown->height()) / 480.0f;
    int changed = 0;
    for (auto py = static_cast<uint32_t>((y - 6.0f) * sy);
         py < static_cast<uint32_t>((y + 28.0f) * sy); ++py)
        for (auto px = static_cast<uint32_t>((x - 9.0f) * sx);
             px < static_cast<uint32_t>((x + 25.0f) * sx); ++px)
        {
            const uint32_t a = before[py * shown->width() + px],
                           b = after[py * shown->width() + px];
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                             static_cast<int>((b >> shift) & 0xFF)) > 24)
                {
                    ++changed;
                    break;
                }
        }
    return changed;
}

// Moving the cursor right and then down: each time the frame changes on the key it reached.
void highlightFollowsTheCursor(Tour& tour)
{
    auto* entry = dynamic_cast<NameEntryMenuState*>(Tour::state("NameEntryMenuState"));
    ASSERT_NE(entry, nullptr);
    for (int key : {Tour::kRight, Tour::kDown})
    {
        const int32_t from = entry->currentKey;
        const std::vector<uint32_t> before = shownPixels(tour);
        tour.press(key);
        tour.idle(20);
        const int32_t to = entry->currentKey;
        ASSERT_NE(to, from);
        const int changed = changedInKey(tour, before, shownPixels(tour), to);
        if (changed < 30)
            tour.findings().add(ScreenFindings::kHighlightMoves, tour.screenName("name entry"),
                                "the cursor moved from key " + std::to_string(from) + " to key " +
                                    std::to_string(to) + " and " + std::to_string(changed) +
                                    " pixels of that key changed");
    }
}

// New or load, the player editor with its name entry, the tournament types; the career's
// new or load and a load that finds no save; then back.
void tournamentAndCareerMenus(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kTournamentOption, "NewOrLoadMenuState"));
    tour.visitOptions("NewOrLoadMenuState", "tournament, new or load");
    tour.press(Tour::kReturn);
    tour.visitOptions("PlayerMenuState", "player editor");
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("NameEntryMenuState"), nullptr);
    tour.idle(10);
    tour.visit("name entry");
    highlightFollowsTheCursor(tour);
    tour.press(Tour::kEscape);
    ASSERT_TRUE(tour.highlight("PlayerMenuState", 5));
    tour.press(Tour::kReturn);
    tour.visitOptions("TournamentMenuState", "tournament types");
    backToMainMenu(tour);

    ASSERT_TRUE(enter(tour, kCareerOption, "NewOrLoadMenuState"));
    tour.visitOptions("NewOrLoadMenuState", "career, new or load");
    ASSERT_TRUE(tour.highlight("NewOrLoadMenuState", 1));
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.until([] { return Tour::state("SaveLoadState") != nullptr; }));
    tour.idle(40);
    tour.visit("career, load without a save");
    tour.press(Tour::kReturn);
    tour.until([] { return Tour::state("SaveLoadState") == nullptr; });
    backToMainMenu(tour);
}

// A quick match played out to its result: the human throws each visit as soon as its turn
// marker has been judged, and the computer's board view is judged at each of its aims, down to
// its finishing double.
void playedOutMatch(Tour& tour)
{
    startQuickMatch(tour, 1);
    if (::testing::Test::HasFatalFailure())
        return;
    MatchWatch watch(tour, "quick match played out");
    tour.watch([&watch] { watch.frame(); });
    const auto tableShown = []
    {
        auto* over = dynamic_cast<GameOverState*>(Tour::state("GameOverState"));
        return over && over->tableShown();
    };
    constexpr int kMatchFrames = 20000;
    int frames = 0;
    for (; frames < kMatchFrames && !tableShown(); ++frames)
    {
        auto* play = dynamic_cast<GamePlayState*>(Tour::state("GamePlayState"));
        auto* match = dynamic_cast<ZezovGameState*>(Tour::state("ZezovGameState"));
        if (play && match && play->phase == GamePlayState::kAim && match->currentPlayer == 0 &&
            watch.aimFrames() > MatchWatch::kMarkerFrames)
        {
            throwDart(tour);
            continue;
        }
        if (!tour.frame())
            break;
    }
    ASSERT_TRUE(tableShown()) << "no result screen after " << frames
                              << " frames; the screens: " << Tour::stateChain();
    tour.idle(10);
    tour.visit("result screen");
    EXPECT_TRUE(tour.flareOrder().flaresDrawn()) << "no lens flare under the result screen";
    tour.stopWatching();
    watch.finish();
    EXPECT_GE(watch.computerAimsChecked(), 6);
    EXPECT_GE(watch.computerDoublesChecked(), 1);
}

// From the round screen's start: straight past the walk-ons to the first dart, the score
// panel while the human aims, the pause with its options, then the match given up from it;
// waits for the match's result screen and then the round's result panel (or the career's
// ranking table) to take input.
void playAndGiveUp(Tour& tour, const std::string& match)
{
    ASSERT_TRUE(tour.until(
        [&]
        {
            if (Tour::state("GameIntroState"))
                tour.press(Tour::kReturn);
            auto* play = dynamic_cast<GamePlayState*>(Tour::state("GamePlayState"));
            return play && play->phase == GamePlayState::kAim;
        }));
    tour.idle(30);
    tour.visit(match + ", aiming");
    tour.press(Tour::kPause);
    ASSERT_NE(tour.openMenu("PauseMenuState"), nullptr);
    tour.idle(30);
    tour.visitOptions("PauseMenuState", match + ", pause");
    ASSERT_TRUE(tour.highlight("PauseMenuState", 2));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("PauseMenuState")), nullptr);
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    // The match's result screen first, then the tournament's result (a career goes straight
    // back to its ranking table).
    ASSERT_TRUE(tour.until(
        [&]
        {
            if (Tour::menuTakingInput("TournamentWinLoseState") ||
                Tour::menuTakingInput("CareerDisplayState"))
                return true;
            auto* over = dynamic_cast<GameOverState*>(Tour::state("GameOverState"));
            if (over && over->tableShown())
                tour.press(Tour::kReturn);
            return false;
        }))
        << Tour::stateChain();
}

// The round screen and its save, the first match given up from its pause, and the result
// screen of the lost tournament.
void tournament(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kTournamentOption, "NewOrLoadMenuState"));
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.highlight("PlayerMenuState", 5));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("TournamentMenuState"), nullptr);
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("TournamentDisplayState"), nullptr);
    tour.idle(30);
    tour.visitOptions("TournamentDisplayState", "tournament round");
    ASSERT_TRUE(tour.highlight("TournamentDisplayState", 1));
    tour.press(Tour::kReturn);
    saveBox(tour, 14, "tournament saved");
    ASSERT_TRUE(tour.highlight("TournamentDisplayState", 0));
    tour.press(Tour::kReturn);
    playAndGiveUp(tour, "tournament match");
    if (::testing::Test::HasFatalFailure())
        return;
    tour.idle(30);
    tour.visit("tournament result");
    tour.checkSteadyHighlight("TournamentWinLoseState", "tournament result");
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("MainMenuState"), nullptr);

    // The tournament saved before its match, loaded: its round screen, then a confirmed quit.
    ASSERT_TRUE(enter(tour, kTournamentOption, "NewOrLoadMenuState"));
    ASSERT_TRUE(tour.highlight("NewOrLoadMenuState", 1));
    tour.press(Tour::kReturn);
    waitForSaveBox(tour, 7, "tournament loaded");
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("TournamentDisplayState"), nullptr);
    tour.idle(30);
    tour.visit("loaded tournament round");
    ASSERT_TRUE(tour.highlight("TournamentDisplayState", 2));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("TournamentDisplayState")), nullptr);
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// The trophy cabinet from the ranking table: the first trophy and, up, the next, each shown
// with its badge on the cabinet's panel; then back to the table. `which` names the trophies
// ("trophy", "won trophy").
void trophyCabinet(Tour& tour, const std::string& which)
{
    ASSERT_TRUE(tour.highlight("CareerDisplayState", 2));
    tour.press(Tour::kReturn);
    for (int trophy = 1; trophy <= 2; ++trophy)
    {
        auto* cabinet = tour.openMenu<TrophyState>("TrophyState");
        ASSERT_NE(cabinet, nullptr);
        // The trophy before plays out, then this one comes in and holds.
        ASSERT_TRUE(tour.until(
            [&]
            {
                return cabinet->trophyShown && !cabinet->changeRequested && cabinet->trophyPanel &&
                       cabinet->trophyPanel->playFromReached;
            }))
            << "trophy " << trophy;
        tour.idle(2);
        const std::string screen = "trophy cabinet, " + which + " " + std::to_string(trophy);
        tour.visit(screen);
        tour.checkPictureShown("TROPHY_inout", 2, screen);
        tour.checkSteadyHighlight("TrophyState", screen);
        tour.press(Tour::kUp);
    }
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("CareerDisplayState"), nullptr);
}

// Quits the career from its ranking table: the question answered yes.
void quitCareer(Tour& tour)
{
    ASSERT_TRUE(tour.highlight("CareerDisplayState", 3));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("CareerDisplayState")), nullptr);
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// A saved career that has won its first two trophies, loaded: the cabinet shows them won;
// then a confirmed quit.
void careerWithTrophies(Tour& tour)
{
    tools::SaveRecordText record;
    record.kind = tools::SaveRecordText::kCareer;
    record.name = "ZARA";
    record.career.flags[0] = 1;
    record.career.flags[1] = 1;
    const fs::path saves = fs::path(tour.documents()) / "My Games";
    fs::create_directories(saves);
    {
        std::ofstream file(saves / (tools::saveRecordFileName(record.kind) + ".save"),
                           std::ios::binary);
        file << tools::writeSaveRecord(record);
    }
    ASSERT_TRUE(enter(tour, kCareerOption, "NewOrLoadMenuState"));
    ASSERT_TRUE(tour.highlight("NewOrLoadMenuState", 1));
    tour.press(Tour::kReturn);
    waitForSaveBox(tour, 7, "career with trophies loaded");
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("CareerDisplayState"), nullptr);
    tour.idle(30);
    trophyCabinet(tour, "won trophy");
    quitCareer(tour);
}

// The ranking table and its save over the career loaded before, the round screen of the first
// event and back, a confirmed quit; then the career loaded again, its first match given up,
// and a confirmed quit.
void career(Tour& tour)
{
    careerWithTrophies(tour);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(enter(tour, kCareerOption, "NewOrLoadMenuState"));
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.highlight("PlayerMenuState", 5));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("CareerDisplayState"), nullptr);
    tour.idle(30);
    tour.visitOptions("CareerDisplayState", "career table");
    trophyCabinet(tour, "trophy");
    ASSERT_TRUE(tour.highlight("CareerDisplayState", 1));
    tour.press(Tour::kReturn);
    // The career of trophies loaded before is on the card: the box asks before writing over it.
    waitForSaveBox(tour, MemcardOverwriteScreen::kId, "career, overwrite question");
    tour.idle(10);
    tour.visit("career, overwrite question");
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    saveBox(tour, 14, "career saved");
    ASSERT_TRUE(tour.highlight("CareerDisplayState", 0));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("TournamentDisplayState"), nullptr);
    tour.idle(30);
    tour.visitOptions("TournamentDisplayState", "career round");
    ASSERT_TRUE(tour.highlight("TournamentDisplayState", 1));
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.highlight("CareerDisplayState", 3));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("CareerDisplayState")), nullptr);
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);

    ASSERT_TRUE(enter(tour, kCareerOption, "NewOrLoadMenuState"));
    ASSERT_TRUE(tour.highlight("NewOrLoadMenuState", 1));
    tour.press(Tour::kReturn);
    saveBox(tour, 7, "career loaded");
    ASSERT_NE(tour.openMenu("CareerDisplayState"), nullptr);
    tour.idle(30);
    tour.visit("loaded career table");
    // The first event's first match, given up; then back on the ranking table.
    ASSERT_TRUE(tour.highlight("CareerDisplayState", 0));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("TournamentDisplayState"), nullptr);
    tour.idle(30);
    ASSERT_TRUE(tour.highlight("TournamentDisplayState", 0));
    tour.press(Tour::kReturn);
    playAndGiveUp(tour, "career match");
    if (::testing::Test::HasFatalFailure())
        return;
    tour.idle(30);
    tour.visit("career, after the match");
    ASSERT_TRUE(tour.until(
        [&]
        {
            if (Tour::menuTakingInput("CareerDisplayState"))
                return true;
            if (Tour::menuTakingInput("TournamentWinLoseState"))
                tour.press(Tour::kReturn);
            return false;
        }))
        << Tour::stateChain();
    tour.idle(30);
    quitCareer(tour);
}

// Plays one visit of each player in a party game, throwing as a player does (the throw key
// whenever the player aims), with the HUD judged on every frame: its badges, used darts and
// popups come and go clear of the board's numbers, the texts and the side panels' pictures.
// Ends while the next player aims, after the last player's popups have played out.
void playPartyVisits(Tour& tour, const std::string& game)
{
    auto* party = dynamic_cast<PartyGameState*>(Tour::state("PartyGameState"));
    ASSERT_NE(party, nullptr);
    tour.watch(
        [&tour, game]
        {
            ScreenTextRules::checkHud(tour.recorder(), tour.drawnFrame(), tour.pictures(),
                                      Tour::partyHud(), tour.screenName(game + ", playing"),
                                      tour.findings());
        });
    // Turns of the game itself: the first round (the throw for the order of play) passes the
    // turn too, uncounted.
    int turns = 0;
    int32_t thrower = party->currentPlayer();
    int sinceThrow = 0;
    int presses = 0;
    constexpr int kVisitFrames = 4000;
    for (int frame = 0; frame < kVisitFrames && turns < party->playerCount(); ++frame)
    {
        auto* play = dynamic_cast<PartyPlayState*>(Tour::state("PartyPlayState"));
        if (!play || Tour::state("PartyOverState"))
            break;
        const bool firstRound = play->phase() == PartyPlayState::kFirstRound;
        if (party->currentPlayer() != thrower)
        {
            thrower = party->currentPlayer();
            turns += firstRound ? 0 : 1;
        }
        const PartyPlayer* player = party->player(party->currentPlayer());
        const bool aims = play->phase() == PartyPlayState::kAim ||
                          (firstRound && play->orderStep() == PartyPlayState::kOrderAim);
        // The waits between presses vary, so that the sweep stops at varied places (killer's
        // first round throws again until a dart lands in a number of its own).
        if (aims && player && player->aiming() && ++sinceThrow > 8 + (presses * 7) % 41)
        {
            sinceThrow = 0;
            ++presses;
            tour.press(Tour::kSpace);
            continue;
        }
        tour.frame();
    }
    // The last visit's popups play out while the next player aims; a game that ended is seen
    // while its winner banner shows.
    tour.idle(Tour::state("PartyOverState") ? 30 : 90);
    tour.stopWatching();
    EXPECT_GE(turns, 2) << game << ": the turn never passed; the screens: " << Tour::stateChain();
    // A game that ended meanwhile (players knocked out): its end, and another game.
    if (!Tour::state("PartyOverState"))
        return;
    tour.visit(game + ", over");
    if (const auto* party = dynamic_cast<const PartyGameState*>(Tour::state("PartyGameState")))
        for (const std::string& fault : WinnerShown::faults(
                 *party, tour.recorder(), tour.pictures(), ScreenLooks(tour.shown())))
            tour.findings().add(ScreenFindings::kWinnerShown, tour.screenName(game + ", over"),
                                fault);
    ConfirmState* again = nullptr;
    ASSERT_TRUE(tour.until(
        [&]
        {
            again = dynamic_cast<ConfirmState*>(party->currentChild());
            if (again && again->stage() == BcState::kRunning)
                return true;
            if (Tour::state("PartyOverState"))
                tour.press(Tour::kReturn);
            return false;
        }))
        << game << "; the screens: " << Tour::stateChain();
    tour.idle(10);
    answerYesIntoPlay(tour, game);
}

// Party game `mode` from the main menu: its set-up for four players, its play screen and a
// visit of each player, its pause and its rules (at the top and scrolled), then quit from the
// pause.
void partyGame(Tour& tour, int32_t mode)
{
    const std::string game = "party game " + std::to_string(mode);
    ASSERT_TRUE(enter(tour, kPartyOption, "PartyMenuState"));
    ASSERT_TRUE(choosePartyMode(tour, mode));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("PartyConfigMenu"), nullptr);
    // Four players where the game lets them be chosen: right, right.
    for (int step = 0; step < 2; ++step)
    {
        tour.press(Tour::kRight);
        tour.idle(20);
        tour.checkPartySetUp(game + ", set-up");
    }
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("PartyConfigMenu")), nullptr);
    answerYesIntoPlay(tour, game);
    if (::testing::Test::HasFatalFailure())
        return;
    tour.visit(game + ", play");
    playPartyVisits(tour, game);
    if (::testing::Test::HasFatalFailure())
        return;
    tour.press(Tour::kPause);
    ASSERT_NE(tour.openMenu("PartyPauseMenuState"), nullptr);
    tour.idle(10);
    tour.visitOptions("PartyPauseMenuState", game + ", pause");
    ASSERT_TRUE(tour.highlight("PartyPauseMenuState", 1));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("PartyInstructionsMenuState"), nullptr);
    tour.idle(10);
    // The rules scroll without keeping to whole lines: the box's edges cut the lines they
    // cross.
    tour.visitScrolling(game + ", rules");
    // Held for two frames, two steps: the shortest rules still show in part.
    tour.game().keyDown(Tour::kDown);
    tour.idle(2);
    tour.game().keyUp(Tour::kDown);
    tour.idle(2);
    tour.visitScrolling(game + ", rules scrolled");
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.highlight("PartyPauseMenuState", 2));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("PartyPauseMenuState")), nullptr);
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr) << game;
}

TEST(ContentScreenTour, LongRunVisitsEveryFrontEndMenuInEveryLanguage)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(
        findings, kLanguages,
        [](Tour& tour)
        {
            quickGameMenus(tour);
            if (!::testing::Test::HasFatalFailure())
                partyMenus(tour);
            if (!::testing::Test::HasFatalFailure())
                tournamentAndCareerMenus(tour);
        },
        true);
    report(findings);
}

TEST(ContentScreenTour, LongRunShowsTheBoardWhileTheComputerAimsDownToItsDouble)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, std::span(kLanguages).first(1),
                   [](Tour& tour) { playedOutMatch(tour); });
    report(findings);
}

// The tournament and the career run apart, so that the long runs share two processors evenly.
// The main menu's highlight is watched in the front end's run; these watch their own menus'.
TEST(ContentScreenTour, LongRunShowsTheTournamentScreens)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, kLanguages,
                   [](Tour& tour)
                   {
                       tour.setSteadyChecks(true);
                       tournament(tour);
                   });
    report(findings);
}

TEST(ContentScreenTour, LongRunShowsTheCareerScreens)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, kLanguages,
                   [](Tour& tour)
                   {
                       tour.setSteadyChecks(true);
                       career(tour);
                   });
    report(findings);
}

// The party games in two runs, so that the long runs share two processors evenly.
void partyGames(int32_t first, int32_t last)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, std::span(kLanguages).first(1),
                   [=](Tour& tour)
                   {
                       for (int32_t mode = first;
                            mode <= last && !::testing::Test::HasFatalFailure(); ++mode)
                           partyGame(tour, mode);
                   });
    report(findings);
}

TEST(ContentScreenTour, LongRunShowsTheFirstEightPartyGamesAndTheirRules)
{
    partyGames(0, 7);
}

TEST(ContentScreenTour, LongRunShowsTheLastSevenPartyGamesAndTheirRules)
{
    partyGames(8, 14);
}

} // namespace
