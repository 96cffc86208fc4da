#pragma once

#include "base/BcState.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/FlareOrder.h"
#include "tests/tools/content/InProcessGame.h"
#include "tests/tools/content/ReferenceFrames.h"
#include "tests/tools/content/ScreenFindings.h"
#include "tests/tools/content/ScreenPictures.h"
#include "tests/tools/content/ScreenTextRules.h"
#include "tests/tools/content/ScreenWords.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ConfirmState;
class GsFlashMenu;
class GsScreenRecorder;

namespace sys
{
class HeadlessPresenter;
}

// The game on a copy of the sample content, stepped frame by frame on the virtual clock with
// what the 2-D layer draws recorded, so that a test can walk the screens as a player would and
// check each one where it stops: `visit` judges the texts of the last frame drawn, watchers
// judge every frame of a stretch (the match's views), and the end of each run judges the log.
// Runs one program at a time, each in a language of its own; the content and the documents
// folder stay for the whole tour, so that a save of one run can be loaded in the next.
class ScreenTour
{
public:
    // Virtual keys the sample "Game.ini" binds.
    static constexpr int kUp = 38;
    static constexpr int kDown = 40;
    static constexpr int kLeft = 37;
    static constexpr int kRight = 39;
    static constexpr int kReturn = 13;
    static constexpr int kEscape = 27;
    static constexpr int kPause = 'P';
    static constexpr int kSpace = 32;
    static constexpr int kBackspace = 8;

    // Frames a wait gives a screen before it gives up.
    static constexpr int kScreenFrames = 1500;

    explicit ScreenTour(ScreenFindings& findings);
    ~ScreenTour();
    ScreenTour(const ScreenTour&) = delete;
    ScreenTour& operator=(const ScreenTour&) = delete;

    // Starts the game with the user's locale `locale` ("it_IT.UTF-8"); `label` prefixes the
    // names of the screens visited in this run.
    void start(const std::string& locale, const std::string& label);
    // Closes the window and runs the program out; what it logged is judged (no missing asset,
    // no error). False when the program did not end cleanly.
    bool finish();
    bool running() const { return m_game != nullptr; }

    // ---- Frames and keys
    // One frame: the recording is emptied first and the watchers run after it.
    bool frame();
    void press(int key);
    void idle(int frames);
    // Frames until `done` holds (tested before each); false when it never did.
    bool until(const std::function<bool()>& done, int frames = kScreenFrames);
    InProcessGame& game() { return *m_game; }

    // ---- States
    // The state of that name among the top state and its current children, or null.
    static BcState* state(const char* name);
    // The state of that name when it is running with no child of its own and its flash menu
    // takes input (nothing opening or closing), else null.
    static BcState* menuTakingInput(const char* name);
    // Waits for menuTakingInput(name); null (and a failure) when it never came.
    BcState* openMenu(const char* name);
    template <class T> T* openMenu(const char* name) { return dynamic_cast<T*>(openMenu(name)); }
    static GsFlashMenu* flashMenuOf(BcState* menu);
    // The names of the top state and its current children, with their stages.
    static std::string stateChain();
    // The yes/no box over `owner` once it takes input; null (and a failure) when none came.
    ConfirmState* openQuestion(BcState* owner);
    // Moves the highlight of the menu `name` down to option `option`.
    bool highlight(const char* name, uint32_t option);

    // ---- Checks
    // Judges the texts of the frame drawn last, as the screen `screen`, and holds the frame
    // against its reference.
    void visit(const std::string& screen);
    // The same for a screen whose text scrolls through a window (the credits).
    void visitScrolling(const std::string& screen);
    // Visits the menu `name` once on each of its options, moving down through them, and
    // leaves it on its first option again. Each time the highlighted item must stand out:
    // the middle brightness of its row differs from the median of the other rows' by
    // kHighlightLevels at least. The rows are the option labels' (grown by a few pixels),
    // or `rows` where the menu marks its item elsewhere.
    static constexpr double kHighlightLevels = 40.0;
    void visitOptions(const char* name, const std::string& screen,
                      const std::vector<GsScreenRecorder::Rect>& rows = {});
    // Frames the highlight is watched for: a second, longer than the highlight's loop.
    static constexpr int kBlinkFrames = 60;
    // With steady checks on, watches the highlight of the menu `name` on its current option
    // for kBlinkFrames frames: in every one the item stays plainly marked as visitOptions
    // judges it (against the other rows, where the menu has more than one), and the brightness
    // of its row stays within kHighlightLevels of the row's median over the frames. Each menu
    // and option is watched once a tour (the highlight's pictures are the same in every
    // language); the frames watched are not held against references.
    void checkSteadyHighlight(const char* name, const std::string& screen,
                              const std::vector<GsScreenRecorder::Rect>& rows = {});
    // Whether visitOptions (and the sound options' and the rules page's visits) watch each
    // option over a blink period; off at first.
    void setSteadyChecks(bool on) { m_steadyChecks = on; }
    // The movie `owner` shows `elements` pictures at least, each of them with no more than a
    // quarter of its solid part under an opaque quad drawn over it.
    void checkPictureShown(const char* owner, size_t elements, const std::string& screen);
    // The glyph rule on the four fonts of the game.
    void checkFonts();
    // The party set-up as shown: each item's label stands on one row with its control, and
    // each chosen value is framed where it is printed (the players, the control schemes), or
    // its indicator shows the value's own frame (the difficulty's steps).
    void checkPartySetUp(const std::string& screen);
    // The box of the question open, or null.
    static const void* questionBox();
    // The movies of the running party game's HUD; none outside a party game.
    static std::vector<const void*> partyHud();
    // Runs after every frame until cleared.
    void watch(std::function<void()> check) { m_watchers.push_back(std::move(check)); }
    void stopWatching() { m_watchers.clear(); }
    std::string screenName(const std::string& screen) const { return m_label + ": " + screen; }

    const sys::HeadlessPresenter* shown() const;
    GsScreenRecorder& recorder() const;
    // The last frame's quads as the text rules read them (ScreenTextRules::frameOf): built once
    // a frame, when first asked for, and shared by every check of that frame.
    const ScreenTextRules::Frame& drawnFrame();
    ScreenPictures& pictures() { return m_pictures; }
    // The last frame's drawing against the lens-flare pass.
    const FlareOrder& flareOrder() const { return m_flareOrder; }
    ScreenFindings& findings() { return m_findings; }
    const std::string& documents() const { return m_documents.path(); }

private:
    void checkHighlight(BcState* menu, size_t option,
                        const std::vector<GsScreenRecorder::Rect>& rows, const std::string& screen);
    // The rows of the menu's items as shown (`rows` where given); empty when they cannot be
    // told.
    std::vector<GsScreenRecorder::Rect>
    highlightRows(BcState* menu, const std::vector<GsScreenRecorder::Rect>& rows);
    // The marked row's brightness less the median of the other rows' (the row's own
    // brightness for a menu of one row); false when the frame does not show them.
    bool highlightContrast(const std::vector<GsScreenRecorder::Rect>& bands, size_t option,
                           double& marked, double& others) const;
    // Light lettering (a printed text, the logo's subtitle) on a near-white ground.
    void checkLettering(const std::string& screen);
    // Outside a match and a party game, no panel that a text lies on lets what was drawn under
    // it show through (ScreenLooks::showThrough).
    void checkPanelsOpaque(const std::string& screen);
    // On the party rules page, each line of the rules lies on a panel drawn over the board.
    void checkRulesOnPanel(const std::string& screen);
    // Each frame while a question takes its answer: its box is opaque, and a picture of the box
    // drawn over it (its highlight) is opaque enough to see and lies around the chosen answer,
    // not around the other.
    void checkQuestion();
    // While a pause panel or the match's result screen is open, no aiming overlay (crosshair,
    // power meter) is drawn, in screen space or on the board, and under a party game's pause
    // nothing of the board reads through the panels.
    void checkPauseOverlays(const std::string& screen);
    // Each frame: the lens flares are drawn after the 3-D scene and before the screen's panels,
    // texts and pictures (FlareOrder).
    void checkFlareOrder();
    // A box opened over a menu (a question) leaves the menu's description clear.
    void checkDescriptions(const std::string& screen);
    // Over each panel drawn over a party board, where nothing else is drawn over the panel,
    // the pixels over the board's light parts look as those over its dark parts.
    void checkBoardHidden(const std::string& screen);
    // Every word a text shows is in one of the language's string tables, and no word a text
    // or a lettered picture shows is left in English.
    void checkWords(const std::string& screen);
    // While the match's score panel shows, its texts stand at the places the match's layout
    // gives them, in the menu font.
    void checkScorePanel(const std::string& screen);
    // The frame shown, against the reference frame of that name.
    void checkReference(const std::string& screen);

    ScreenFindings& m_findings;
    TempDirectory m_data, m_lock, m_documents, m_captures;
    ScopedWorkingDirectory m_cwd;
    ScopedEnvironment m_environment;
    std::unique_ptr<InProcessGame> m_game;
    std::string m_label;
    ScreenPictures m_pictures;
    ScreenWords m_words;
    std::vector<std::function<void()>> m_watchers;
    ReferenceFrames m_references;
    FlareOrder m_flareOrder;
    std::optional<ScreenTextRules::Frame> m_drawn;
    bool m_steadyChecks = false;
    std::set<std::string> m_steadyChecked; // "<menu>/<option>"
};
