#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using Presses = std::vector<std::pair<int, int>>;

// A 701 for two on the virtual clock (frames found by running it): English, party games, the
// first game, its set-up, yes; past the logo into play; the pause, down to the rules and
// select; the down key held on the rules; back to the pause menu, down to quit, yes: the
// front end comes back.
constexpr int kPlaying = 850;
constexpr int kPauseMenu = 960;
constexpr int kRulesShown = 1200;
// The down key goes down in this frame's events and comes up ten frames later.
constexpr int kHoldDown = 1205;
constexpr int kHeldLong = 1212;
constexpr int kHeldLonger = 1214;
constexpr int kClose = 1700;

const Presses kFreshPresses = {{50, kReturn},   {150, kDown},   {170, kReturn}, {260, kReturn},
                               {360, kReturn},  {420, kRight},  {440, kReturn}, {700, kReturn},
                               {760, kReturn},  {900, kPause},  {1000, kDown},  {1040, kReturn},
                               {1220, kReturn}, {1300, kDown},  {1320, kDown},  {1340, kReturn},
                               {1400, kRight},  {1420, kReturn}};

// The same party game after a quick match: English, quick game for one against the computer
// on the first venue, the walk-ons skipped; the pause, down twice to quit, yes; the result
// left with "Action", the main menu again. Then party games, 701 as above, one dart thrown
// (the sweep's two presses), the pause, the rules, the down key held.
constexpr int kAfterMatchPlaying = 3740;
constexpr int kAfterMatchPauseMenu = 3850;
constexpr int kAfterMatchRules = 4050;
constexpr int kAfterMatchHoldDown = 4060;
constexpr int kAfterMatchHeldLong = 4110;
constexpr int kAfterMatchClose = 4200;

const Presses kAfterMatchPresses = {
    {60, kReturn},  {200, kReturn},  {320, kReturn},  {640, kReturn},  {720, kRight},
    {740, kReturn}, {860, kReturn},  {1000, kReturn}, {1240, kReturn}, {1400, kSpace},
    {1460, kSpace}, {1520, kSpace},  {1580, kSpace},  {1640, kSpace},  {1900, kPause},
    {2000, kDown},  {2020, kDown},   {2060, kReturn}, {2120, kRight},  {2140, kReturn},
    {2800, kSpace}, {3000, kDown},   {3020, kReturn}, {3110, kReturn}, {3210, kReturn},
    {3270, kRight}, {3290, kReturn}, {3550, kReturn}, {3610, kReturn}, {3660, kSpace},
    {3690, kSpace}, {3780, kPause},  {3880, kDown},   {3920, kReturn}};

// Each press goes down in its frame and up in the next; the down key is held `holdFrames`
// from `holdAt`.
std::string windowScript(const Presses& presses, int holdAt, int holdFrames, int closeAt)
{
    std::ostringstream script;
    for (const auto& [at, key] : presses)
        script << at << " keydown " << key << "\n" << at + 1 << " keyup " << key << "\n";
    script << holdAt << " keydown " << kDown << "\n"
           << holdAt + holdFrames << " keyup " << kDown << "\n";
    script << closeAt << " close\n";
    return script.str();
}

// The board's cream beds in play, and as the pause shades them.
constexpr uint32_t kCream = 0xE8DCB8u;
constexpr uint32_t kShadedCream = 0x6A6351u;

// Pixels of `colour` (give or take 23 a channel) in the rectangle [x0, x1) x [y0, y1).
int pixelsOf(const CapturedFrame& frame, uint32_t colour, uint32_t x0, uint32_t y0, uint32_t x1,
             uint32_t y1)
{
    const auto near = [](uint32_t a, uint32_t b, int shift)
    {
        return std::abs(static_cast<int>((a >> shift) & 0xFF) -
                        static_cast<int>((b >> shift) & 0xFF)) < 24;
    };
    int count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
        {
            const uint32_t c = frame.at(x, y);
            count += near(c, colour, 16) && near(c, colour, 8) && near(c, colour, 0);
        }
    return count;
}

// The board's cream (in play, or as the pause shades it) where the rules run (x 30 to 370,
// y 150 to 360).
int creamUnderTheRules(const CapturedFrame& frame, uint32_t cream = kShadedCream)
{
    return pixelsOf(frame, cream, 30, 150, 370, 360);
}

// The lowest row of the rules text's white in the rules box (x 20 to 360, y 96 to 364), or -1.
int lowestTextRow(const CapturedFrame& frame)
{
    for (uint32_t y = 364; y-- > 96;)
        for (uint32_t x = 20; x < 360; ++x)
        {
            const uint32_t c = frame.at(x, y);
            if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200)
                return static_cast<int>(y);
        }
    return -1;
}

// A run of the game on a copy of the sample content with the window script, capturing
// `frames`; the program's output, and each frame by number.
class RulesRun
{
public:
    RulesRun(const std::string& script, const std::vector<int>& frames)
    {
        fs::copy(GeneratedContent::instance().path(), m_data.path(), fs::copy_options::recursive);
        const std::string file = m_data.write("run.txt", script);
        std::string shots;
        for (int frame : frames)
            shots += std::to_string(frame) + " ";
        GameProgram program(m_data.path(), m_lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT_FILE=" + file, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_CAPTURE_FRAMES=" + shots,
                             "ZEZOV_CAPTURE_DIR=" + m_captures.path(),
                             "ZEZOV_DOCUMENTS_DIR=" + m_documents.path(), "LC_ALL", "LC_MESSAGES",
                             "LANG=en_US.UTF-8"});
        m_started = program.started();
        m_exitCode = m_started ? program.wait() : -1;
        m_output = program.output();
    }

    bool finished() const { return m_started && m_exitCode == 0; }
    const std::string& output() const { return m_output; }
    bool read(int number, CapturedFrame& frame) const
    {
        return frame.read(m_captures.path() + "/frame" + std::to_string(number) + ".bmp");
    }

private:
    TempDirectory m_data, m_lock, m_captures, m_documents;
    bool m_started = false;
    int m_exitCode = -1;
    std::string m_output;
};

// The pause menu shows the board where the rules page's backdrop stands; the rules page stands
// on that backdrop: where its text runs, the board that the play showed there no longer shows
// through. While the down key is held the text scrolls up a step in every frame, not once for
// the press, and stops with its last line still shown.
TEST(ContentPartyRules, LongRunTheRulesPageHidesTheBoardAndScrollsWhileTheKeyIsHeld)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const RulesRun run(windowScript(kFreshPresses, kHoldDown, 10, kClose),
                       {kPlaying, kPauseMenu, kRulesShown, kHoldDown, kHoldDown + 1, kHoldDown + 2,
                        kHeldLong, kHeldLonger});
    ASSERT_TRUE(run.finished()) << run.output();
    // The pause menu (Menu_3), the rules page (Menu_1), the pause menu again, the main menu.
    EXPECT_TRUE(inOrder(run.output(), {"\"Menu_3\": input state 1", "\"Menu_1\": input state 1",
                                       "\"Menu_3\": input state 1", "\"Menu_6\": input state 1"}))
        << run.output();
    CapturedFrame playing, pauseMenu, rules;
    ASSERT_TRUE(run.read(kPlaying, playing));
    ASSERT_TRUE(run.read(kPauseMenu, pauseMenu));
    ASSERT_TRUE(run.read(kRulesShown, rules));
    const int board = creamUnderTheRules(playing, kCream);
    EXPECT_GT(board, 5000);
    EXPECT_GT(creamUnderTheRules(pauseMenu), board * 9 / 10) << "no backdrop under the menu";
    EXPECT_EQ(creamUnderTheRules(rules), 0);
    // A step is 16 units: the text's last line rises by that much in each frame held.
    int lowest[3] = {};
    for (int frame = 0; frame < 3; ++frame)
    {
        CapturedFrame held;
        ASSERT_TRUE(run.read(kHoldDown + frame, held));
        lowest[frame] = lowestTextRow(held);
    }
    EXPECT_GT(lowest[0], 96 + 40);
    EXPECT_LE(lowest[1], lowest[0] - 12);
    EXPECT_LE(lowest[2], lowest[1] - 12);
    // Held on, it stops with the last line at the top of the box, still shown.
    CapturedFrame heldLong, heldLonger;
    ASSERT_TRUE(run.read(kHeldLong, heldLong));
    ASSERT_TRUE(run.read(kHeldLonger, heldLonger));
    EXPECT_GT(lowestTextRow(heldLong), 96 + 6) << "the last line is shown";
    EXPECT_EQ(lowestTextRow(heldLonger), lowestTextRow(heldLong));
    EXPECT_EQ(creamUnderTheRules(heldLonger), 0);
}

// A quick match played and quit leaves nothing behind for the party game that follows: its
// pause shows the board beside the menu, and its rules page stands on its backdrop as it does
// from a fresh start, with the text held in view.
TEST(ContentPartyRules, LongRunAfterAQuickMatchThePartyPauseAndRulesLookAsFromAFreshStart)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const RulesRun run(
        windowScript(kAfterMatchPresses, kAfterMatchHoldDown, 40, kAfterMatchClose),
        {kAfterMatchPlaying, kAfterMatchPauseMenu, kAfterMatchRules, kAfterMatchHeldLong});
    ASSERT_TRUE(run.finished()) << run.output();
    // The match's pause and result, the main menu, the party's pause menu and rules page.
    EXPECT_TRUE(
        inOrder(run.output(), {"\"Menu_3\": input state 1", "Result: player 1 forfeits the match",
                               "\"Menu_6\": input state 1", "\"Menu_3\": input state 1",
                               "\"Menu_1\": input state 1"}))
        << run.output();
    CapturedFrame playing, pauseMenu, rules, heldLong;
    ASSERT_TRUE(run.read(kAfterMatchPlaying, playing));
    ASSERT_TRUE(run.read(kAfterMatchPauseMenu, pauseMenu));
    ASSERT_TRUE(run.read(kAfterMatchRules, rules));
    ASSERT_TRUE(run.read(kAfterMatchHeldLong, heldLong));
    const int board = creamUnderTheRules(playing, kCream);
    EXPECT_GT(board, 5000);
    EXPECT_GT(creamUnderTheRules(pauseMenu), board * 9 / 10);
    EXPECT_EQ(creamUnderTheRules(rules), 0) << "the rules stand on their backdrop";
    EXPECT_GT(lowestTextRow(rules), 96 + 40);
    EXPECT_EQ(creamUnderTheRules(heldLong), 0);
    EXPECT_GT(lowestTextRow(heldLong), 96 + 6);
}

} // namespace
