#include "tests/support/GameProgram.h"
#include "tests/support/MouseStrokes.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The walk, on the virtual clock at 60 frames a second. Each menu gets about 100 frames to
// open before its first key; keys within a menu are 20 frames apart.
constexpr int kChooseLanguage = 60;     // English, from the locale
constexpr int kQuickGame = 200;         // main menu, option 0
constexpr int kOnePlayer = 320;         // number of players, option 0
constexpr int kQuickGameSettings = 440; // 301, then down to sets and legs, 1 of each
constexpr int kConfirmSettings = 640;   // opens the yes/no box
constexpr int kAnswerYes = 720;         // right, then select
constexpr int kPlayerOne = 860;         // player select, slot 0
constexpr int kPlayerTwo = 1000;        // slot 1, after the panel closed and reopened
constexpr int kVenue = 1140;            // venue select: the first venue
constexpr int kFirstStroke = 1300;      // the match: a mouse stroke every 2 s
constexpr int kFramesPerStroke = 120;
constexpr int kFrameLimit = 20000;
// Frames kept while the match runs, to find the human's board camera among them.
constexpr int kFirstShot = kFirstStroke;
constexpr int kShotStep = 30;
constexpr int kLastShot = kFirstStroke + 3600;

void press(std::ostringstream& script, int frame, int key)
{
    script << frame << " keydown " << key << "\n" << frame + 1 << " keyup " << key << "\n";
}

// The window script of the walk: the menus by key, then the match by mouse strokes (button
// down, three pushes, a pause that lets the dart go, button up).
std::string walkScript()
{
    std::ostringstream script;
    press(script, kChooseLanguage, kReturn);
    press(script, kQuickGame, kReturn);
    press(script, kOnePlayer, kReturn);
    // Option 0 (start score): 501 to 301; option 1 (double in) stays; options 2 and 3 (sets
    // and legs) from 4 down to 1.
    int frame = kQuickGameSettings;
    press(script, frame, kLeft);
    for (int option = 1; option <= 3; ++option)
    {
        press(script, frame += 20, kDown);
        for (int step = 0; option > 1 && step < 3; ++step)
            press(script, frame += 20, kLeft);
    }
    press(script, kConfirmSettings, kReturn);
    press(script, kAnswerYes, kRight);
    press(script, kAnswerYes + 20, kReturn);
    press(script, kPlayerOne, kReturn);
    press(script, kPlayerTwo, kReturn);
    press(script, kVenue, kReturn);
    script << mouseStrokes(kFirstStroke, kFramesPerStroke, kFrameLimit - 10);
    script << kFrameLimit << " close\n";
    return script.str();
}

bool redDominant(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r > 60 && r > 2 * g && r > 2 * b;
}

bool greenDominant(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return g > 60 && g > 2 * r && g > b + g / 4;
}

// True when the bull sits at (cx, cy): red there and just around, the outer bull's green
// ring further out, and single beds (neither) beyond it. `scale` is pixels a centimetre.
bool bullAt(const CapturedFrame& frame, int cx, int cy, double scale)
{
    const auto at = [&](double dx, double dy)
    {
        return frame.at(static_cast<uint32_t>(cx + static_cast<int>(dx * scale)),
                        static_cast<uint32_t>(cy + static_cast<int>(dy * scale)));
    };
    const double directions[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    if (!redDominant(at(0, 0)))
        return false;
    for (const auto& d : directions)
    {
        if (!redDominant(at(d[0] * 0.3, d[1] * 0.3)) || !greenDominant(at(d[0] * 1.15, d[1] * 1.15)))
            return false;
        const uint32_t single = at(d[0] * 4.0, d[1] * 4.0);
        if (redDominant(single) || greenDominant(single))
            return false;
    }
    return true;
}

// The whole path from the language menu into a quick game of 301 over one leg against the
// computer, played by mouse strokes to its end. Thousands of frames: "LongRun", optimised
// build only.
TEST(ContentMenuWalk, LongRunWalksFromTheLanguageMenuToTheEndOfAQuickGame)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    TempDirectory data, lock, captures, documents;
    fs::copy(GeneratedContent::instance().path(), data.path(), fs::copy_options::recursive);
    const std::string script = data.write("walk.txt", walkScript());
    std::string shots;
    for (int frame = kFirstShot; frame <= kLastShot; frame += kShotStep)
        shots += std::to_string(frame) + " ";

    std::string out;
    {
        GameProgram program(data.path(), lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT_FILE=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_CAPTURE_FRAMES=" + shots, "ZEZOV_CAPTURE_DIR=" + captures.path(),
                             "ZEZOV_DOCUMENTS_DIR=" + documents.path(), "LC_ALL", "LC_MESSAGES",
                             "LANG=en_US.UTF-8"});
        ASSERT_TRUE(program.started());
        // The match's result comes before the script's last frame, or the walk failed.
        const bool finished = program.waitFor("Result: ", 600);
        out = program.output();
        ASSERT_TRUE(finished) << out;
    }
    const std::string walk = out.substr(0, out.find("Result: "));

    // Through every menu of the path, in order, each opened from an empty history or on it.
    EXPECT_TRUE(inOrder(walk, {"GsFlashMenu \"language_select\": input state 1",
                               "GsFlashMenu \"Menu_6\": input state 1",
                               "GsFlashMenu \"Menu_2\": input state 1",
                               "GsFlashMenu \"QUICK_GAME_main\": input state 1",
                               "GsFlashMenu \"PlayerSelect\": input state 1",
                               "GsFlashMenu \"venue_select\": input state 1"}))
        << walk;
    // Every menu that opens reaches input state 1 and every menu that closes reaches 3,
    // before anything else happens to it; by the match all are closed.
    std::map<std::string, std::vector<int>> states;
    for (const std::string& line : linesWith(walk, "GsFlashMenu \""))
    {
        const size_t name = line.find('"') + 1;
        const size_t end = line.find('"', name);
        const size_t state = line.find("input state ", end);
        ASSERT_NE(state, std::string::npos) << line;
        states[line.substr(name, end - name)].push_back(std::stoi(line.substr(state + 12)));
    }
    for (const auto& [menu, sequence] : states)
    {
        SCOPED_TRACE(menu);
        for (size_t i = 0; i < sequence.size(); ++i)
        {
            if (sequence[i] == 0)
            {
                ASSERT_LT(i + 1, sequence.size()) << "never took input";
                EXPECT_EQ(sequence[i + 1], 1);
            }
            if (sequence[i] == 2)
            {
                ASSERT_LT(i + 1, sequence.size()) << "never finished closing";
                EXPECT_EQ(sequence[i + 1], 3);
            }
        }
        EXPECT_EQ(sequence.back(), 3);
    }

    // The settings reached the match: 301, one set of one leg, and a result.
    EXPECT_FALSE(linesWith(out, "Dart: player 1").empty()) << out;
    EXPECT_FALSE(linesWith(out, "Result: ").empty());
    const std::vector<std::string> darts = linesWith(out, "Dart: player ");
    ASSERT_FALSE(darts.empty());
    EXPECT_NE(darts.back().find(", remaining 0"), std::string::npos) << darts.back();
    EXPECT_NE(linesWith(out, "Result: ").front().find("by 1 leg to 0"), std::string::npos)
        << linesWith(out, "Result: ").front();

    // Nothing the walk asked for was missing.
    for (const char* kind : {"missing file: ", "missing movie label: ", "missing audio cue: ",
                             "missing audio bank: ", "missing camera point: "})
        EXPECT_TRUE(linesWith(out, kind).empty()) << linesWith(out, kind).front();

    // The human's board camera, the left half of the split view, shows the board face with
    // the bull at its centre (about ten pixels a centimetre at the camera's distance). The
    // camera follows the aim, so the bull is looked for over the whole half.
    int bullFrames = 0;
    for (int frame = kFirstShot; frame <= kLastShot && bullFrames == 0; frame += kShotStep)
    {
        CapturedFrame picture;
        if (!picture.read(captures.path() + "/frame" + std::to_string(frame) + ".bmp"))
            continue;
        const double scale = picture.height / 48.0;
        const int margin = static_cast<int>(5.0 * scale);
        const int right = static_cast<int>(picture.width / 2) - margin;
        const int bottom = static_cast<int>(picture.height) - margin;
        bool found = false;
        for (int y = margin; y < bottom && !found; y += 2)
            for (int x = margin; x < right && !found; x += 2)
                found = bullAt(picture, x, y, scale);
        bullFrames += found;
    }
    EXPECT_GT(bullFrames, 0);
}

} // namespace
