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

// A 701 for two on the virtual clock (frames found by running it): English, party games, the
// first game, its set-up, yes; past the logo into play; the pause, down to the rules and
// select; the down key held on the rules; back to the pause menu, down to quit, yes: the
// front end comes back.
constexpr int kPlaying = 850;
constexpr int kRulesShown = 1200;
// The down key goes down in this frame's events and comes up ten frames later.
constexpr int kHoldDown = 1205;
constexpr int kClose = 1700;

std::string runScript()
{
    const std::vector<std::pair<int, int>> presses = {
        {50, kReturn},   {150, kDown},    {170, kReturn},  {260, kReturn}, {360, kReturn},
        {420, kRight},   {440, kReturn},  {700, kReturn},  {760, kReturn}, {900, kPause},
        {1000, kDown},   {1040, kReturn}, {1220, kReturn}, {1300, kDown},  {1320, kDown},
        {1340, kReturn}, {1400, kRight},  {1420, kReturn}};
    std::ostringstream script;
    for (const auto& [at, key] : presses)
        script << at << " keydown " << key << "\n" << at + 1 << " keyup " << key << "\n";
    script << kHoldDown << " keydown " << kDown << "\n"
           << kHoldDown + 10 << " keyup " << kDown << "\n";
    script << kClose << " close\n";
    return script.str();
}

// Pixels of the board's cream beds in the rectangle [x0, x1) x [y0, y1).
int creamPixels(const CapturedFrame& frame, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    int count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
        {
            const uint32_t c = frame.at(x, y);
            count += std::abs(static_cast<int>((c >> 16) & 0xFF) - 0xE8) < 24 &&
                     std::abs(static_cast<int>((c >> 8) & 0xFF) - 0xDC) < 24 &&
                     std::abs(static_cast<int>(c & 0xFF) - 0xB8) < 24;
        }
    return count;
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

// The pause's rules page stands on a panel: where its text runs (x 30 to 370, y 150 to 360),
// the board that the play showed there no longer shows through. While the down key is held
// the text scrolls up a step in every frame, not once for the press.
TEST(ContentPartyRules, LongRunTheRulesPageHidesTheBoardAndScrollsWhileTheKeyIsHeld)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    TempDirectory data, lock, captures, documents;
    fs::copy(GeneratedContent::instance().path(), data.path(), fs::copy_options::recursive);
    const std::string script = data.write("run.txt", runScript());
    GameProgram program(data.path(), lock.path(),
                        {"ZEZOV_WINDOW_SCRIPT_FILE=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                         "ZEZOV_CAPTURE_FRAMES=" + std::to_string(kPlaying) + " " +
                             std::to_string(kRulesShown) + " " + std::to_string(kHoldDown) + " " +
                             std::to_string(kHoldDown + 1) + " " + std::to_string(kHoldDown + 2),
                         "ZEZOV_CAPTURE_DIR=" + captures.path(),
                         "ZEZOV_DOCUMENTS_DIR=" + documents.path(), "LC_ALL", "LC_MESSAGES",
                         "LANG=en_US.UTF-8"});
    ASSERT_TRUE(program.started());
    ASSERT_EQ(program.wait(), 0) << program.output();
    // The pause menu (Menu_3), the rules page (Menu_1), the pause menu again, the main menu.
    EXPECT_TRUE(
        inOrder(program.output(), {"\"Menu_3\": input state 1", "\"Menu_1\": input state 1",
                                   "\"Menu_3\": input state 1", "\"Menu_6\": input state 1"}))
        << program.output();
    CapturedFrame playing, rules;
    ASSERT_TRUE(playing.read(captures.path() + "/frame" + std::to_string(kPlaying) + ".bmp"));
    ASSERT_TRUE(rules.read(captures.path() + "/frame" + std::to_string(kRulesShown) + ".bmp"));
    EXPECT_GT(creamPixels(playing, 30, 150, 370, 360), 5000);
    EXPECT_EQ(creamPixels(rules, 30, 150, 370, 360), 0);
    // A step is 16 units: the text's last line rises by that much in each frame held.
    int lowest[3] = {};
    for (int frame = 0; frame < 3; ++frame)
    {
        CapturedFrame held;
        ASSERT_TRUE(
            held.read(captures.path() + "/frame" + std::to_string(kHoldDown + frame) + ".bmp"));
        lowest[frame] = lowestTextRow(held);
    }
    EXPECT_GT(lowest[0], 96 + 40);
    EXPECT_LE(lowest[1], lowest[0] - 12);
    EXPECT_LE(lowest[2], lowest[1] - 12);
}

} // namespace
