/*
 * Drives a running ScreenTour through the game's menus, a quick match and the party games as a
 * player would, by pressing keys and then waiting on the game's states rather than on fixed times.
 * Most steps start from the main menu taking input, so `backToMainMenu` links one walk to the
 * next. A failed ASSERT leaves only the step it stands in, so a caller that must stop as well has
 * to test for the fatal failure itself. What the checks find gathers in the tour's ScreenFindings,
 * and `report` turns it into test failures at the end.
 */
#include "tests/tools/content/ScreenTourSteps.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/PartyMenuState.h"
#include "game/frontend/PlayerSelectMenuState.h"
#include "game/frontend/SaveLoadState.h"
#include "game/frontend/SoundOptionsMenuState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyIntroState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/game/party/SweepThrower.h"
#include "tests/tools/content/ScreenTextRules.h"

#include <algorithm>

namespace tour_steps
{

using Tour = ScreenTour;

// Goes from the main menu to the menu `name` through its option `option`.
bool enter(Tour& tour, uint32_t option, const char* name)
{
    if (!tour.highlight("MainMenuState", option))
        return false;
    tour.press(Tour::kReturn);
    // `openMenu` records a failure of its own when the menu never comes, so false here means that
    // the test has already failed.
    return tour.openMenu(name) != nullptr;
}

// Cancels out of menus until the main menu takes input again.
void backToMainMenu(Tour& tour)
{
    // Each pass cancels one level. The limit of eight keeps a menu that refuses the key from
    // looping forever; the check after the loop then fails.
    for (int step = 0; step < 8 && !Tour::menuTakingInput("MainMenuState"); ++step)
    {
        // Gives an open question up to 60 frames to go away before the next key. With no question
        // open the wait ends at once, since `until` tests before each frame.
        tour.until(
            []
            {
                return Tour::menuTakingInput("MainMenuState") != nullptr ||
                       Tour::state("ConfirmState") == nullptr;
            },
            60);
        // Only select leaves the credits.
        tour.press(Tour::menuTakingInput("CreditsState") ? Tour::kReturn : Tour::kEscape);
        // The result is ignored on purpose: from a deeper menu the 90 frames run out on an
        // intermediate screen, and the next pass cancels that one.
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
    // `quads`, `solid` and `at` of the frame run in parallel: the same index gives a quad, its
    // solid part and its place in the drawing order.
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
        // A slider at level zero may show no blocks, so their absence is a finding only above
        // zero. Either way there is no row to hold a label against, and the other checks are
        // skipped.
        if (blocks.empty())
        {
            if (sound->levels[static_cast<size_t>(slider)] > 0)
                tour.findings().add(ScreenFindings::kSoundSliders, tour.screenName(screen),
                                    which + " shows no level");
            continue;
        }
        // Starts as the first block and grows to the rectangle around all of them, which the label
        // is measured against below.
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
                // Only a quad drawn later, at least half opaque and whose solid part encloses the
                // whole block counts as hiding it; a partial overlap passes. `hidden` then ends
                // the search, so a slider gets one such finding at most, while the remaining
                // blocks still widen the row.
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
            // The text's middle decides, with 4 pixels to spare. For a row from 100 to 120, a text
            // from 96 to 116 has its middle at 106 and fits; one from 122 to 142 has it at 132,
            // past 124, and does not.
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
    // Expects the highlight on the first slider at entry: the names count the Down presses, and
    // the highlighted slider is not read back.
    for (int slider = 0; slider < SoundOptionsMenuState::kSliderCount; ++slider)
    {
        ASSERT_NE(tour.openMenu("SoundOptionsMenuState"), nullptr);
        const std::string name = screen + ", slider " + std::to_string(slider + 1);
        tour.visit(name);
        checkSliders(tour, name);
        tour.checkSteadyHighlight("SoundOptionsMenuState", name);
        tour.press(Tour::kDown);
    }
}

// Pixels of the frame shown last.
std::vector<uint32_t> shownPixels(Tour& tour)
{
    const sys::HeadlessPresenter* shown = tour.shown();
    return shown ? shown->frame() : std::vector<uint32_t>();
}

// A mouse stroke that throws the human's dart: the button down, three pushes, the button up.
void throwDart(Tour& tour)
{
    // Every mouse event gets a frame of its own, so that the game meets the press, the pushes and
    // the release one after the other instead of all in one frame.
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

// Waits for the save and load box to show screen `id`, visits it and closes it with select.
void waitForSaveBox(Tour& tour, int32_t id, const std::string& screen)
{
    // The state's presence is not enough, as the same box shows different messages; its current id
    // must match too.
    ASSERT_TRUE(tour.until(
        [&]
        {
            auto* box = dynamic_cast<SaveLoadState*>(Tour::state("SaveLoadState"));
            return box && box->dialog().currentId() == id;
        }))
        << screen << "; the screens: " << Tour::stateChain();
}

// Suits only a message that select closes for good, since it expects the whole box to be gone
// afterwards.
void saveBox(Tour& tour, int32_t id, const std::string& screen)
{
    waitForSaveBox(tour, id, screen);
    // The ASSERT in `waitForSaveBox` returns only from that function; without this test the visit
    // would judge whatever screen happens to be up.
    if (::testing::Test::HasFatalFailure())
        return;
    tour.idle(10);
    tour.visit(screen);
    tour.press(Tour::kReturn);
    EXPECT_TRUE(tour.until([] { return Tour::state("SaveLoadState") == nullptr; }));
}

// Answers the open question yes and waits past the party game's intro until its play runs.
void answerYesIntoPlay(Tour& tour, const std::string& game)
{
    // The question opens on its left choice, the one that declines, so Right comes before select.
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    ASSERT_TRUE(waitForPartyIntro(tour, game));
    tour.press(Tour::kReturn);
    ASSERT_TRUE(tour.until([] { return Tour::state("PartyPlayState") != nullptr; }));
    tour.idle(30);
}

// Each rule with what broke it; the screens visited when any did.
void report(const ScreenFindings& findings, const std::vector<const char*>& rules)
{
    std::printf("%zu screens visited\n", findings.screens().size());
    bool broken = false;
    // The list of visited screens is printed only when one of the rules asked about was broken.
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
        // EXPECT rather than ASSERT, so that one broken rule does not keep the later ones from
        // being reported.
        EXPECT_EQ(findings.countOf(rule), 0u) << rule << ":\n" << lines;
    }
}

// Starts from the main menu and returns right after the venue is chosen, without waiting for the
// match; the caller has to do that.
void startQuickMatch(Tour& tour, int players)
{
    ASSERT_TRUE(enter(tour, kQuickGameOption, "PlayerNumMenuState"));
    // Options count from zero: one player is option 0, two players option 1.
    ASSERT_TRUE(tour.highlight("PlayerNumMenuState", static_cast<uint32_t>(players - 1)));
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
    // Two slots are filled whatever `players` is.
    for (int slot = 0; slot < 2; ++slot)
    {
        auto* select = tour.openMenu<PlayerSelectMenuState>("PlayerSelectMenuState");
        ASSERT_NE(select, nullptr);
        // The same menu state serves both slots, so its name cannot tell them apart. Without this
        // wait, the keys for the second slot could arrive while the first is still being settled.
        ASSERT_TRUE(tour.until([&] { return select->slot == slot; }));
        // Player 1 takes the second professional, so that the other player starts on the
        // first.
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

void optionsCreditsAndQuit(Tour& tour)
{
    ASSERT_TRUE(enter(tour, kOptionsOption, "OptionsMenuState"));
    tour.visit("options");
    tour.checkPictureShown("MenuLogoLeft", 1, "options");
    tour.checkSteadyHighlight("OptionsMenuState", "options");
    tour.press(Tour::kReturn);
    visitSoundOptions(tour, "sound options");
    backToMainMenu(tour);

    ASSERT_TRUE(enter(tour, kCreditsOption, "CreditsState"));
    // At least 60 frames pass between visits, so that the text has scrolled on and each one judges
    // another part of it.
    for (int shot = 0; shot < 3; ++shot)
    {
        tour.idle(60);
        tour.visitScrolling("credits, " + std::to_string(shot + 1));
    }
    tour.checkSteadyHighlight("CreditsState", "credits");
    backToMainMenu(tour);

    tour.press(Tour::kEscape);
    ASSERT_NE(tour.openQuestion(Tour::state("MainMenuState")), nullptr);
    tour.idle(10);
    tour.visit("quit question");
    tour.press(Tour::kReturn); // the left choice: stay
    EXPECT_NE(tour.openMenu("MainMenuState"), nullptr);
}

// Expects the party menu to be opening or open; false when it never comes, a slide never ends or
// the mode is not reached.
bool choosePartyMode(Tour& tour, int32_t mode)
{
    auto* modes = tour.openMenu<PartyMenuState>("PartyMenuState");
    if (!modes)
        return false;
    // The shorter way round the fifteen modes.
    const int32_t down = ((mode - modes->currentMode) % 15 + 15) % 15;
    // `down` is the number of Down steps, wrapped into 0 to 14; the added 15 is needed because %
    // keeps a negative sign. From mode 13 to 2 the difference of -11 becomes 4, so Down; from 2 to
    // 13 it is 11, so Up, four steps.
    const int key = down <= 7 ? Tour::kDown : Tour::kUp;
    for (int step = 0; step < 15 && modes->currentMode != mode; ++step)
    {
        tour.press(key);
        // `currentMode` is read again only once the slide is over, so that the loop neither
        // overshoots nor presses into a moving list.
        if (!tour.until([&] { return !modes->sliding(); }))
            return false;
    }
    return modes->currentMode == mode;
}

// Reports the failure itself and also returns it, so that a caller can stop its own step. The
// intro must have reached the step that waits for a key, not merely be present.
bool waitForPartyIntro(Tour& tour, const std::string& game)
{
    const bool waits = tour.until(
        []
        {
            auto* intro = dynamic_cast<PartyIntroState*>(Tour::state("PartyIntroState"));
            return intro && intro->step() == PartyIntroState::kWaitForAction;
        });
    EXPECT_TRUE(waits) << game << "; the screens: " << Tour::stateChain();
    return waits;
}

void startPartyGame(Tour& tour, int32_t mode, const std::string& game)
{
    ASSERT_TRUE(enter(tour, kPartyOption, "PartyMenuState"));
    ASSERT_TRUE(choosePartyMode(tour, mode)) << game;
    setUpPartyGame(tour, game);
}

// For a tour already on the party menu with its mode chosen. Takes the set-up as it stands and
// stops at the waiting intro, which the caller still has to pass.
void setUpPartyGame(Tour& tour, const std::string& game)
{
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openMenu("PartyConfigMenu"), nullptr) << game;
    tour.press(Tour::kReturn);
    ASSERT_NE(tour.openQuestion(Tour::state("PartyConfigMenu")), nullptr);
    tour.press(Tour::kRight);
    tour.idle(5);
    tour.press(Tour::kReturn);
    ASSERT_TRUE(waitForPartyIntro(tour, game));
}

// Null outside a party game. Looked up afresh on each call, so no pointer outlives the state.
PartyGameState* runningPartyGame()
{
    return dynamic_cast<PartyGameState*>(Tour::state("PartyGameState"));
}

PartyPlayState* runningPartyPlay()
{
    return dynamic_cast<PartyPlayState*>(Tour::state("PartyPlayState"));
}

void throwPartyDart(Tour& tour, const char* bed)
{
    using party_test::SweepThrower;
    constexpr int kDartFrames = 3000;
    const auto waits = []
    {
        return runningPartyGame() &&
               SweepThrower::waitsForThrow(runningPartyPlay(), *runningPartyGame());
    };
    ASSERT_TRUE(tour.until(waits)) << "no throw awaited; the screens: " << Tour::stateChain();
    // Read before the throw, because the phase may have moved on by the time the dart lands, and
    // `inFlight` is asked about the phase it was thrown in.
    const bool firstRound = runningPartyPlay()->phase() == PartyPlayState::kFirstRound;
    const PartyPlayer& thrower = *runningPartyGame()->player(runningPartyGame()->currentPlayer());
    SweepThrower sweep(SweepThrower::aimAt(bed), 0.01f);
    int frames = 0;
    // Runs until play no longer awaits a throw, so a dart that needs several presses gets them
    // all. A press counts as one frame of the limit, like a frame without one.
    for (; frames < kDartFrames && waits(); ++frames)
    {
        if (sweep.pressNow(thrower, runningPartyGame()->lastDistance()))
        {
            // The key is held for exactly one frame; its release is seen by the next frame run.
            tour.game().keyDown(Tour::kSpace);
            tour.frame();
            tour.game().keyUp(Tour::kSpace);
            continue;
        }
        tour.frame();
    }
    ASSERT_LT(frames, kDartFrames) << "the dart at " << bed << " was never thrown";
    ASSERT_TRUE(tour.until([&] { return !SweepThrower::inFlight(runningPartyPlay(), firstRound); }))
        << "the dart at " << bed << " never landed";
}

} // namespace tour_steps
