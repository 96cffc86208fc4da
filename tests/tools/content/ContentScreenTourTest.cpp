#include "game/frontend/ConfirmState.h"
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
#include "tests/tools/content/ScreenTextRules.h"
#include "tests/tools/content/ScreenTour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

using Tour = ScreenTour;

struct Language
{
    const char* locale;
    const char* label;
};

constexpr Language kLanguages[] = {
    {"en_GB.UTF-8", "English"}, {"fr_FR.UTF-8", "French"},  {"it_IT.UTF-8", "Italian"},
    {"de_DE.UTF-8", "German"},  {"es_ES.UTF-8", "Spanish"}, {"nl_NL.UTF-8", "Dutch"},
};

// Main-menu options.
constexpr uint32_t kQuickGameOption = 0;
constexpr uint32_t kPartyOption = 1;
constexpr uint32_t kTournamentOption = 2;
constexpr uint32_t kCareerOption = 3;
constexpr uint32_t kOptionsOption = 4;
constexpr uint32_t kCreditsOption = 5;

// Goes from the main menu to the menu `name` through its option `option`.
bool enter(Tour& tour, uint32_t option, const char* name)
{
    if (!tour.highlight("MainMenuState", option))
        return false;
    tour.press(Tour::kReturn);
    return tour.openMenu(name) != nullptr;
}

// Cancels out of menus until the main menu takes input again.
void backToMainMenu(Tour& tour)
{
    for (int step = 0; step < 8 && !Tour::menuTakingInput("MainMenuState"); ++step)
    {
        tour.until(
            []
            {
                return Tour::menuTakingInput("MainMenuState") != nullptr ||
                       Tour::state("ConfirmState") == nullptr;
            },
            60);
        // Only select leaves the credits.
        tour.press(Tour::menuTakingInput("CreditsState") ? Tour::kReturn : Tour::kEscape);
        tour.until([] { return Tour::menuTakingInput("MainMenuState") != nullptr; }, 90);
    }
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// The language menu on the language of the locale, then the main menu with each option.
void languageAndMainMenu(Tour& tour)
{
    ASSERT_NE(tour.openMenu("LanguageSelectMenuState"), nullptr);
    tour.idle(10);
    tour.visit("language menu");
    tour.checkFonts();
    tour.press(Tour::kReturn);
    tour.visitOptions("MainMenuState", "main menu");
}

// The sound options as shown: every slider's level is seen (no quad drawn over its blocks
// hides them) and a label stands on its row, left of the blocks.
void checkSliders(Tour& tour, const std::string& screen)
{
    auto* sound = dynamic_cast<SoundOptionsMenuState*>(Tour::state("SoundOptionsMenuState"));
    ASSERT_NE(sound, nullptr);
    const ScreenTextRules::Frame& frame = tour.drawnFrame();
    const std::vector<ScreenTextRules::SeenText> texts =
        ScreenTextRules::seenTexts(tour.recorder(), frame, tour.pictures());
    for (int slider = 0; slider < SoundOptionsMenuState::kSliderCount; ++slider)
    {
        const std::string which = "slider " + std::to_string(slider + 1);
        std::vector<size_t> blocks;
        for (size_t i = 0; i < frame.quads.size(); ++i)
            if (frame.quads[i].source == sound->indicators[static_cast<size_t>(slider)] &&
                frame.quads[i].alpha >= 0.3f)
                blocks.push_back(i);
        if (blocks.empty())
        {
            if (sound->levels[static_cast<size_t>(slider)] > 0)
                tour.findings().add(ScreenFindings::kSoundSliders, tour.screenName(screen),
                                    which + " shows no level");
            continue;
        }
        GsScreenRecorder::Rect row = frame.quads[blocks.front()].rect;
        bool hidden = false;
        for (size_t block : blocks)
        {
            const GsScreenRecorder::Rect& r = frame.quads[block].rect;
            row = {std::min(row.left, r.left), std::min(row.top, r.top),
                   std::max(row.right, r.right), std::max(row.bottom, r.bottom)};
            for (size_t over = 0; over < frame.quads.size() && !hidden; ++over)
            {
                const GsScreenRecorder::Rect& cover = frame.solid[over];
                if (frame.at[over].after(frame.at[block]) && frame.quads[over].alpha >= 0.5f &&
                    cover.left <= r.left && cover.right >= r.right && cover.top <= r.top &&
                    cover.bottom >= r.bottom)
                {
                    hidden = true;
                    tour.findings().add(ScreenFindings::kSoundSliders, tour.screenName(screen),
                                        which + "'s level lies under \"" + frame.quads[over].owner +
                                            "\" element " +
                                            std::to_string(frame.quads[over].element));
                }
            }
        }
        bool labelled = false;
        for (const ScreenTextRules::SeenText& text : texts)
        {
            const float middle = (text.bounds.top + text.bounds.bottom) * 0.5f;
            labelled = labelled || (middle > row.top - 4.0f && middle < row.bottom + 4.0f &&
                                    text.bounds.right <= row.left);
        }
        if (!labelled)
            tour.findings().add(ScreenFindings::kSoundSliders, tour.screenName(screen),
                                which + " has no label on its row");
    }
}

// The sound options on each slider, with the sliders checked each time.
void visitSoundOptions(Tour& tour, const std::string& screen)
{
    for (int slider = 0; slider < SoundOptionsMenuState::kSliderCount; ++slider)
    {
        ASSERT_NE(tour.openMenu("SoundOptionsMenuState"), nullptr);
        const std::string name = screen + ", slider " + std::to_string(slider + 1);
        tour.visit(name);
        checkSliders(tour, name);
        tour.press(Tour::kDown);
    }
}

// Number of players, the quick-game rules and their question, both player selects and the
// venues, then back.
void quickGameMenus(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kQuickGameOption, "PlayerNumMenuState"));
    tour.visitOptions("PlayerNumMenuState", "number of players");
    tour.press(Tour::kReturn);
    tour.visitOptions("QuickGameMenuState", "quick-game rules");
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

// Pixels of the frame shown last.
std::vector<uint32_t> shownPixels(Tour& tour)
{
    const sys::HeadlessPresenter* shown = tour.shown();
    return shown ? shown->frame() : std::vector<uint32_t>();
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

// The options and the sound options, the credits and the quit question.
void optionsCreditsAndQuit(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kOptionsOption, "OptionsMenuState"));
    tour.visit("options");
    tour.checkPictureShown("MenuLogoLeft", 1, "options");
    tour.press(Tour::kReturn);
    visitSoundOptions(tour, "sound options");
    backToMainMenu(tour);

    ASSERT_TRUE(enter(tour, kCreditsOption, "CreditsState"));
    for (int shot = 0; shot < 3; ++shot)
    {
        tour.idle(60);
        tour.visitScrolling("credits, " + std::to_string(shot + 1));
    }
    backToMainMenu(tour);

    tour.press(Tour::kEscape);
    ASSERT_NE(tour.openQuestion(Tour::state("MainMenuState")), nullptr);
    tour.idle(10);
    tour.visit("quit question");
    tour.press(Tour::kReturn); // the left choice: stay
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// A mouse stroke that throws the human's dart: the button down, three pushes, the button up.
void throwDart(Tour& tour)
{
    tour.game().mouseDown(0);
    tour.frame();
    for (int push = 0; push < 3; ++push)
    {
        tour.game().mouseMove(0, 100);
        tour.frame();
    }
    tour.idle(4);
    tour.game().mouseUp(0);
    tour.frame();
}

// The pause of a match: its menu with the statistics and the sound options from it; then the
// match is given up (the question answered yes), which the computer wins.
void pauseAndGiveUp(Tour& tour)
{
    // While the human aims its crosshair is drawn: the pause's check that it is not is sound.
    EXPECT_TRUE(tour.flareOrder().drew("Crosshair")) << "no crosshair while the human aims";
    tour.press(Tour::kPause);
    ASSERT_NE(tour.openMenu("PauseMenuState"), nullptr);
    tour.idle(30);
    tour.visitOptions("PauseMenuState", "pause");
    ASSERT_TRUE(tour.highlight("PauseMenuState", 1));
    tour.press(Tour::kReturn);
    visitSoundOptions(tour, "pause, sound options");
    tour.press(Tour::kEscape);
    ASSERT_TRUE(tour.highlight("PauseMenuState", 2));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("PauseMenuState")), nullptr);
    tour.idle(10);
    tour.visit("pause, quit question");
    // The venue's lens flare stays in play under the pause: the flare order is checked with it.
    EXPECT_TRUE(tour.flareOrder().flaresDrawn()) << "no lens flare under the pause";
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
}

// From the main menu into a quick game of 301 over one leg against the computer, in the first
// venue.
void startQuickMatch(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kQuickGameOption, "PlayerNumMenuState"));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("QuickGameMenuState"), nullptr);
    tour.press(Tour::kLeft); // 501 to 301
    tour.press(Tour::kDown);
    tour.press(Tour::kDown);
    for (int row = 0; row < 2; ++row)
    {
        for (int step = 0; step < 3; ++step)
            tour.press(Tour::kLeft); // 4 sets, then 4 legs, down to 1
        tour.press(Tour::kDown);
    }
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("QuickGameMenuState")), nullptr);
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    for (int slot = 0; slot < 2; ++slot)
    {
        auto* select = tour.openMenu<PlayerSelectMenuState>("PlayerSelectMenuState");
        ASSERT_NE(select, nullptr);
        ASSERT_TRUE(tour.until([&] { return select->slot == slot; }));
        // Player 1 takes the second professional, so that the computer starts and stays on
        // the first.
        if (slot == 0)
        {
            tour.press(Tour::kDown);
            ASSERT_TRUE(tour.until([&] { return !select->sliding() && select->selected == 2; }));
        }
        tour.press(Tour::kReturn);
    }
    ASSERT_NE(tour.openMenu("VenueSelectMenuState"), nullptr);
    tour.press(Tour::kReturn);
}

// The quick match from its walk-ons to its result screen: the human throws its visit as soon
// as the turn marker has been judged, the computer throws its own, each visit ends with the
// collection of the darts; at the human's second visit the match is given up from the pause,
// and the computer's victory and the result screen follow.
void quickMatch(Tour& tour)
{
    startQuickMatch(tour);
    if (::testing::Test::HasFatalFailure())
        return;
    MatchWatch watch(tour, "quick match");
    tour.watch([&watch] { watch.frame(); });
    bool gaveUp = false;
    const auto tableShown = []
    {
        auto* over = dynamic_cast<GameOverState*>(Tour::state("GameOverState"));
        return over && over->tableShown();
    };
    constexpr int kMatchFrames = 12000;
    int frames = 0;
    for (; frames < kMatchFrames && !tableShown(); ++frames)
    {
        auto* play = dynamic_cast<GamePlayState*>(Tour::state("GamePlayState"));
        auto* match = dynamic_cast<ZezovGameState*>(Tour::state("ZezovGameState"));
        const bool humanAims = play && match && play->phase == GamePlayState::kAim &&
                               match->currentPlayer == 0 && !Tour::state("GamePauseState");
        if (humanAims && !gaveUp && watch.collections() >= 2 &&
            watch.aimFrames() > MatchWatch::kMarkerFrames)
        {
            gaveUp = true;
            pauseAndGiveUp(tour);
            if (::testing::Test::HasFatalFailure())
                return;
            continue;
        }
        if (humanAims && watch.aimFrames() > MatchWatch::kMarkerFrames)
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
    EXPECT_TRUE(gaveUp);
    EXPECT_TRUE(watch.walkOnsSeen());
    EXPECT_GE(watch.collections(), 2);
    EXPECT_GE(watch.markersChecked(), 4);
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

// A quick match played out to its result: the human throws each visit as soon as its turn
// marker has been judged, and the computer's board view is judged at each of its aims, down to
// its finishing double.
void playedOutMatch(Tour& tour)
{
    startQuickMatch(tour);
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
    tour.stopWatching();
    watch.finish();
    EXPECT_GE(watch.computerAimsChecked(), 6);
    EXPECT_GE(watch.computerDoublesChecked(), 1);
}

// Waits for the save and load box to show screen `id`, visits it and closes it with select.
void saveBox(Tour& tour, int32_t id, const std::string& screen)
{
    auto* box = static_cast<SaveLoadState*>(nullptr);
    ASSERT_TRUE(tour.until(
        [&]
        {
            box = dynamic_cast<SaveLoadState*>(Tour::state("SaveLoadState"));
            return box && box->dialog().currentId() == id;
        }))
        << screen << "; the screens: " << Tour::stateChain();
    tour.idle(10);
    tour.visit(screen);
    tour.press(Tour::kReturn);
    EXPECT_TRUE(tour.until([] { return Tour::state("SaveLoadState") == nullptr; }));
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
    tour.press(Tour::kReturn);
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// The trophy cabinet from the ranking table: the first trophy and, up, the next, each shown
// with its badge on the cabinet's panel; then back to the table.
void trophyCabinet(Tour& tour)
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
        const std::string screen = "trophy cabinet, trophy " + std::to_string(trophy);
        tour.visit(screen);
        tour.checkPictureShown("TROPHY_inout", 2, screen);
        tour.press(Tour::kUp);
    }
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("CareerDisplayState"), nullptr);
}

// The ranking table and its save, the round screen of the first event and back, a confirmed
// quit; then the career loaded again, its first match given up, and a confirmed quit.
void career(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kCareerOption, "NewOrLoadMenuState"));
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.highlight("PlayerMenuState", 5));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("CareerDisplayState"), nullptr);
    tour.idle(30);
    tour.visitOptions("CareerDisplayState", "career table");
    trophyCabinet(tour);
    ASSERT_TRUE(tour.highlight("CareerDisplayState", 1));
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
    ASSERT_TRUE(tour.highlight("CareerDisplayState", 3));
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("CareerDisplayState")), nullptr);
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// Answers the open question yes and waits past the party game's intro until its play runs.
void answerYesIntoPlay(Tour& tour, const std::string& game)
{
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.until(
        []
        {
            auto* intro = dynamic_cast<PartyIntroState*>(Tour::state("PartyIntroState"));
            return intro && intro->step() == PartyIntroState::kWaitForAction;
        }))
        << game << "; the screens: " << Tour::stateChain();
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.until([] { return Tour::state("PartyPlayState") != nullptr; }));
    tour.idle(30);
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
    // The last visit's popups play out while the next player aims.
    tour.idle(90);
    tour.stopWatching();
    EXPECT_GE(turns, 2) << game << ": the turn never passed; the screens: " << Tour::stateChain();
    // A game that ended meanwhile (players knocked out): its end, and another game.
    if (!Tour::state("PartyOverState"))
        return;
    tour.visit(game + ", over");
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
    auto* modes = tour.openMenu<PartyMenuState>("PartyMenuState");
    ASSERT_NE(modes, nullptr);
    // The shorter way round the fifteen modes.
    const int key = mode <= 7 ? Tour::kDown : Tour::kUp;
    while (modes->currentMode != mode)
    {
        tour.press(key);
        ASSERT_TRUE(tour.until([&] { return !modes->sliding(); }));
    }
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

// Runs `walk` from the language menu in each language, one run of the game each.
template <class Walk>
void inEachLanguage(ScreenFindings& findings, std::span<const Language> languages, Walk walk)
{
    Tour tour(findings);
    for (const Language& language : languages)
    {
        SCOPED_TRACE(language.label);
        const auto started = std::chrono::steady_clock::now();
        tour.start(language.locale, language.label);
        languageAndMainMenu(tour);
        if (!::testing::Test::HasFatalFailure())
            walk(tour);
        const uint64_t frames = tour.game().nextFrame();
        tour.finish();
        std::printf(
            "%s: %llu frames, %.1f s\n", language.label, static_cast<unsigned long long>(frames),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (::testing::Test::HasFatalFailure())
            break;
    }
}

// Each rule with what broke it; the screens visited when any did.
void report(const ScreenFindings& findings,
            const std::vector<const char*>& rules = ScreenFindings::rules())
{
    std::printf("%zu screens visited\n", findings.screens().size());
    bool broken = false;
    for (const char* rule : rules)
        broken = broken || findings.countOf(rule) > 0;
    if (broken)
        for (const std::string& screen : findings.screens())
            std::printf("visited %s\n", screen.c_str());
    for (const char* rule : rules)
    {
        const std::vector<std::string>& found = findings.of(rule);
        std::string lines;
        for (const std::string& line : found)
            lines += "  " + line + "\n";
        EXPECT_EQ(findings.countOf(rule), 0u) << rule << ":\n" << lines;
    }
}

TEST(ContentScreenTour, LongRunVisitsEveryFrontEndMenuInEveryLanguage)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, kLanguages,
                   [](Tour& tour)
                   {
                       quickGameMenus(tour);
                       if (!::testing::Test::HasFatalFailure())
                           partyMenus(tour);
                       if (!::testing::Test::HasFatalFailure())
                           tournamentAndCareerMenus(tour);
                       if (!::testing::Test::HasFatalFailure())
                           optionsCreditsAndQuit(tour);
                   });
    report(findings);
}

TEST(ContentScreenTour, LongRunPlaysAQuickMatchFromTheWalkOnsToTheResult)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, std::span(kLanguages).first(1), [](Tour& tour) { quickMatch(tour); });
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

TEST(ContentScreenTour, LongRunShowsTheTournamentAndCareerScreens)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, kLanguages,
                   [](Tour& tour)
                   {
                       tournament(tour);
                       if (!::testing::Test::HasFatalFailure())
                           career(tour);
                   });
    report(findings);
}

TEST(ContentScreenTour, LongRunShowsEveryPartyGameAndItsRules)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScreenFindings findings;
    inEachLanguage(findings, std::span(kLanguages).first(1),
                   [](Tour& tour)
                   {
                       for (int32_t mode = 0; mode < 15 && !::testing::Test::HasFatalFailure();
                            ++mode)
                           partyGame(tour, mode);
                   });
    report(findings);
}

} // namespace
