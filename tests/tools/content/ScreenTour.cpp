/*
 * Drives the whole game in process through its screens and judges what each frame shows,
 * collecting faults as findings under a screen's name. A run begins with start(), goes on frame by
 * frame through frame(), on which press(), idle(), until() and the menu helpers are built, and
 * ends with finish(), which also reads the program's output and its error log. visit() and its
 * variants judge the frame last drawn and do not advance the game, so callers first bring the
 * wanted screen up. The checks share one lazily built view of the recorded quads, dropped at the
 * next frame, together with the presenter's pixels and the loaded pictures.
 */
#include "tests/tools/content/ScreenTour.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/PartyConfigMenu.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/SoundOptionsMenuState.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovMenuState.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovGameState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyInstructionsMenuState.h"
#include "game/party/PartyPlayer.h"
#include "render/RcDevice.h"
#include "scene/GsFlashFrame.h"
#include "scene/GsFlashLabel.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFontManager.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsScreenRecorder.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/support/GameProgram.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/ScreenLooks.h"
#include "tests/tools/content/ScreenTextRules.h"
#include "tools/content/ContentPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

// The failures reported while the program's output was collected, with their lines.
void printFailures(const std::string& out)
{
    // Nothing is printed while the current test has no failure, so a clean run's output stays out
    // of the log.
    if (!::testing::Test::HasFailure())
        return;
    std::istringstream in(out);
    // Counts the lines still to print. A line holding ": Failure" sets it to 12, so that line and
    // up to 11 after it are printed; a further failure within them starts the count again. A line
    // of the game's own output sets it to 0 and cuts the message short, since the message has
    // ended by then.
    int left = 0;
    for (std::string line; std::getline(in, line);)
    {
        if (line.find(": Failure") != std::string::npos)
            left = 12;
        else if (line.rfind("outputDebugString", 0) == 0 || line.rfind("outputToConsole", 0) == 0)
            left = 0;
        if (left > 0)
        {
            std::printf("%s\n", line.c_str());
            --left;
        }
    }
}

// The run's section of the reference frames: the test's name without its "LongRun".
std::string referenceRun()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, and the fixed name stands in. Inside one, a
    // test called LongRunMenus gives "Menus"; a name without that prefix is used whole.
    std::string run = test ? test->name() : "ScreenTour";
    if (run.rfind("LongRun", 0) == 0)
        run.erase(0, 7);
    return run;
}

} // namespace

// Prepares what all runs of the tour share: a private copy of the generated content, the
// environment the game reads, and the screen recorder. No game is started here; that is start()'s
// part, once for each run.
ScreenTour::ScreenTour(ScreenFindings& findings)
    : m_findings(findings), m_cwd(m_data.path()), m_words(m_data.path()),
      m_references(ReferenceFrames::fromEnvironment(), referenceRun())
{
    // The game works on a copy, so what a run writes beside its data, such as the error.log that
    // finish() reads and removes, does not land in the content shared with other tests.
    fs::copy(GeneratedContent::instance().path(), m_data.path(), fs::copy_options::recursive);
    InProcessGame::setEnvironment(m_environment, m_lock.path(), m_documents.path());
    m_environment.set("ZEZOV_CAPTURE_DIR", m_captures.path().c_str());
    m_environment.set("ZEZOV_QUICK_MATCH", nullptr);
    // Under POSIX rules LC_ALL and LC_MESSAGES outrank LANG. They get no value here so that the
    // LANG which start() sets for each run decides the language, whatever the machine running the
    // test has set.
    m_environment.set("LC_ALL", nullptr);
    m_environment.set("LC_MESSAGES", nullptr);
    GsScreenRecorder::instance();
}

// The order matters: the last game has to end before the recorder it draws into is destroyed, and
// its findings have to be in before the reference frames are summed up. A failure of the frames is
// added as a non-fatal one, because a destructor has no other way to report it.
ScreenTour::~ScreenTour()
{
    finish();
    GsScreenRecorder::destroyInstance();
    // The argument tells the reference frames whether the tour ran without a fatal failure; after
    // a fatal one the test may have left screens unvisited.
    const ReferenceFrames::Outcome frames =
        m_references.finish(!::testing::Test::HasFatalFailure());
    std::printf("%s\n", frames.summary().c_str());
    const std::string failure = frames.failure();
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

// Ends the run before it, if there is one, and starts a fresh game in the given locale. `label`
// names the run in the findings and messages that follow, so it is set after finish(), which still
// reports under the old one.
void ScreenTour::start(const std::string& locale, const std::string& label)
{
    finish();
    // Has to come before the game is made, since the new game starts with the environment as it
    // stands then.
    m_environment.set("LANG", locale.c_str());
    // Each run starts without saves; one run saves and loads again.
    fs::remove_all(m_documents.path() + "/My Games");
    m_label = label;
    m_drawn.reset();
    // finish() returns early when no game was running, so the pictures and the drawn frame are
    // cleared here as well; nothing read for one game is carried into the next.
    m_pictures = ScreenPictures();
    m_game = std::make_unique<InProcessGame>();
}

// Ends the running game and turns what it logged into findings. Returns true when the exit code
// was 0 or no game was running, so it can be called twice; start() and the destructor both rely on
// that.
bool ScreenTour::finish()
{
    if (!m_game)
        return true;
    stopWatching();
    const int exitCode = m_game->finish();
    // The output is taken before the game object goes, and the caches are dropped after it.
    // printFailures() then repeats the test failures that were caught up in that output, which
    // would otherwise not be seen.
    const std::string out = m_game->output();
    m_game.reset();
    m_drawn.reset();
    m_pictures = ScreenPictures();
    printFailures(out);
    // Every asset asked for and not found is logged as "missing <kind>: <name> (<who>)".
    for (const std::string& line : linesWith(out, "missing "))
        if (line.find(": ", line.find("missing ")) != std::string::npos)
            m_findings.add(ScreenFindings::kLog, m_label, line);
    const std::string errorLog = m_data.path() + "/error.log";
    if (fs::exists(errorLog))
    {
        std::istringstream lines(GeneratedContent::readFile(errorLog));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                m_findings.add(ScreenFindings::kLog, m_label, "error.log: " + line);
        // Removed once read, so that the next run in the same data directory reports its own lines
        // and not these again.
        fs::remove(errorLog);
    }
    EXPECT_EQ(exitCode, 0) << m_label;
    return exitCode == 0;
}

// The one place where the game advances. The recorder and the cached view are emptied first, then
// the game draws, then the checks that hold for every frame run, and the watchers last, so that
// they see the finished frame. Returns false when the game has ended or none is running.
bool ScreenTour::frame()
{
    if (!m_game)
        return false;
    // Empties the screen recorder too.
    m_flareOrder.beginFrame();
    // The cached view keeps a reference to its quads and lists worked out for them by index. Kept
    // past this point it would describe quads the recorder has already dropped.
    m_drawn.reset();
    const bool running = m_game->frame();
    checkFlareOrder();
    checkQuestion();
    for (const auto& watcher : m_watchers)
        watcher();
    return running;
}

// Takes two frames: one with the key held and one with it released. Without a frame between them
// the game could miss the key, and without the second the next press of the same key might not
// count as a new one. Needs a game made by start().
void ScreenTour::press(int key)
{
    m_game->keyDown(key);
    frame();
    m_game->keyUp(key);
    frame();
}

// Runs the full number of frames whatever frame() returns; use until() where the end of the game
// should stop the wait.
void ScreenTour::idle(int frames)
{
    for (int i = 0; i < frames; ++i)
        frame();
}

// Asks `done` before each frame and once more after the last, so a condition that already holds
// costs no frame, and one that comes true in the last frame is still seen. With `frames` 3 it asks
// up to four times. When the game ends during the wait it returns false without asking again.
bool ScreenTour::until(const std::function<bool()>& done, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        if (done())
            return true;
        if (!frame())
            return false;
    }
    return done();
}

// Walks from the top state down through the current children and returns the outermost state of
// that name, compared without regard to case. Null when no such state is open, or when there is no
// top state at all; the checks use this to find out which screen they are on.
BcState* ScreenTour::state(const char* name)
{
    for (BcState* s = ZezovTopState::game(); s; s = s->currentChild())
        if (s->name().equalsNoCase(name))
            return s;
    return nullptr;
}

// Describes the open states for failure messages, outermost first, in the form "A (stage 2) > B
// (stage 2, input state 1)". The input state appears for states that have a flash menu, since a
// menu that never accepts input is a common reason for a wait to fail.
std::string ScreenTour::stateChain()
{
    std::string chain;
    for (BcState* s = ZezovTopState::game(); s; s = s->currentChild())
    {
        chain.append(chain.empty() ? "" : " > ").append(s->name().c_str());
        chain.append(" (stage ").append(std::to_string(s->stage()));
        if (GsFlashMenu* panel = flashMenuOf(s))
            chain.append(", input state ").append(std::to_string(panel->inputState()));
        chain.append(")");
    }
    return chain;
}

// A null `menu` or one of another type gives null, because the dynamic cast does. Callers can
// therefore pass the result of state() or openMenu() straight in and test just the panel.
GsFlashMenu* ScreenTour::flashMenuOf(BcState* menu)
{
    auto* base = dynamic_cast<ZezovMenuState*>(menu);
    return base ? base->flashMenu : nullptr;
}

// A menu takes input when it is running, has no child state over it, and its flash panel accepts
// input. All three are needed: a key sent while a question lies over the menu or while its panel
// is still moving would go astray.
BcState* ScreenTour::menuTakingInput(const char* name)
{
    BcState* menu = state(name);
    GsFlashMenu* panel = flashMenuOf(menu);
    const bool ready = menu && menu->stage() == BcState::kRunning && !menu->currentChild() &&
                       panel && panel->inputState() == GsFlashMenu::kAcceptingInput;
    return ready ? menu : nullptr;
}

// Runs frames until the named menu takes input. On a timeout it adds a non-fatal failure with the
// state chain and returns null, so callers must test the result or pass it through flashMenuOf(),
// which lets null through.
BcState* ScreenTour::openMenu(const char* name)
{
    BcState* menu = nullptr;
    until([&] { return (menu = menuTakingInput(name)) != nullptr; });
    EXPECT_NE(menu, nullptr) << m_label << ": " << name
                             << " never took input; the screens: " << stateChain();
    return menu;
}

// Waits for a question opened as the direct child of `owner`, running and with its left answer
// chosen. The child is looked up anew before each frame, because the box may open some frames
// after the key that asked for it.
ConfirmState* ScreenTour::openQuestion(BcState* owner)
{
    ConfirmState* box = nullptr;
    until(
        [&]
        {
            box = owner ? dynamic_cast<ConfirmState*>(owner->currentChild()) : nullptr;
            return box && box->stage() == BcState::kRunning &&
                   box->choice == ConfirmState::kLeftChoice;
        });
    EXPECT_NE(box, nullptr) << m_label << ": no question over "
                            << (owner ? owner->name().c_str() : "a screen that is not there")
                            << "; the screens: " << stateChain();
    return box;
}

// Presses down until the wanted option is highlighted. The option is read before each press, so
// one that is already highlighted needs no key. Sixteen looks with fifteen presses between them
// cover a menu of up to sixteen options that goes round at its end; after that it gives up with a
// failure instead of looping for ever.
bool ScreenTour::highlight(const char* name, uint32_t option)
{
    for (int step = 0; step < 16; ++step)
    {
        // Waits for the menu again in each step, as a press may start a movement of the panel
        // during which it takes no input.
        BcState* menu = openMenu(name);
        GsFlashMenu* panel = flashMenuOf(menu);
        if (!panel)
            return false;
        if (panel->currentOption() == option)
            return true;
        press(kDown);
    }
    ADD_FAILURE() << m_label << ": " << name << " never highlighted option " << option;
    return false;
}

// Judges the frame last drawn by the full set of checks for a still screen. None of them advances
// the game, so all see the same recorded quads and the same pixels. The screen is marked as
// visited first, which counts even when every check then finds nothing.
void ScreenTour::visit(const std::string& screen)
{
    const std::string name = screenName(screen);
    m_findings.visited(name);
    ScreenTextRules::check(recorder(), drawnFrame(), m_pictures, name, m_findings, false,
                           partyHud(), questionBox());
    checkPauseOverlays(screen);
    checkDescriptions(screen);
    checkWords(screen);
    checkScorePanel(screen);
    checkLettering(screen);
    checkPanelsOpaque(screen);
    checkReference(screen);
}

// The variant for a page whose text scrolls through a window. The text rules are told so, since
// the window's edge may cut a line in part as it passes. It leaves out the checks of descriptions,
// score panel and panel opacity, and adds the one that the rules' text lies on its panel.
void ScreenTour::visitScrolling(const std::string& screen)
{
    const std::string name = screenName(screen);
    m_findings.visited(name);
    ScreenTextRules::check(recorder(), drawnFrame(), m_pictures, name, m_findings, true, partyHud(),
                           questionBox());
    checkPauseOverlays(screen);
    checkWords(screen);
    checkLettering(screen);
    checkRulesOnPanel(screen);
    checkReference(screen);
}

namespace
{

// The rows of the game's logo picture ("Textures/Flash/logo.tga", 256 texels high) that its
// subtitle is lettered on.
constexpr float kSubtitleTop = 212.0f / 256.0f;
constexpr float kSubtitleBottom = 248.0f / 256.0f;
// Lettering reads as washed out when this share of its ground, and this many pixels at least,
// are near-white.
constexpr double kWhiteGroundShare = 0.1;
constexpr int kWhiteGroundPixels = 40;
// A panel lets what is under it show through when the pixels over it and beside it differ by
// this many levels of brightness.
constexpr double kShowThroughLevels = 6.0;
// The least area of a panel that holds a screen's texts.
constexpr float kScreenPanelArea = 120.0f * 80.0f;

} // namespace

// Reports light lettering whose surroundings are nearly white, measured on the shown pixels. It
// covers each seen text and the subtitle that is part of the logo picture, which no print records.
// Without a presented frame there are no pixels to measure and the check does nothing.
void ScreenTour::checkLettering(const std::string& screen)
{
    const ScreenLooks looks(shown());
    if (looks.empty())
        return;
    const ScreenTextRules::Frame& frame = drawnFrame();
    // Decides on one piece of lettering. At least half of its letter pixels must be white, and the
    // near-white ground must reach both limits: of 300 ground pixels 40 are needed, since the
    // tenth (30) is below the fixed minimum; of 1000 it takes 100. The fixed minimum keeps a few
    // bright specks around a short word from counting.
    const auto judge = [&](const std::string& what, const ScreenLooks::Lettering& seen)
    {
        // Light lettering only: dark letters on a light ground read well.
        if (seen.letterPixels == 0 || seen.whiteLetters * 2 < seen.letterPixels ||
            seen.whiteGround < kWhiteGroundPixels ||
            seen.whiteGround < kWhiteGroundShare * seen.groundPixels)
            return;
        m_findings.add(ScreenFindings::kLetteringGround, screenName(screen),
                       what + ": " + std::to_string(seen.whiteGround) + " of the " +
                           std::to_string(seen.groundPixels) +
                           " pixels around its white letters are near-white");
    };
    for (const ScreenTextRules::SeenText& text :
         ScreenTextRules::seenTexts(recorder(), frame, m_pictures))
    {
        // Quads drawn after the text at half alpha or more, handed to the measurement so that
        // pixels they changed are not taken for the text's own ground.
        std::vector<GsScreenRecorder::Rect> over;
        for (size_t q = 0; q < frame.quads.size(); ++q)
            if (frame.at[q].after(text.at) && frame.quads[q].alpha >= 0.5f)
                over.push_back(frame.solid[q]);
        judge(ScreenTextRules::describe(text), looks.lettering(m_pictures, *text.print, over));
    }
    // The logo's subtitle, where the logo is drawn whole.
    for (const GsScreenRecorder::Quad& quad : frame.quads)
    {
        if (quad.owner != "MenuLogoLeft" || quad.alpha < 0.99f)
            continue;
        const float height = quad.rect.bottom - quad.rect.top;
        // The quad's extent in texture rows; it is negative when the picture is stored bottom up.
        // A quad without any extent is skipped, as yOf divides by this value.
        const float rows = quad.t1 - quad.t0;
        if (std::fabs(rows) < 1e-6f)
            continue;
        // Turns a row of the picture, 0 at its top and 1 at its bottom, into a screen y. With t0 =
        // 1 and t1 = 0 the subtitle's top row, 212/256 = 0.828, gives (0.172 - 1) / -1 = 0.828, so
        // 82.8 % of the way down the quad. With the ends of t exchanged the band comes out
        // mirrored, hence the min and max below.
        const auto yOf = [&](float row)
        { return quad.rect.top + ((1.0f - row) - quad.t0) / rows * height; };
        const GsScreenRecorder::Rect band{
            quad.rect.left, std::min(yOf(kSubtitleTop), yOf(kSubtitleBottom)), quad.rect.right,
            std::max(yOf(kSubtitleTop), yOf(kSubtitleBottom))};
        judge("the logo's subtitle", looks.lettering(m_pictures, quad, band));
    }
}

// Reports panels holding a screen's texts through which the things behind them can be seen. Not
// used during a match or a party game. The pixels under glyphs are left to showThrough() to leave
// out, so the glyphs of all prints are collected, seen or not.
void ScreenTour::checkPanelsOpaque(const std::string& screen)
{
    if (state("ZezovGameState") || state("PartyGameState"))
        return;
    const ScreenLooks looks(shown());
    if (looks.empty())
        return;
    const ScreenTextRules::Frame& frame = drawnFrame();
    std::vector<GsScreenRecorder::Rect> glyphs;
    for (const GsScreenRecorder::Print& print : recorder().prints())
        for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
            glyphs.push_back(glyph.quad);
    // The panels a screen's texts lie on (a key cap of the name entry is no such panel: its
    // picture lets the highlight under it show by design).
    std::set<int> panels;
    for (const ScreenTextRules::SeenText& text :
         ScreenTextRules::seenTexts(recorder(), frame, m_pictures))
    {
        if (text.panel < 0)
            continue;
        // The size sorts out small elements: a panel of 120 x 80 has just the least area of 9600,
        // while a key cap of 30 x 30 has 900 and is passed over. The set keeps a panel with many
        // texts from being judged and reported more than once.
        const GsScreenRecorder::Rect& r = frame.solid[static_cast<size_t>(text.panel)];
        if ((r.right - r.left) * (r.bottom - r.top) >= kScreenPanelArea)
            panels.insert(text.panel);
    }
    for (const int panel : panels)
    {
        const ScreenLooks::ShowThrough seen =
            looks.showThrough(frame, m_pictures, static_cast<size_t>(panel), glyphs);
        // A negative row gives no finding whatever the levels say; otherwise the difference on the
        // reported row must reach the limit.
        if (seen.row < 0 || seen.levels < kShowThroughLevels)
            continue;
        char what[200];
        std::snprintf(what, sizeof what,
                      " (alpha %.2f) lets what is under it show through: on its row %d, of one "
                      "colour in its picture, %.0f levels apart (blue %u and %u)",
                      static_cast<double>(frame.quads[static_cast<size_t>(panel)].alpha), seen.row,
                      seen.levels, seen.darkBlue, seen.brightBlue);
        m_findings.add(ScreenFindings::kPanelOpaque, screenName(screen),
                       ScreenTextRules::describeQuad(frame, static_cast<size_t>(panel)) + what);
    }
}

// On the party instructions page, reports each of the rules' texts that lies on no panel, or on
// one drawn before the dart board and so hidden behind it. The board is found by the end of its
// shader's name; when several quads match, the last recorded one counts.
void ScreenTour::checkRulesOnPanel(const std::string& screen)
{
    if (!state("PartyInstructionsMenuState"))
        return;
    const ScreenTextRules::Frame& frame = drawnFrame();
    int board = -1;
    const std::string tail = "/Board.shader";
    for (size_t i = 0; i < frame.quads.size(); ++i)
    {
        // The length is compared first: for a shorter name the subtraction would wrap round to a
        // huge position, and compare() throws for a position past the end.
        const std::string& owner = frame.quads[i].owner;
        if (owner.size() >= tail.size() &&
            owner.compare(owner.size() - tail.size(), tail.size(), tail) == 0)
            board = static_cast<int>(i);
    }
    for (const ScreenTextRules::SeenText& text :
         ScreenTextRules::seenTexts(recorder(), frame, m_pictures))
    {
        // The rules are printed into the page's clip box.
        if (!text.print->clipped || text.ink.empty() ||
            std::fabs(text.print->x - PartyInstructionsMenuState::kTextX) > 0.5f)
            continue;
        // Without a board in the frame any panel will do; with one, the panel has to be drawn
        // after it.
        const bool onPanel =
            text.panel >= 0 && (board < 0 || frame.at[static_cast<size_t>(text.panel)].after(
                                                 frame.at[static_cast<size_t>(board)]));
        if (!onPanel)
            m_findings.add(
                ScreenFindings::kRulesOnPanel, screenName(screen),
                ScreenTextRules::describe(text) +
                    (text.panel < 0 ? " lies on no panel" : " lies on a panel under the board"));
    }
}

// Compares the shown pixels with the stored reference for this screen, under the same name as the
// findings. A frame without pixels is skipped and not held to be a difference.
void ScreenTour::checkReference(const std::string& screen)
{
    if (const sys::HeadlessPresenter* presenter = shown(); presenter && !presenter->frame().empty())
        m_references.check(screenName(screen),
                           FramePicture(presenter->width(), presenter->height(), presenter->frame()));
}

// The movie of an open question, or null when none is open. It serves as an identity, compared
// with the `source` of recorded quads.
const void* ScreenTour::questionBox()
{
    const auto* question = dynamic_cast<const ConfirmState*>(state("ConfirmState"));
    return question ? question->box : nullptr;
}

// The HUD movies of the running party game, without the items that have none. Empty outside a
// party game, and the text rules then have no HUD to judge.
std::vector<const void*> ScreenTour::partyHud()
{
    std::vector<const void*> hud;
    if (const auto* party = dynamic_cast<const PartyGameState*>(state("PartyGameState")))
        for (int32_t item = 0; item < PartyGameState::kHudItemCount; ++item)
            if (const GsFlashMovie* movie = party->hudItem(item))
                hud.push_back(movie);
    return hud;
}

// Goes through a menu option by option, judging the screen each time, and leaves the first option
// highlighted again. `rows` may give the options' places on the screen; when empty they are found
// from the printed labels.
void ScreenTour::visitOptions(const char* name, const std::string& screen,
                              const std::vector<GsScreenRecorder::Rect>& rows)
{
    BcState* menu = openMenu(name);
    GsFlashMenu* panel = flashMenuOf(menu);
    if (!panel)
        return;
    const size_t count = panel->options().size();
    for (size_t option = 0; option < count; ++option)
    {
        // Within one round the order counts: visit() and checkHighlight() judge the frame that is
        // shown, while checkSteadyHighlight() runs further frames and so comes after them,
        // followed by the key that moves on. The menu is looked up again in each round, since time
        // has passed since the last.
        BcState* open = openMenu(name);
        const std::string at = screen + ", option " + std::to_string(option + 1);
        visit(at);
        if (GsFlashMenu* flash = flashMenuOf(open))
            checkHighlight(open, flash->currentOption(), rows, at);
        checkSteadyHighlight(name, at, rows);
        press(kDown);
    }
    highlight(name, 0);
}

// Gives one rectangle for each item of the menu, in the items' order, so that an option's number
// is also its index here. Rows given by the caller are used as they are. If a single label is not
// seen the result is empty, because leaving out one row would shift the numbers of all after it.
std::vector<GsScreenRecorder::Rect>
ScreenTour::highlightRows(BcState* menu, const std::vector<GsScreenRecorder::Rect>& rows)
{
    if (!rows.empty())
        return rows;
    auto* base = dynamic_cast<ZezovMenuState*>(menu);
    if (!base)
        return {};
    // The labels where the menu prints them, as seen: the option labels, or the sound options'
    // slider labels.
    std::vector<std::string> labels;
    std::vector<ZezovMenuState::LabelPosition> places;
    if (auto* sound = dynamic_cast<SoundOptionsMenuState*>(menu))
        for (int i = 0; i < SoundOptionsMenuState::kSliderCount; ++i)
        {
            labels.emplace_back(sound->sliderLabels[static_cast<size_t>(i)].c_str());
            places.push_back(
                {SoundOptionsMenuState::kSliderLabelX, SoundOptionsMenuState::sliderLabelY(i)});
        }
    else
    {
        const int count = static_cast<int>(
            std::min<size_t>(base->itemTexts.size(), ZezovMenuState::kMaxLabels));
        for (int i = 0; i < count; ++i)
        {
            labels.emplace_back(base->itemTexts[static_cast<size_t>(i)].c_str());
            places.push_back(base->itemLabelPosition(count, i));
        }
    }
    const std::vector<ScreenTextRules::SeenText> texts =
        ScreenTextRules::seenTexts(recorder(), drawnFrame(), m_pictures);
    std::vector<GsScreenRecorder::Rect> bands;
    for (size_t i = 0; i < labels.size(); ++i)
    {
        // A label is recognised by its text and by its place to within a pixel; the text alone
        // could also appear elsewhere on the screen, for instance as a heading.
        const ScreenTextRules::SeenText* found = nullptr;
        for (const ScreenTextRules::SeenText& text : texts)
            if (text.print->text == labels[i] && std::fabs(text.print->x - places[i].x) < 1.0f &&
                std::fabs(text.print->y - places[i].y) < 1.0f)
                found = &text;
        if (!found)
            return {};
        // Widens the ink to take in some of the row around the letters, where a highlight shows.
        // Ink from (100, 50) to (180, 62) gives the row (96, 46) to (184, 66).
        constexpr float kGrow = 4.0f;
        bands.push_back({found->bounds.left - kGrow, found->bounds.top - kGrow,
                         found->bounds.right + kGrow, found->bounds.bottom + kGrow});
    }
    return bands;
}

// Measures how bright the row of `option` is and how bright the others are, each row by its median
// level. Returns false when the rows are unknown, the option has no row, or a row could not be
// measured; `marked` and `others` mean nothing then.
bool ScreenTour::highlightContrast(const std::vector<GsScreenRecorder::Rect>& bands, size_t option,
                                   double& marked, double& others) const
{
    if (bands.empty() || option >= bands.size())
        return false;
    const ScreenLooks looks(shown());
    std::vector<double> levels;
    marked = -1.0;
    for (size_t i = 0; i < bands.size(); ++i)
    {
        const double level = looks.medianLevel(bands[i]);
        if (level < 0.0)
            return false;
        if (i == option)
            marked = level;
        else
            levels.push_back(level);
    }
    // With a single row there are no others to compare with, and both values are the same. Callers
    // that judge the difference must therefore ask for at least two rows.
    others = marked;
    if (!levels.empty())
    {
        // The median of the other rows, so that one unusual row does not shift it. For an even
        // number it is the upper of the two middle values: 10, 20, 30 and 40 give 30.
        const auto middle = levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2);
        std::nth_element(levels.begin(), middle, levels.end());
        others = *middle;
    }
    return true;
}

// Reports an option whose row looks like the others in the frame shown now. With fewer than two
// rows, or rows that cannot be measured, it says nothing. `option` counts from 0; the message
// counts from 1.
void ScreenTour::checkHighlight(BcState* menu, size_t option,
                                const std::vector<GsScreenRecorder::Rect>& rows,
                                const std::string& screen)
{
    const std::vector<GsScreenRecorder::Rect> bands = highlightRows(menu, rows);
    double marked = 0.0, others = 0.0;
    if (bands.size() < 2 || !highlightContrast(bands, option, marked, others))
        return;
    if (std::fabs(marked - others) < kHighlightLevels)
    {
        char what[160];
        std::snprintf(what, sizeof what,
                      "the highlighted item %zu's row is %.0f bright, the other rows' median %.0f",
                      option + 1, marked, others);
        m_findings.add(ScreenFindings::kHighlightPlain, screenName(screen), what);
    }
}

// Watches the highlighted row over kBlinkFrames frames and reports it when the mark vanishes in
// any of them, as a blinking one does. It advances the game, so a caller's view of the frame is
// out of date afterwards. It ends without a finding when the menu stops taking input or a row
// cannot be measured on the way.
void ScreenTour::checkSteadyHighlight(const char* name, const std::string& screen,
                                      const std::vector<GsScreenRecorder::Rect>& rows)
{
    BcState* menu = menuTakingInput(name);
    GsFlashMenu* panel = flashMenuOf(menu);
    if (!m_steadyChecks || !panel)
        return;
    const size_t option = panel->currentOption();
    // Each pair of menu name and option is watched once, as the check takes many frames. The test
    // stands after the one for an open menu, so a menu that was not ready does not use up its
    // turn.
    if (!m_steadyChecked.insert(std::string(name) + "/" + std::to_string(option)).second)
        return;
    const std::vector<GsScreenRecorder::Rect> bands = highlightRows(menu, rows);
    if (bands.empty())
    {
        m_findings.add(ScreenFindings::kHighlightSteady, screenName(screen),
                       "the rows of the menu's items are not shown");
        return;
    }
    std::vector<double> marked, others;
    for (int frame = 0; frame < kBlinkFrames; ++frame)
    {
        // Measured before the game advances, so sample 0 is the frame already on the screen, and
        // the "frames on" of the message count from it.
        double row = 0.0, rest = 0.0;
        if (!highlightContrast(bands, option, row, rest))
            return;
        marked.push_back(row);
        others.push_back(rest);
        this->frame();
        if (menuTakingInput(name) != menu)
            return;
    }
    // Sorted in a copy, because the samples must keep their order in time for the message to name
    // the first faulty frame.
    std::vector<double> sorted = marked;
    std::nth_element(sorted.begin(), sorted.begin() + kBlinkFrames / 2, sorted.end());
    const double median = sorted[kBlinkFrames / 2];
    int faults = 0, first = -1;
    double firstRow = 0.0, firstRest = 0.0;
    for (int frame = 0; frame < kBlinkFrames; ++frame)
    {
        const auto i = static_cast<size_t>(frame);
        // A frame is in order when the row differs enough from the others and stays near its own
        // median. The second part finds a row that flashes between two looks that both differ from
        // the rest. For a menu of one row the first part is taken as met, since there `others`
        // equals `marked`.
        const bool plain = bands.size() < 2 || std::fabs(marked[i] - others[i]) >= kHighlightLevels;
        if (plain && std::fabs(marked[i] - median) < kHighlightLevels)
            continue;
        if (faults++ == 0)
            first = frame, firstRow = marked[i], firstRest = others[i];
    }
    if (faults == 0)
        return;
    char what[240];
    std::snprintf(what, sizeof what,
                  "the highlighted item %zu's row loses its mark in %d of %d frames: first %d "
                  "frames on, %.0f bright against the other rows' %.0f (its median %.0f)",
                  option + 1, faults, kBlinkFrames, first, firstRow, firstRest, median);
    m_findings.add(ScreenFindings::kHighlightSteady, screenName(screen), what);
}

namespace
{

// Brightness from 0 to 255 with the Rec. 709 weights, which add up to 1: white gives 255, pure
// green about 182 and pure blue about 18. The channels are passed one by one because the textures
// and the presented frame hold them in different orders.
double luminance(uint32_t red, uint32_t green, uint32_t blue)
{
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

// A board that shows through a panel: the shown pixels over the board's light texels and
// those over its dark ones differ by this much on the panel's rows.
constexpr double kLegibleLevels = 4.0;

// The edges count as inside.
bool inside(const GsScreenRecorder::Rect& r, float x, float y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Each side is held at 0 or more before multiplying; otherwise a rectangle reversed both ways, say
// -3 by -2, would come out with an area of 6.
float area(const GsScreenRecorder::Rect& r)
{
    return std::max(0.0f, r.right - r.left) * std::max(0.0f, r.bottom - r.top);
}

// Alphas a player reads as a solid box, and as a highlight plainly seen.
constexpr float kOpaque = 0.99f;
constexpr float kPlain = 0.5f;

} // namespace

// Runs after every frame and does nothing unless a question is running with its box. It requires
// the box to be drawn, to be opaque, and to have a highlight over it around the chosen answer and
// not the other. Each fault is a separate finding, but without a box the rest cannot be judged.
void ScreenTour::checkQuestion()
{
    const auto* question = dynamic_cast<const ConfirmState*>(state("ConfirmState"));
    if (!question || question->stage() != BcState::kRunning || !question->box)
        return;
    const BcState* opener = question->parent();
    const std::string screen =
        screenName("question over " + std::string(opener ? opener->name().c_str() : "?"));
    const ScreenTextRules::Frame& frame = drawnFrame();
    // One movie draws several quads, the box as well as the highlight. The largest of them is
    // taken for the box itself.
    int box = -1;
    for (size_t i = 0; i < frame.quads.size(); ++i)
        if (frame.quads[i].source == question->box &&
            (box < 0 ||
             area(frame.quads[i].rect) > area(frame.quads[static_cast<size_t>(box)].rect)))
            box = static_cast<int>(i);
    if (box < 0)
    {
        m_findings.add(ScreenFindings::kQuestionFramed, screen, "the box is not drawn");
        return;
    }
    const auto& panel = frame.quads[static_cast<size_t>(box)];
    if (panel.alpha < kOpaque)
        m_findings.add(ScreenFindings::kQuestionFramed, screen,
                       "the box is drawn see-through (alpha " + std::to_string(panel.alpha) + ")");
    const bool left = question->choice == ConfirmState::kLeftChoice;
    const float chosenX = left ? ConfirmState::kLeftChoiceX : ConfirmState::kRightChoiceX;
    const float otherX = left ? ConfirmState::kRightChoiceX : ConfirmState::kLeftChoiceX;
    bool framed = false;
    // Looks for another quad of the same movie, plainly visible and drawn after the box, that
    // contains the chosen answer's point. The other answer's point must lie outside, or a quad
    // that spans both answers would pass for a highlight.
    for (size_t i = 0; i < frame.quads.size() && !framed; ++i)
    {
        const auto& q = frame.quads[i];
        framed = q.source == question->box && static_cast<int>(i) != box && q.alpha >= kPlain &&
                 frame.at[i].after(frame.at[static_cast<size_t>(box)]) &&
                 inside(q.rect, chosenX, ConfirmState::kChoiceY) &&
                 !inside(q.rect, otherX, ConfirmState::kChoiceY);
    }
    if (!framed)
        m_findings.add(ScreenFindings::kQuestionFramed, screen,
                       std::string("no highlight over the box frames the ") +
                           (left ? "left" : "right") + " answer");
}

// Requires at least `elements` quads of the owner to be seen. A quad counts when it is plainly
// visible, its texture fills some area, and no later quad of another owner hides more than a
// quarter of it. Each hidden one is reported with what covers it, and the shortfall once more as a
// number.
void ScreenTour::checkPictureShown(const char* owner, size_t elements, const std::string& screen)
{
    const std::string name = screenName(screen);
    const ScreenTextRules::Frame& frame = drawnFrame();
    size_t shown = 0;
    for (size_t i = 0; i < frame.quads.size(); ++i)
    {
        const auto& picture = frame.quads[i];
        if (picture.owner != owner || picture.alpha < kPlain || area(frame.solid[i]) <= 0.0f)
            continue;
        float covered = 0.0f;
        size_t by = i;
        for (size_t over = 0; over < frame.quads.size(); ++over)
            if (frame.quads[over].owner != owner && frame.quads[over].alpha >= kPlain &&
                frame.at[over].after(frame.at[i]))
            {
                // Covers are compared and not added up, and the largest is the one named. On a
                // picture of 40 x 40, with an area of 1600, a single cover must share more than
                // 400 to hide it.
                const float part = ScreenTextRules::overlapArea(frame.solid[over], frame.solid[i]);
                if (part > covered)
                {
                    covered = part;
                    by = over;
                }
            }
        if (covered > 0.25f * area(frame.solid[i]))
            m_findings.add(ScreenFindings::kPictureShown, name,
                           "\"" + std::string(owner) + "\" element " +
                               std::to_string(picture.element) + " lies under " +
                               ScreenTextRules::describeQuad(frame, by));
        else
            ++shown;
    }
    if (shown < elements)
        m_findings.add(ScreenFindings::kPictureShown, name,
                       "\"" + std::string(owner) + "\" shows " + std::to_string(shown) + " of " +
                           std::to_string(elements) + " pictures");
}

// While the game is paused or over, the aiming aids must not be seen, neither in the 2-D layer nor
// in the scene below. Under the party game's pause and instructions the board must not show
// through the panels either.
void ScreenTour::checkPauseOverlays(const std::string& screen)
{
    const bool partyPaused = state("PartyPauseMenuState") || state("PartyInstructionsMenuState");
    const bool paused = state("GamePauseState") || partyPaused || state("GameOverState");
    if (!paused)
        return;
    if (partyPaused)
        checkBoardHidden(screen);
    constexpr const char* kOverlays[] = {"Crosshair", "PowerMeter"};
    for (const GsScreenRecorder::Quad& quad : recorder().quads())
    {
        if (quad.alpha < 0.05f)
            continue;
        // Both the owner's and the shader's name are searched, and a quad is reported once even
        // when it matches both overlays.
        for (const char* overlay : kOverlays)
            if (quad.owner.find(overlay) != std::string::npos ||
                quad.shader.find(overlay) != std::string::npos)
            {
                m_findings.add(ScreenFindings::kNoOverlayInPause, screenName(screen),
                               "\"" + quad.owner + "\" is drawn over the pause");
                break;
            }
    }
    // The match's crosshair lies on the board, in the 3-D scene: the 2-D layer does not see it.
    for (const char* overlay : kOverlays)
        if (m_flareOrder.drew(overlay))
            m_findings.add(ScreenFindings::kNoOverlayInPause, screenName(screen),
                           std::string("\"") + overlay + "\" is drawn on the board under it");
}

// Runs after every frame on what the flare order noted since beginFrame(). The chain of state
// names is built when there is something to report, and serves as the screen's name, because no
// visit() has given one at this point.
void ScreenTour::checkFlareOrder()
{
    const std::vector<std::string> misplaced = m_flareOrder.misplaced();
    if (misplaced.empty())
        return;
    std::string states;
    for (BcState* s = ZezovTopState::game(); s; s = s->currentChild())
        states.append(states.empty() ? "" : " > ").append(s->name().c_str());
    for (const std::string& line : misplaced)
        m_findings.add(ScreenFindings::kFlaresBetween, screenName(states), line);
}

// Tells from the pixels whether the dart board can be seen through a pause panel. For each panel
// over the board it compares the shown brightness where the board's picture is light with that
// where it is dark. An opaque panel makes no difference between the two; a see-through one leaves
// the light parts brighter.
void ScreenTour::checkBoardHidden(const std::string& screen)
{
    const sys::HeadlessPresenter* presenter = shown();
    if (!presenter || presenter->frame().empty())
        return;
    const ScreenTextRules::Frame& frame = drawnFrame();
    const auto& quads = frame.quads;
    int board = -1;
    for (size_t i = 0; i < quads.size(); ++i)
    {
        const std::string& owner = quads[i].owner;
        const std::string tail = "/Board.shader";
        if (quads[i].kind == GsScreenRecorder::QuadKind::sprite && owner.size() >= tail.size() &&
            owner.compare(owner.size() - tail.size(), tail.size(), tail) == 0)
            board = static_cast<int>(i);
    }
    if (board < 0)
        return;
    const GsScreenRecorder::Quad& boardQuad = quads[static_cast<size_t>(board)];
    // The party game's own movies (its HUD, the players' darts) lie on the board: they are not
    // the pause's panels.
    std::vector<const void*> ownMovies = partyHud();
    if (const auto* party = dynamic_cast<const PartyGameState*>(state("PartyGameState")))
        for (int32_t index = 0; index < party->playerCount(); ++index)
            if (const PartyPlayer* player = party->player(index))
                for (int32_t slot = 0; slot < PartyPlayer::kVisitDarts; ++slot)
                    ownMovies.push_back(player->dartMovie(slot));
    // What is drawn over a panel (texts, bars, other panels) hides the board by itself.
    std::vector<GsScreenRecorder::Rect> glyphs;
    for (const GsScreenRecorder::Print& print : recorder().prints())
        for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
            glyphs.push_back(glyph.quad);
    // The pixels of the 640 x 480 screen that rectangles cover.
    std::vector<uint8_t> covered;
    // Marks the pixels a rectangle touches, rounding outwards and clamping to the screen.
    // `covered` must already have its 640 x 480 entries, which the loop over the panels sees to
    // before each use.
    const auto cover = [&covered](const GsScreenRecorder::Rect& r)
    {
        const int x0 = std::clamp(static_cast<int>(std::floor(r.left)), 0, 640);
        const int x1 = std::clamp(static_cast<int>(std::ceil(r.right)), 0, 640);
        const int y0 = std::clamp(static_cast<int>(std::floor(r.top)), 0, 480);
        const int y1 = std::clamp(static_cast<int>(std::ceil(r.bottom)), 0, 480);
        for (int y = y0; y < y1; ++y)
            std::fill(covered.begin() + y * 640 + x0, covered.begin() + y * 640 + x1, 1);
    };
    // The game lays out its 2-D layer in 640 x 480, while the presented frame may be larger. At
    // 1280 x 960 both factors are 2, and the point 100.5 is read from pixel 201.
    const float sx = static_cast<float>(presenter->width()) / 640.0f;
    const float sy = static_cast<float>(presenter->height()) / 480.0f;
    for (size_t p = 0; p < quads.size(); ++p)
    {
        const GsScreenRecorder::Quad& panel = quads[p];
        if (panel.kind != GsScreenRecorder::QuadKind::panel || panel.alpha < 0.3f ||
            !frame.at[p].after(frame.at[static_cast<size_t>(board)]) ||
            std::find(ownMovies.begin(), ownMovies.end(), panel.source) != ownMovies.end())
            continue;
        // Only the panel's inner part over the board is measured; along its frame the panel's own
        // picture changes and would disturb the comparison.
        const GsScreenRecorder::Rect in = m_pictures.inside(panel);
        const GsScreenRecorder::Rect area{
            std::max(in.left, boardQuad.rect.left), std::max(in.top, boardQuad.rect.top),
            std::min(in.right, boardQuad.rect.right), std::min(in.bottom, boardQuad.rect.bottom)};
        if (area.right <= area.left || area.bottom <= area.top)
            continue;
        // Filled anew for each panel, as what lies over one panel may itself be the next one to
        // judge.
        covered.assign(640 * 480, 0);
        for (size_t q = 0; q < quads.size(); ++q)
            if (frame.at[q].after(frame.at[p]) && quads[q].alpha >= 0.05f)
                cover(quads[q].rect);
        for (const GsScreenRecorder::Rect& glyph : glyphs)
            cover(glyph);
        // Row by row (a panel's fill changes only from top to bottom), the mean shown level
        // over light texels of the board against the mean over its dark ones.
        double weighted = 0.0, weights = 0.0;
        // Steps through pixel centres, hence the half. Light and dark are compared within one row,
        // so the panel's shading from top to bottom cancels out.
        for (float y = std::floor(area.top) + 0.5f; y < area.bottom; y += 1.0f)
        {
            double light = 0.0, dark = 0.0;
            int lights = 0, darks = 0;
            for (float x = std::floor(area.left) + 0.5f; x < area.right; x += 1.0f)
            {
                const auto px = static_cast<int>(x), py = static_cast<int>(y);
                uint32_t texel = 0;
                if (px < 0 || py < 0 || px >= 640 || py >= 480 ||
                    covered[static_cast<size_t>(py * 640 + px)] ||
                    !m_pictures.texel(boardQuad, x, y, texel) || (texel >> 24) < 128)
                    continue;
                // The board's own level at this point, read from its texture with red in the
                // lowest byte. Levels between 50 and 150 are left out: they are neither clearly
                // light nor clearly dark and would blur the difference.
                const double level =
                    luminance(texel & 0xFFu, (texel >> 8) & 0xFFu, (texel >> 16) & 0xFFu);
                if (level > 50.0 && level < 150.0)
                    continue;
                const uint32_t c =
                    presenter->pixel(static_cast<uint32_t>(x * sx), static_cast<uint32_t>(y * sy));
                // The shown pixel holds red in bits 16 to 23 and blue in the lowest byte, the
                // other way round than the texel above.
                const double seen = luminance((c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu);
                if (level >= 150.0)
                    light += seen, ++lights;
                else
                    dark += seen, ++darks;
            }
            if (lights < 2 || darks < 2)
                continue;
            // A row weighs as much as the smaller of its two groups, since its mean is no better
            // than that: 30 light and 10 dark pixels weigh 10. Five such rows reach the 50 that a
            // verdict needs; with less, the panel is passed over.
            const double weight = std::min(lights, darks);
            weighted += weight * (light / lights - dark / darks);
            weights += weight;
        }
        if (weights < 50.0 || weighted / weights < kLegibleLevels)
            continue;
        char what[200];
        std::snprintf(what, sizeof what,
                      " shows the board: over its light parts %.1f levels brighter than over "
                      "its dark ones",
                      weighted / weights);
        m_findings.add(ScreenFindings::kBoardHiddenInPause, screenName(screen),
                       "\"" + panel.owner + "\" element " + std::to_string(panel.element) + what);
    }
}

// Checks the three items of the party set-up menu. The indicator must show the frame of the chosen
// value, the label must stand on the row of its control, and where choices are printed the chosen
// one alone must be framed. Does nothing when the menu is not open.
void ScreenTour::checkPartySetUp(const std::string& screen)
{
    auto* setUp = dynamic_cast<PartyConfigMenu*>(state("PartyConfigMenu"));
    if (!setUp)
        return;
    const std::string name = screenName(screen);
    const ScreenTextRules::Frame& frame = drawnFrame();
    const std::vector<ScreenTextRules::SeenText> texts =
        ScreenTextRules::seenTexts(recorder(), frame, m_pictures);
    using Rect = GsScreenRecorder::Rect;
    const auto unite = [](const Rect& a, const Rect& b)
    {
        return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
    };
    // The seen text printed as `text` at (x, y), or null.
    const auto printedAt = [&texts](const std::string& text, float x, float y)
    {
        for (const ScreenTextRules::SeenText& seen : texts)
            if (seen.print->text == text && std::fabs(seen.print->x - x) < 1.0f &&
                std::fabs(seen.print->y - y) < 1.0f)
                return &seen;
        return static_cast<const ScreenTextRules::SeenText*>(nullptr);
    };
    const int32_t values[3] = {setUp->playersChoice, setUp->difficulty, setUp->controlChoice};
    const int itemCount = static_cast<int>(setUp->itemTexts.size());
    for (int item = 0; item < 3 && item < itemCount; ++item)
    {
        const std::string which = "item " + std::to_string(item + 1);
        GsFlashMovie* indicator = setUp->indicator(static_cast<uint32_t>(item));
        // The indicator shows the frame of the chosen value.
        const GsFlashLabel* label =
            indicator ? indicator->findLabel(PartyConfigMenu::indicatorLabel(values[item]))
                      : nullptr;
        // Frames are told apart by their time on the movie's timeline. A missing indicator or
        // label is reported in the same way, as nothing then shows the value.
        if (!label || !indicator->currentFrame || indicator->currentFrame->time != label->time)
            m_findings.add(ScreenFindings::kSetUpChoices, name,
                           which + "'s indicator does not show the frame of value " +
                               std::to_string(values[item] + 1));
        // The item's control: its printed choices, or the indicator's own pictures.
        const std::array<BcString, 3>* choices = item == 0   ? &setUp->playerLabels
                                                 : item == 2 ? &setUp->controlLabels
                                                             : nullptr;
        // The choices as printed, and the one chosen. A mode played by a fixed number of
        // players prints that number alone, where the first choice stands.
        const int32_t mode = PartySettings::instance()->partyMode();
        const bool fixedPlayers = item == 0 && !PartyConfigMenu::playersChosen(mode);
        std::string chosenText;
        std::vector<const ScreenTextRules::SeenText*> printed;
        if (choices)
        {
            const bool players = item == 0;
            const float y =
                players ? PartyConfigMenu::kPlayerLabelY : PartyConfigMenu::kControlLabelY;
            // With a fixed number of players one label is printed, so one is looked for. The
            // labels start at two players, hence the 2 taken off: a mode for 4 players uses label
            // 2, at the place of the first choice.
            const size_t shown = fixedPlayers ? 1 : choices->size();
            for (size_t k = 0; k < shown; ++k)
            {
                const size_t choice =
                    fixedPlayers ? static_cast<size_t>(PartyConfigMenu::playersFor(mode, 0) - 2)
                                 : k;
                const float x = players ? PartyConfigMenu::kPlayerLabelX[k]
                                        : PartyConfigMenu::kControlLabelX[k];
                if (const auto* seen = printedAt((*choices)[choice].c_str(), x, y))
                    printed.push_back(seen);
            }
            chosenText =
                fixedPlayers
                    ? (*choices)[static_cast<size_t>(PartyConfigMenu::playersFor(mode, 0) - 2)]
                          .c_str()
                    : (*choices)[static_cast<size_t>(values[item])].c_str();
        }
        bool anyControl = false;
        Rect control{};
        for (const ScreenTextRules::SeenText* seen : printed)
        {
            control = anyControl ? unite(control, seen->bounds) : seen->bounds;
            anyControl = true;
        }
        // For an item without printed choices the control is the area of all visible quads of its
        // indicator. The loop does not run for the others, whose control was joined from the
        // printed texts above.
        for (size_t q = 0; q < frame.quads.size() && !choices; ++q)
            if (frame.quads[q].source == indicator && frame.quads[q].alpha >= 0.3f &&
                frame.solid[q].right > frame.solid[q].left)
            {
                control = anyControl ? unite(control, frame.solid[q]) : frame.solid[q];
                anyControl = true;
            }
        // The label: its first line.
        const ZezovMenuState::LabelPosition at = setUp->itemLabelPosition(itemCount, item);
        const ScreenTextRules::SeenText* itemLabel =
            printedAt(setUp->itemTexts[static_cast<size_t>(item)].c_str(), at.x, at.y);
        if (!itemLabel || !anyControl)
        {
            m_findings.add(ScreenFindings::kSetUpChoices, name,
                           which + (itemLabel ? " shows no control" : "'s label is not shown"));
            continue;
        }
        // A label may run over several lines, while the control stands beside the first. Glyphs
        // whose top lies within 10 px of the highest ink count as that line. A seen text has at
        // least one ink rectangle, so front() is valid.
        Rect firstLine = itemLabel->ink.front();
        for (const Rect& ink : itemLabel->ink)
            if (ink.top < itemLabel->bounds.top + 10.0f)
                firstLine = unite(firstLine, ink);
        // The height both share, negative when they do not meet. It must reach half of the smaller
        // one: a label from 100 to 112 and a control from 104 to 124 share 8, and 6 is enough.
        const float shared =
            std::min(firstLine.bottom, control.bottom) - std::max(firstLine.top, control.top);
        if (shared <
            0.5f * std::min(firstLine.bottom - firstLine.top, control.bottom - control.top))
            m_findings.add(ScreenFindings::kSetUpChoices, name,
                           which + "'s label " + ScreenTextRules::describe(*itemLabel) +
                               " does not stand on its control's row");
        // The chosen value, where it is printed, inside the indicator's frame; the others not.
        if (!choices)
            continue;
        for (const ScreenTextRules::SeenText* seen : printed)
        {
            const bool chosen = seen->print->text == chosenText;
            bool framed = false;
            for (size_t q = 0; q < frame.quads.size(); ++q)
            {
                if (frame.quads[q].source != indicator || frame.quads[q].alpha < 0.3f)
                    continue;
                const Rect around = frame.solid[q];
                const Rect within = m_pictures.inside(frame.quads[q]);
                // Any one of the indicator's quads may be the frame. The text has to lie within
                // its inner part, so ink that touches the border does not count as framed.
                framed = framed ||
                         (seen->bounds.left >= within.left && seen->bounds.right <= within.right &&
                          seen->bounds.top >= within.top && seen->bounds.bottom <= within.bottom &&
                          around.right > around.left);
            }
            // One comparison finds both faults, a chosen value without a frame and a frame around
            // one not chosen.
            if (framed != chosen)
                m_findings.add(
                    ScreenFindings::kSetUpChoices, name,
                    which + ": " + ScreenTextRules::describe(*seen) +
                        (chosen ? " is chosen and not framed" : " is framed, not chosen"));
        }
    }
}

// Checks that the glyphs of the listed fonts do not read into each other's cells. It needs a
// running game with its fonts loaded; the findings go under the run's label, as they belong to no
// screen.
void ScreenTour::checkFonts()
{
    for (const char* path :
         {"scripts/fonts/ariel_12_bold_pc.font", "scripts/fonts/ariel_12_bold_save_pc.font",
          "scripts/fonts/ariel_10_bold.font", "scripts/fonts/player_title_font.font"})
    {
        const GsFont* font = GsFontManager::instance()->find(path);
        if (!font)
        {
            m_findings.add(ScreenFindings::kGlyphCells, m_label,
                           std::string(path) + " is not loaded");
            continue;
        }
        for (const std::string& fault : m_pictures.glyphsReadingOthers(*font))
            m_findings.add(ScreenFindings::kGlyphCells, m_label, fault);
    }
}

// May be null, or have an empty frame, when nothing is presented without a window; callers have to
// allow for both.
const sys::HeadlessPresenter* ScreenTour::shown() const
{
    return RcDevice::instance()->headlessPresenter();
}

GsScreenRecorder& ScreenTour::recorder() const
{
    return *GsScreenRecorder::instance();
}

// Built at the first use after a frame and then shared by all checks and watchers of that frame.
// The reference is good until the next frame(), start() or finish(), so it must not be kept across
// them.
const ScreenTextRules::Frame& ScreenTour::drawnFrame()
{
    if (!m_drawn)
        m_drawn.emplace(ScreenTextRules::frameOf(recorder(), m_pictures));
    return *m_drawn;
}

namespace
{

bool sameName(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from
    // `b` as `a` has. The casts are needed since std::tolower is undefined for negative values,
    // which a plain char may hold.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

} // namespace

// Reports a menu description that lies under an opaque quad drawn later. It goes through the raw
// prints and not the seen texts, because a text that is wholly covered is missing from the latter.
void ScreenTour::checkDescriptions(const std::string& screen)
{
    const ScreenTextRules::Frame& frame = drawnFrame();
    for (const GsScreenRecorder::Print& print : recorder().prints())
    {
        // The menu base prints each description, and the line under it, in the band's box.
        if (std::fabs(print.x - ZezovMenuState::kDescriptionX) > 0.5f ||
            std::fabs(print.width - ZezovMenuState::kDescriptionWidth) > 0.5f)
            continue;
        GsScreenRecorder::Rect inked;
        const int cover = ScreenTextRules::coveredBy(print, frame, m_pictures, inked);
        if (cover < 0)
            continue;
        std::string text;
        // Line breaks become bars, so that the finding stays on one line.
        for (char c : print.text)
            text.push_back(c == '\n' ? '|' : c);
        char at[80];
        std::snprintf(at, sizeof at, " at (%.0f, %.0f)-(%.0f, %.0f)",
                      static_cast<double>(inked.left), static_cast<double>(inked.top),
                      static_cast<double>(inked.right), static_cast<double>(inked.bottom));
        m_findings.add(ScreenFindings::kDescriptionClear, screenName(screen),
                       "\"" + text + "\"" + at + " lies under " +
                           ScreenTextRules::describeQuad(frame, static_cast<size_t>(cover)));
    }
}

// Checks the words on the screen against the string tables of the current language, in two ways:
// words left in English, for prints and for pictures with lettering, and words found in no table,
// for prints.
void ScreenTour::checkWords(const std::string& screen)
{
    const int32_t language = StringTableManager::instance()->language();
    const auto judge = [&](const std::string& what, const std::string& text)
    {
        for (const std::string& word : m_words.untranslated(language, text))
            m_findings.add(ScreenFindings::kWordsTranslated, screenName(screen),
                           "\"" + word + "\" of " + what + " is English");
    };
    // The labels the game prints as they stand in every language: the name entry's function
    // keys and the checkout table's bull.
    static const std::set<std::string> kFixedLabels = {"caps", "del", "clear", "bull"};
    const ScreenTextRules::Frame& frame = drawnFrame();
    // The names the player typed for the profiles are the player's own words, in no table.
    std::set<std::string> ownNames;
    if (const ZezovTopState* top = ZezovTopState::game())
        for (const auto& profile : top->profiles)
            if (profile)
            {
                // Both spellings are kept, as a screen may print a name in capitals. The set
                // exempts a text from the search in the tables when the whole print is such a
                // name; the check for English words still applies to it.
                ownNames.insert(profile->name().c_str());
                ownNames.insert(profile->name().upperCased().c_str());
            }
    for (const ScreenTextRules::SeenText& text :
         ScreenTextRules::seenTexts(recorder(), frame, m_pictures))
    {
        judge(ScreenTextRules::describe(text), text.print->text);
        if (ownNames.count(text.print->text))
            continue;
        for (const std::string& word : m_words.unknown(language, text.print->text))
            if (!kFixedLabels.count(word))
                m_findings.add(ScreenFindings::kWordsFromTable, screenName(screen),
                               "\"" + word + "\" in " + ScreenTextRules::describe(text) +
                                   " is in none of the tables");
    }
    // The pictures seen that carry lettering: drawn, and not under an opaque quad drawn later.
    static const std::vector<content::ContentPictures::Lettering> lettered =
        content::ContentPictures::letterings();
    for (size_t i = 0; i < frame.quads.size(); ++i)
    {
        const GsScreenRecorder::Quad& quad = frame.quads[i];
        const GsScreenRecorder::Rect& solid = frame.solid[i];
        if (quad.kind != GsScreenRecorder::QuadKind::sprite || quad.alpha < 0.1f ||
            solid.right <= solid.left)
            continue;
        // A picture counts as hidden when one later quad of at least half alpha covers it
        // completely. One that is partly covered still shows lettering and is judged.
        bool covered = false;
        for (size_t over = 0; over < frame.quads.size() && !covered; ++over)
        {
            const GsScreenRecorder::Rect& cover = frame.solid[over];
            covered = frame.quads[over].alpha >= 0.5f && frame.at[over].after(frame.at[i]) &&
                      cover.left <= solid.left && cover.right >= solid.right &&
                      cover.top <= solid.top && cover.bottom >= solid.bottom;
        }
        if (covered)
            continue;
        for (const content::ContentPictures::Lettering& picture : lettered)
            if (sameName(quad.owner, picture.shader) || sameName(quad.shader, picture.shader))
                judge("the picture \"" + picture.shader + "\"", picture.text);
    }
    // These concern the word lists and not a screen, and so are reported under the run's label.
    for (const std::string& problem : m_words.takeProblems())
        m_findings.add(ScreenFindings::kWordsTranslated, m_label, problem);
}

// Checks that each print in the match's score panel stands at one of the panel's known places, in
// the menu font, and that both players' names are there. Does nothing unless a match is open and
// its score panel showing.
void ScreenTour::checkScorePanel(const std::string& screen)
{
    auto* match = dynamic_cast<ZezovGameState*>(state("ZezovGameState"));
    const ZezovTopState* top = ZezovTopState::game();
    if (!match || !top || !match->hud.scorePanelShowing())
        return;
    // The heading row (the round's name, the sets, legs and checkout headings) and each
    // player's row (name, sets, legs, remaining score, and the checkout suggestion centred).
    struct Place
    {
        float x, y;
        bool centred;
    };
    // Headings stand at y 387; the two players' rows share their columns and lie 24 apart, at 411
    // and 435. The centred entries are the checkout suggestions, and a print must match in
    // alignment as well as position: one at (255, 411) that is not centred matches none.
    static constexpr Place kPlaces[] = {
        {335, 387, false}, {469, 387, false}, {522, 387, false}, {210, 387, false},
        {335, 411, false}, {480, 411, false}, {529, 411, false}, {578, 411, false},
        {255, 411, true},  {335, 435, false}, {480, 435, false}, {529, 435, false},
        {578, 435, false}, {255, 435, true},
    };
    constexpr float kRowYs[2] = {411.0f, 435.0f};
    bool named[2] = {false, false};
    const auto at = [](float x, float y)
    {
        return "(" + std::to_string(static_cast<int>(std::lround(x))) + ", " +
               std::to_string(static_cast<int>(std::lround(y))) + ")";
    };
    for (const GsScreenRecorder::Print& print : recorder().prints())
    {
        // The score panel's band; the statistics print in boxes of their own.
        if (print.width > 0.0f || print.height > 0.0f || print.y < 375.0f || print.y > 460.0f ||
            print.text.empty())
            continue;
        const std::string what = "\"" + print.text + "\" printed at " + at(print.x, print.y);
        const bool centred = (print.flags & GsFontPrintState::kCentre) != 0;
        const Place* place = nullptr;
        for (const Place& p : kPlaces)
            if (std::fabs(print.x - p.x) < 0.5f && std::fabs(print.y - p.y) < 0.5f &&
                p.centred == centred)
                place = &p;
        if (!place)
            m_findings.add(ScreenFindings::kScorePanelPlaces, screenName(screen),
                           what + (centred ? ", centred," : "") + " is at none of its places");
        if (print.font != top->menuFont)
            m_findings.add(ScreenFindings::kScorePanelPlaces, screenName(screen),
                           what + " is not in the menu font");
        // A name is a print matched to the column at 335 on a player's row. The heading at (335,
        // 387) has the same column but another y, and does not count. The exact comparison is
        // sound because both sides are constants from the tables above, not the print's own
        // coordinates.
        for (int row = 0; row < 2; ++row)
            named[row] = named[row] || (place && place->x == 335.0f && place->y == kRowYs[row]);
    }
    // Found by absence, so it has to wait until all prints have been looked at.
    for (int row = 0; row < 2; ++row)
        if (!named[row])
            m_findings.add(ScreenFindings::kScorePanelPlaces, screenName(screen),
                           "no name printed at " + at(335.0f, kRowYs[row]));
}
