#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/MixCapture.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The run on the virtual clock at 60 frames a second (frames found by running it): the
// menus as in the menu-to-match walk, then the match.
constexpr int kVenueDown = 1180;      // venue select: down to the second venue
constexpr int kVenueSelect = 1240;
constexpr int kFirstSkip = 1400;      // "Action" skips the walk-ons
constexpr int kBeforePause = 1890;    // the human aims: the split view with the HUD
constexpr int kPauseFrame = 1900;
constexpr int kPauseOpen = 1960;      // the pause menu and its statistics stand
constexpr int kToSoundOptions = 2000; // down to "Sound Options" (a toggle at the first sfx level)
constexpr int kOpenSoundOptions = 2040;
constexpr int kSfxSlider = 2160;      // four downs to the sfx slider
constexpr int kSfxLeft = 2260;        // three lefts: 0.7 to 0.4
constexpr int kConfirmSound = 2400;   // select, right, select
constexpr int kBackInPause = 2640;    // down, up, down, up: toggles at the new level
constexpr int kResume = 2880;         // select on "Resume"
constexpr int kResumed = 3060;
constexpr int kSecondPause = 3120;
constexpr int kQuit = 3220;           // down, down, select, right, select
constexpr int kResultShown = 4000;
constexpr int kLeaveResult = 4020;    // "Action" on the result screen
constexpr int kFrameLimit = 4500;

constexpr double kFirstSfx = 0.7; // the top state's default
constexpr double kChosenSfx = 0.4;

void press(std::ostringstream& script, int frame, int key)
{
    script << frame << " keydown " << key << "\n" << frame + 1 << " keyup " << key << "\n";
}

std::string runScript()
{
    std::ostringstream script;
    press(script, 60, kReturn);  // English
    press(script, 200, kReturn); // quick game
    press(script, 320, kReturn); // one player
    // Start score 501 to 701; double in on; sets 4 to 1; legs 4 to 2.
    int frame = 440;
    press(script, frame, kRight);
    press(script, frame += 20, kDown);
    press(script, frame += 20, kRight);
    press(script, frame += 20, kDown);
    for (int i = 0; i < 3; ++i)
        press(script, frame += 20, kLeft);
    press(script, frame += 20, kDown);
    for (int i = 0; i < 2; ++i)
        press(script, frame += 20, kLeft);
    press(script, 640, kReturn); // the yes/no box: right, select
    press(script, 720, kRight);
    press(script, 740, kReturn);
    press(script, 860, kReturn);  // player 1
    press(script, 1000, kReturn); // player 2, the computer
    press(script, kVenueDown, kDown);
    press(script, kVenueSelect, kReturn);
    for (frame = kFirstSkip; frame < kFirstSkip + 300; frame += 60)
        press(script, frame, kSpace);

    press(script, kPauseFrame, kPause);
    press(script, kToSoundOptions, kDown);
    press(script, kOpenSoundOptions, kReturn);
    for (int i = 0; i < 4; ++i)
        press(script, kSfxSlider + 20 * i, kDown);
    for (int i = 0; i < 3; ++i)
        press(script, kSfxLeft + 20 * i, kLeft);
    press(script, kConfirmSound, kReturn);
    press(script, kConfirmSound + 60, kRight);
    press(script, kConfirmSound + 80, kReturn);
    for (int i = 0; i < 4; ++i)
        press(script, kBackInPause + 60 * i, i % 2 == 0 ? kDown : kUp);
    press(script, kResume, kReturn);

    press(script, kSecondPause, kPause);
    press(script, kQuit, kDown);
    press(script, kQuit + 20, kDown);
    press(script, kQuit + 60, kReturn);
    press(script, kQuit + 120, kRight);
    press(script, kQuit + 140, kReturn);
    press(script, kLeaveResult, kSpace);
    script << kFrameLimit << " close\n";
    return script.str();
}

// The number after `key` in `line` (0 when missing).
double numberAfter(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key);
    return at == std::string::npos ? 0.0 : std::stod(line.substr(at + key.size()));
}

struct Rect
{
    uint32_t x0, y0, x1, y1;
};

int whiteIn(const CapturedFrame& frame, const Rect& r)
{
    int count = 0;
    for (uint32_t y = r.y0; y < r.y1; ++y)
        for (uint32_t x = r.x0; x < r.x1; ++x)
        {
            const uint32_t c = frame.at(x, y);
            count += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
        }
    return count;
}

// The share of pixels two frames of one size have alike.
double alike(const CapturedFrame& a, const CapturedFrame& b)
{
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty())
        return 0.0;
    size_t same = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        same += a.pixels[i] == b.pixels[i];
    return static_cast<double>(same) / static_cast<double>(a.pixels.size());
}

// One run of the game for every test here: thousands of frames of the software renderer.
class QuickGameRun : public ::testing::Test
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
        for (int frame : {kBeforePause, kPauseOpen, kResumed, kResultShown})
            shots += std::to_string(frame) + " ";
        GameProgram program(run.data.path(), run.lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT_FILE=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_CAPTURE_FRAMES=" + shots,
                             "ZEZOV_CAPTURE_DIR=" + run.captures.path(),
                             "ZEZOV_DOCUMENTS_DIR=" + run.documents.path(), "LC_ALL",
                             "LC_MESSAGES", "LANG=en_US.UTF-8", "ZEZOV_AUDIO=capture",
                             "ZEZOV_AUDIO_CAPTURE_FILE=" + run.captures.path() + "/mix.wav"});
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

    static const std::string& out() { return s_run->output; }
    static CapturedFrame frame(int number)
    {
        CapturedFrame frame;
        EXPECT_TRUE(frame.read(s_run->captures.path() + "/frame" + std::to_string(number) + ".bmp"))
            << number;
        return frame;
    }
    static Pcm mix() { return readPcm16(s_run->captures.path() + "/mix.wav"); }

    static std::unique_ptr<Run> s_run;
};

std::unique_ptr<QuickGameRun::Run> QuickGameRun::s_run;

// The menus set up 701, double in, one set of two legs on the second venue; the pause stops
// game time, shows both sides' statistics and its menu, goes to the sound options and back,
// and resumes the match as it was; a second pause quits, the round is lost, the result
// screen follows and the front end comes back on the main menu.
TEST_F(QuickGameRun, LongRunPausesResumesAndQuitsAQuickGame)
{
    const std::vector<std::string> venue = linesWith(out(), "QuickGameState: loading the venue");
    ASSERT_EQ(venue.size(), 1u) << out();
    EXPECT_NE(venue[0].find("\"Environment2\" for 701, double in 1, 1 set(s) of 2 leg(s)"),
              std::string::npos)
        << venue[0];
    EXPECT_TRUE(inOrder(out(), {"VenueSelectMenuState: venue 1, \"Environment2\"",
                                "QuickGameState: loading the venue \"Environment2\""}));

    // Two pauses, each on its frame, with game time standing still through each.
    const std::vector<std::string> paused = linesWith(out(), "GamePauseState: paused on frame ");
    const std::vector<std::string> resumed = linesWith(out(), "GamePauseState: resumed on frame ");
    ASSERT_EQ(paused.size(), 2u) << out();
    ASSERT_EQ(resumed.size(), 2u) << out();
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NE(paused[i].find("time scale 0.0"), std::string::npos) << paused[i];
        EXPECT_NE(resumed[i].find("time scale 1.0"), std::string::npos) << resumed[i];
        EXPECT_EQ(numberAfter(paused[i], "game time "), numberAfter(resumed[i], "game time "));
        EXPECT_GT(numberAfter(resumed[i], "on frame ") - numberAfter(paused[i], "on frame "), 200);
    }
    EXPECT_NEAR(numberAfter(paused[0], "on frame "), kPauseFrame, 3);
    // Between the pauses the match ran on: game time moved as far as the frames.
    const double between =
        (numberAfter(paused[1], "on frame ") - numberAfter(resumed[0], "on frame ")) / 60.0;
    EXPECT_NEAR(numberAfter(paused[1], "game time ") - numberAfter(resumed[0], "game time "),
                between, 0.1);

    // The pause menu, the sound options and back, the resume; then the quit, lost, the
    // result screen's end and the main menu.
    EXPECT_TRUE(inOrder(out(), {"GamePauseState: paused on frame ", "\"Menu_3\": input state 1",
                                "\"Menu_3\": input state 3",
                                "\"SOUND_OPTS_main\": input state 1",
                                "SoundOptionsMenuState: volumes kept:",
                                "\"SOUND_OPTS_main\": input state 3", "\"Menu_3\": input state 1",
                                "\"Menu_3\": input state 3", "GamePauseState: resumed on frame ",
                                "GamePauseState: paused on frame ", "\"Menu_3\": input state 3",
                                "Result: player 1 forfeits the match",
                                "GamePauseState: resumed on frame ",
                                "QuickGameState: the match ended, round result 2",
                                "\"Menu_6\": input state 1"}));
    // The sound options changed the sfx level only.
    const std::vector<std::string> kept = linesWith(out(), "volumes kept:");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].find("music 0.5 commentator 0.6 announcer 0.5 crowd 0.5 sfx 0.4"),
              std::string::npos)
        << kept[0];
    // No dart flew while paused or after the quit: the human never threw.
    EXPECT_TRUE(linesWith(out(), "Dart: player 1").empty());
    for (const char* kind : {"missing file: ", "missing movie label: ", "vertex buffer full"})
        EXPECT_TRUE(linesWith(out(), kind).empty()) << linesWith(out(), kind).front();

    // The pause: the statistics blocks of both sides from y 104 and 236 (the name at x 48,
    // three rows of two columns below it), the title and the three menu labels.
    const CapturedFrame pause = frame(kPauseOpen);
    ASSERT_FALSE(pause.pixels.empty());
    for (uint32_t block : {104u, 236u})
    {
        SCOPED_TRACE(block);
        EXPECT_GT(whiteIn(pause, {48, block, 300, block + 20}), 100) << "name";
        for (uint32_t row : {30u, 54u, 78u})
        {
            EXPECT_GT(whiteIn(pause, {96, block + row, 290, block + row + 18}), 60) << row;
            EXPECT_GT(whiteIn(pause, {308, block + row, 370, block + row + 18}), 20) << row;
        }
        // Nothing between the rows.
        EXPECT_EQ(whiteIn(pause, {48, block + 20, 370, block + 28}), 0);
    }
    EXPECT_EQ(whiteIn(pause, {48, 208, 370, 232}), 0) << "between the blocks";
    for (const Rect& label : {Rect{400, 150, 600, 180}, Rect{420, 210, 600, 240},
                              Rect{410, 270, 600, 300}, Rect{45, 45, 400, 75}})
        EXPECT_GT(whiteIn(pause, label), 60) << label.x0 << "," << label.y0;

    // Resumed, the view and the HUD are back as they were before the pause (the human still
    // aims where it aimed); the pause looked nothing like it.
    const CapturedFrame before = frame(kBeforePause);
    EXPECT_GT(alike(before, frame(kResumed)), 0.9);
    EXPECT_LT(alike(before, pause), 0.5);

    // The result screen: both names, and rows of values on both sides.
    const CapturedFrame result = frame(kResultShown);
    ASSERT_FALSE(result.pixels.empty());
    EXPECT_GT(whiteIn(result, {130, 50, 240, 90}), 50);
    EXPECT_GT(whiteIn(result, {370, 50, 500, 90}), 50);
    for (uint32_t row = 0; row < 7; ++row)
    {
        EXPECT_GT(whiteIn(result, {130, 97 + 42 * row, 240, 132 + 42 * row}), 10) << row;
        EXPECT_GT(whiteIn(result, {395, 97 + 42 * row, 515, 132 + 42 * row}), 10) << row;
    }
}

// The menu's toggle sound, heard in the pause menu before and after the sfx level was
// lowered there, is mixed at the gain of the confirmed level.
TEST_F(QuickGameRun, LongRunTheConfirmedSfxLevelIsTheGainOfItsSoundsInTheMix)
{
    const Pcm mixed = mix();
    ASSERT_GT(mixed.rate, 0u);
    const std::vector<float> toggle = resampled(
        readPcm16(GeneratedContent::instance().path() + "/Resources/Sounds/Other/menu_toggle.wav"),
        mixed.rate);
    ASSERT_FALSE(toggle.empty());
    const size_t perFrame = mixed.rate / 60;
    ASSERT_GT(mixed.samples.size(), static_cast<size_t>(kResume) * perFrame);

    // The mean gain of the toggles of these key frames, each found within a few frames.
    const auto gainAt = [&](const std::vector<int>& keys)
    {
        double sum = 0.0;
        for (int key : keys)
        {
            const size_t at = static_cast<size_t>(key) * perFrame;
            const Match heard = bestMatch(mixed.samples, toggle, at - 2 * perFrame, at + 6 * perFrame);
            EXPECT_GT(heard.score, 0.4) << key;
            EXPECT_LE(heard.offset, at + 3 * perFrame) << key;
            sum += heard.gain;
        }
        return sum / static_cast<double>(keys.size());
    };
    const double first = gainAt({kToSoundOptions, kSfxSlider, kSfxSlider + 20, kSfxSlider + 40});
    const double chosen = gainAt({kBackInPause, kBackInPause + 60, kBackInPause + 120,
                                  kBackInPause + 180});
    ASSERT_GT(first, 0.0);
    // The device turns a volume into hundredths of a decibel at 25 dB a decade: the
    // amplitude follows the volume's 1.25th power.
    const double expected = std::pow(kChosenSfx / kFirstSfx, 1.25);
    EXPECT_NEAR(chosen / first, expected, 0.1 * expected) << first << " then " << chosen;
}

} // namespace
