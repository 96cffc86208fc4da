#pragma once

#include "tests/tools/content/ScreenFindings.h"
#include "tests/tools/content/ScreenTour.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

class PartyGameState;
class PartyPlayState;

// The steps the screen tour's runs share: from the language menu to the main menu and back to
// it, into a menu of the main menu, the sound options, a dart of the match, the save box, a
// party game's start and its darts; and a run in each language with its findings reported at the
// end.
namespace tour_steps
{

// A run's language: the user's locale and the label that names its screens.
struct Language
{
    const char* locale;
    const char* label;
};

inline constexpr Language kLanguages[] = {
    {"en_GB.UTF-8", "English"}, {"fr_FR.UTF-8", "French"},  {"it_IT.UTF-8", "Italian"},
    {"de_DE.UTF-8", "German"},  {"es_ES.UTF-8", "Spanish"}, {"nl_NL.UTF-8", "Dutch"},
};

// Main-menu options.
inline constexpr uint32_t kQuickGameOption = 0;
inline constexpr uint32_t kPartyOption = 1;
inline constexpr uint32_t kTournamentOption = 2;
inline constexpr uint32_t kCareerOption = 3;
inline constexpr uint32_t kOptionsOption = 4;
inline constexpr uint32_t kCreditsOption = 5;

// Goes from the main menu to the menu `name` through its option `option`.
bool enter(ScreenTour& tour, uint32_t option, const char* name);

// Cancels out of menus until the main menu takes input again.
void backToMainMenu(ScreenTour& tour);

// The language menu on the language of the locale, then the main menu with each option.
void languageAndMainMenu(ScreenTour& tour);

// The sound options as shown: every slider's level is seen (no quad drawn over its blocks
// hides them) and a label stands on its row, left of the blocks.
void checkSliders(ScreenTour& tour, const std::string& screen);

// The sound options on each slider, with the sliders checked each time.
void visitSoundOptions(ScreenTour& tour, const std::string& screen);

// Pixels of the frame shown last.
std::vector<uint32_t> shownPixels(ScreenTour& tour);

// A mouse stroke that throws the human's dart: the button down, three pushes, the button up.
void throwDart(ScreenTour& tour);

// Waits for the save and load box to show screen `id` (a failure names `screen` when it
// never does).
void waitForSaveBox(ScreenTour& tour, int32_t id, const std::string& screen);

// Waits for the save and load box to show screen `id`, visits it and closes it with select.
void saveBox(ScreenTour& tour, int32_t id, const std::string& screen);

// Answers the open question yes and waits past the party game's intro until its play runs.
void answerYesIntoPlay(ScreenTour& tour, const std::string& game);

// From the main menu into a quick game of 301 over one leg of `players` players (1: against
// the computer), in the first venue.
void startQuickMatch(ScreenTour& tour, int players);

// The options and the sound options, the credits and the quit question, from the main menu.
void optionsCreditsAndQuit(ScreenTour& tour);

// Moves the party menu to mode `mode` the shorter way round; false when it never got there.
bool choosePartyMode(ScreenTour& tour, int32_t mode);

// Waits until the party game's intro waits for the player; false (and a failure) when it
// never did.
bool waitForPartyIntro(ScreenTour& tour, const std::string& game);

// From the main menu into party game `mode` with the set-up as it comes (two players; the
// cricket games four), up to its intro waiting for the player.
void startPartyGame(ScreenTour& tour, int32_t mode, const std::string& game);

// From the party menu, on the game chosen, through the set-up as it comes up to the game's
// intro waiting for the player.
void setUpPartyGame(ScreenTour& tour, const std::string& game);

// The running party game and its play state, or null.
PartyGameState* runningPartyGame();
PartyPlayState* runningPartyPlay();

// Throws the current party player's dart at `bed` ("s20", "d16", "ob", "m" ...) on the sweep
// (party_test::SweepThrower), in the first round or in play, and runs on until it has landed.
void throwPartyDart(ScreenTour& tour, const char* bed);

// Each rule with what broke it; the screens visited when any did.
void report(const ScreenFindings& findings,
            const std::vector<const char*>& rules = ScreenFindings::rules());

// Runs `walk` from the language menu in each language, one run of the game each; with
// `steadyChecks` the menus' highlights are watched over a blink period
// (ScreenTour::checkSteadyHighlight).
template <class Walk>
void inEachLanguage(ScreenFindings& findings, std::span<const Language> languages, Walk walk,
                    bool steadyChecks = false)
{
    ScreenTour tour(findings);
    tour.setSteadyChecks(steadyChecks);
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

} // namespace tour_steps
