#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The console's virtual key (the "grave" of the sample "Game.ini").
constexpr int kConsole = 223;

// One run on the virtual clock (frames found by running it): English; on the main menu the
// console drops down, "shaders" is typed and entered, then "abc", and the console closes;
// the tournament's new player opens the editor, which moves down to "Shirt" and changes the
// trousers with right; up to the name and select open the keyboard on "Q", right moves to
// "W" and down to "A".
constexpr int kMainMenu = 200;
constexpr int kConsoleOpen = 290;
constexpr int kShirtChosen = 580;
constexpr int kTrousersChanged = 620;
constexpr int kOnQ = 740;
constexpr int kOnW = 770;
constexpr int kOnA = 800;
constexpr int kClose = 850;

std::string runScript()
{
    std::vector<std::pair<int, int>> presses = {{50, kReturn}, {210, kConsole}};
    int frame = 225;
    for (char c : std::string("SHADERS"))
    {
        presses.emplace_back(frame, c);
        frame += 5;
    }
    presses.insert(presses.end(), {{260, kReturn},
                                   {270, 'A'},
                                   {275, 'B'},
                                   {280, 'C'},
                                   {300, kConsole},
                                   {330, kDown},
                                   {340, kDown},
                                   {350, kReturn},
                                   {430, kReturn},
                                   {530, kDown},
                                   {540, kDown},
                                   {590, kRight},
                                   {630, kUp},
                                   {640, kUp},
                                   {650, kReturn},
                                   {750, kRight},
                                   {780, kDown}});
    std::ostringstream script;
    for (const auto& [at, key] : presses)
        script << at << " keydown " << key << "\n" << at + 1 << " keyup " << key << "\n";
    script << kClose << " close\n";
    return script.str();
}

int channel(uint32_t c, int shift)
{
    return static_cast<int>((c >> shift) & 0xFF);
}
bool nearWhite(uint32_t c)
{
    return channel(c, 16) > 235 && channel(c, 8) > 235 && channel(c, 0) > 235;
}
// The menus' gold (0xFFC040): the logo's lettering, the highlights' frames.
bool gold(uint32_t c)
{
    return channel(c, 16) > 200 && channel(c, 8) > 140 && channel(c, 8) < 220 &&
           channel(c, 0) < 110;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) for which `test` holds.
int pixels(const CapturedFrame& frame, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1,
           const std::function<bool(uint32_t)>& test)
{
    int count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            count += test(frame.at(x, y));
    return count;
}

class ContentFrontEndLayers : public ::testing::Test
{
protected:
    struct Run
    {
        TempDirectory data, lock, captures, documents;
        std::string output;
        bool finished = false;
    };

    static void SetUpTestSuite()
    {
        if (s_run || !GeneratedContent::instance().succeeded())
            return;
        s_run = std::make_unique<Run>();
        Run& run = *s_run;
        fs::copy(GeneratedContent::instance().path(), run.data.path(), fs::copy_options::recursive);
        const std::string script = run.data.write("run.txt", runScript());
        std::string shots;
        for (int frame :
             {kMainMenu, kConsoleOpen, kShirtChosen, kTrousersChanged, kOnQ, kOnW, kOnA})
            shots += std::to_string(frame) + " ";
        GameProgram program(run.data.path(), run.lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT_FILE=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_CAPTURE_FRAMES=" + shots,
                             "ZEZOV_CAPTURE_DIR=" + run.captures.path(),
                             "ZEZOV_DOCUMENTS_DIR=" + run.documents.path(), "LC_ALL", "LC_MESSAGES",
                             "LANG=en_US.UTF-8"});
        if (!program.started())
            return;
        run.finished = program.wait() == 0;
        run.output = program.output();
    }
    static void TearDownTestSuite() { s_run.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(GeneratedContent::instance().succeeded());
        ASSERT_TRUE(s_run && s_run->finished) << (s_run ? s_run->output : "");
    }

    static CapturedFrame frame(int number)
    {
        CapturedFrame frame;
        EXPECT_TRUE(frame.read(s_run->captures.path() + "/frame" + std::to_string(number) + ".bmp"))
            << number;
        return frame;
    }

    static std::unique_ptr<Run> s_run;
};

std::unique_ptr<ContentFrontEndLayers::Run> ContentFrontEndLayers::s_run;

// The main menu's logo (a target, "ZEZOV" in gold, from x 60 to 330 and y 110 to 380) shows
// over the stage; the stage's lamp patch on the floor stays under the description box (y 368
// to 468), whose band below its texts (y 448 to 468) has no near-white pixel.
TEST_F(ContentFrontEndLayers, LongRunTheMainMenuShowsItsLogoAndKeepsTheStageUnderItsPanels)
{
    const CapturedFrame menu = frame(kMainMenu);
    ASSERT_FALSE(menu.pixels.empty());
    EXPECT_GT(pixels(menu, 60, 110, 330, 380, gold), 1500);
    EXPECT_EQ(pixels(menu, 40, 448, 612, 468, nearWhite), 0);
}

// Dropped down over the main menu, the console hides what lies under its panel (the menu's
// title, y 40 to 84) and shows its typed line ("> abc", x 8 to 48 on rows 216 to 232) in bright
// ink; its font sheet is a valid texture, and its user word "shaders" ran a command that exists.
TEST_F(ContentFrontEndLayers, LongRunTheConsoleDrawsOverTheScreensWithALegibleTypedLine)
{
    const CapturedFrame console = frame(kConsoleOpen);
    ASSERT_FALSE(console.pixels.empty());
    EXPECT_EQ(pixels(console, 40, 40, 420, 84, nearWhite), 0);
    const auto bright = [](uint32_t c)
    { return channel(c, 16) > 150 && channel(c, 8) > 150 && channel(c, 0) > 150; };
    EXPECT_GT(pixels(console, 8, 212, 64, 236, bright), 30);
    EXPECT_EQ(s_run->output.find("shaders/console/font.tga"), std::string::npos);
    EXPECT_EQ(linesWith(s_run->output, "BcConsole: running \"rcore show shaders \"").size(), 1u)
        << s_run->output;
}

// The editor's figure stands whole in the free space of its screen: changing its trousers
// (the "Shirt" option) changes pixels left of the option panel (x below 360) only above the
// description box (y below 368) and below the title (y 84 on).
TEST_F(ContentFrontEndLayers, LongRunTheEditorShowsItsFigureWholeAboveItsPanels)
{
    const CapturedFrame before = frame(kShirtChosen);
    const CapturedFrame after = frame(kTrousersChanged);
    ASSERT_FALSE(before.pixels.empty());
    ASSERT_FALSE(after.pixels.empty());
    int changed = 0, outside = 0;
    for (uint32_t y = 0; y < 480; ++y)
        for (uint32_t x = 0; x < 360; ++x)
            if (before.at(x, y) != after.at(x, y))
            {
                ++changed;
                outside += y < 84 || y >= 368;
            }
    EXPECT_GT(changed, 1000);
    EXPECT_EQ(outside, 0);
}

// The name entry's highlight (a gold frame round a key) stands on the key the cursor is on,
// "Q", then "W", then "A", and on no other of them.
TEST_F(ContentFrontEndLayers, LongRunTheNameEntryHighlightFollowsTheCursor)
{
    // Each key's highlight box: the first key's (96 to 130, 154 to 188) moved by the key's
    // place on the keyboard (320 and 240 pixels a unit).
    const struct
    {
        const char* key;
        uint32_t x, y;
    } keys[] = {{"Q", 122, 192}, {"W", 162, 192}, {"A", 141, 233}};
    const int shots[3] = {kOnQ, kOnW, kOnA};
    for (int shot = 0; shot < 3; ++shot)
    {
        SCOPED_TRACE(keys[shot].key);
        const CapturedFrame shown = frame(shots[shot]);
        ASSERT_FALSE(shown.pixels.empty());
        for (int k = 0; k < 3; ++k)
        {
            const int lit =
                pixels(shown, keys[k].x, keys[k].y, keys[k].x + 34, keys[k].y + 34, gold);
            if (k == shot)
            {
                EXPECT_GT(lit, 100) << keys[k].key;
            }
            else
            {
                EXPECT_EQ(lit, 0) << keys[k].key;
            }
        }
    }
}

} // namespace
