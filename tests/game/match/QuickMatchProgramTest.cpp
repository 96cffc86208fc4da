#include "tests/support/GameProgram.h"
#include "tests/support/MouseStrokes.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

const char* const kVenue = "Environment1v2";
// Frames of the headless window at 60 a second on the virtual clock.
constexpr int kFramesPerStroke = 120;
constexpr int kFrameLimit = 60000;

// Distinct colours of a captured frame inside [left, right) x [top, bottom), counted up to 65.
size_t distinctColours(const CapturedFrame& frame, int left, int top, int right, int bottom)
{
    std::vector<uint32_t> seen;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const uint32_t c = frame.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            if (std::find(seen.begin(), seen.end(), c) == seen.end())
                seen.push_back(c);
            if (seen.size() > 64)
                return seen.size();
        }
    return seen.size();
}

// The sample content in a folder of its own and the window script of a player: a mouse stroke every
// two seconds (button down, three pushes, a pause that lets the dart go, button up), which also
// presses "Action" (bound to the left button).
class QuickMatchProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameProgram content(contentProgramPath(), {m_folder.path()}, m_folder.path(),
                            m_lock.path(), {});
        ASSERT_TRUE(content.started());
        ASSERT_EQ(content.wait(), 0) << content.output();
        const std::string venue = m_folder.path() + "/level/" + kVenue;
        ASSERT_TRUE(std::filesystem::exists(venue + "/" + kVenue + ".level"));
        // The tests read the engine's whole log, which the generated Game.ini mutes; the window
        // is drawn at 320 by 240 (the match plays the same at any size, and drawing took most of
        // the test's time).
        std::ofstream(m_folder.path() + "/Game.ini", std::ios::app)
            << "\nBcSuppressPrintf 0\nWidth 320\nHeight 240\n";
        m_script = m_folder.write("strokes.txt", mouseStrokes(60, kFramesPerStroke, kFrameLimit));
    }

    std::vector<std::string> environment(const std::string& extra) const
    {
        std::vector<std::string> env = {"ZEZOV_VIRTUAL_CLOCK=1", "ZEZOV_QUICK_MATCH=301,1,1,0,6",
                                        "ZEZOV_WINDOW_SCRIPT_FILE=" + m_script,
                                        "ZEZOV_CAPTURE_DIR=" + m_captures.path()};
        if (!extra.empty())
            env.push_back(extra);
        return env;
    }

    TempDirectory m_folder;
    TempDirectory m_lock;
    TempDirectory m_captures;
    std::string m_script;
};

// Tens of thousands of frames: labelled "long" by its name, run in the optimised build.
TEST_F(QuickMatchProgramTest, LongRunPlaysAWholeMatchAndRepeatsIt)
{
    std::string outputs[2];
    int lastFrame = 0;
    for (int run = 0; run < 2; ++run)
    {
        // The second run also keeps the last frame it presented.
        GameProgram program(
            m_folder.path(), m_lock.path(),
            environment(run == 1 ? "ZEZOV_CAPTURE_FRAMES=" + std::to_string(lastFrame) : ""));
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.wait(), 0) << program.output();
        outputs[run] = program.output();
        const size_t at = outputs[run].find("the main loop ended after ");
        ASSERT_NE(at, std::string::npos) << outputs[run];
        // The loop counts the frame that ended it, which presented nothing.
        lastFrame = std::stoi(outputs[run].substr(at + 26)) - 1;
        EXPECT_LT(lastFrame, kFrameLimit);
    }
    const std::vector<std::string> darts = linesWith(outputs[0], "Dart: player ");
    const std::vector<std::string> results = linesWith(outputs[0], "Result: ");
    ASSERT_FALSE(darts.empty()) << outputs[0];
    ASSERT_EQ(results.size(), 1u) << outputs[0];
    // The result screen finished the match, and with it the program.
    EXPECT_NE(outputs[0].find("QuickMatchState: the match ended: won by player"),
              std::string::npos);
    // The winner's last dart finished on a double or the bull, at 0.
    const std::string& last = darts.back();
    EXPECT_NE(last.find(", remaining 0"), std::string::npos) << last;
    EXPECT_TRUE(last.find(": D") != std::string::npos || last.find(": BULL") != std::string::npos)
        << last;
    EXPECT_NE(results[0].find(last.substr(last.find("player "), 8)), std::string::npos)
        << results[0] << " / " << last;
    // Both sides threw.
    EXPECT_FALSE(linesWith(outputs[0], "Dart: player 1").empty());
    EXPECT_FALSE(linesWith(outputs[0], "Dart: player 2").empty());
    EXPECT_EQ(linesWith(outputs[0], "Dart: "), linesWith(outputs[1], "Dart: "));
    EXPECT_EQ(linesWith(outputs[0], "Result: "), linesWith(outputs[1], "Result: "));
    EXPECT_EQ(linesWith(outputs[0], "outputDebugString"),
              linesWith(outputs[1], "outputDebugString"));

    // The statistics table is printed in the last frame: its value columns hold text.
    CapturedFrame picture;
    ASSERT_TRUE(picture.read(m_captures.path() + "/frame" + std::to_string(lastFrame) + ".bmp"));
    const int sx = static_cast<int>(picture.width), sy = static_cast<int>(picture.height);
    const auto box = [&](float x, float y, float w, float h)
    {
        return distinctColours(picture, static_cast<int>(x * sx / 640.0f), static_cast<int>(y * sy / 480.0f),
                               static_cast<int>((x + w) * sx / 640.0f),
                               static_cast<int>((y + h) * sy / 480.0f));
    };
    for (int row = 0; row < 7; ++row)
    {
        SCOPED_TRACE(row);
        const float y = 97.0f + 42.0f * static_cast<float>(row);
        EXPECT_GT(box(130.0f, y, 110.0f, 35.0f), 1u) << "player 1's value";
        EXPECT_GT(box(395.0f, y, 120.0f, 35.0f), 1u) << "player 2's value";
    }
}

TEST_F(QuickMatchProgramTest, LongRunCutInTheFirstHumanVisitShowsTheSplitViewWithTheHud)
{
    // The first stroke skips the walk-ons; the second throws the human's first dart, which
    // has landed before the third stroke.
    constexpr int kCut = 298;
    // The script's close ends the run there.
    std::ofstream(m_script, std::ios::app) << kCut + 1 << " close\n";
    GameProgram program(m_folder.path(), m_lock.path(),
                         environment("ZEZOV_CAPTURE_FRAMES=" + std::to_string(kCut)));
    ASSERT_TRUE(program.started());
    ASSERT_EQ(program.wait(), 0) << program.output();
    EXPECT_FALSE(linesWith(program.output(), "Dart: player 1").empty()) << program.output();
    EXPECT_TRUE(linesWith(program.output(), "Dart: player 2").empty()) << program.output();
    EXPECT_TRUE(linesWith(program.output(), "Result: ").empty());

    CapturedFrame picture;
    ASSERT_TRUE(picture.read(m_captures.path() + "/frame" + std::to_string(kCut) + ".bmp"));
    const int half = static_cast<int>(picture.width) / 2;
    // Both halves of the aiming view hold a picture of their own (the board on the left,
    // the player on the right, above the HUD's score panel).
    const int sx = static_cast<int>(picture.width), sy = static_cast<int>(picture.height);
    EXPECT_GT(distinctColours(picture, 0, 0, half, sy), 16u) << "the board's half";
    EXPECT_GT(distinctColours(picture, half, 0, sx, sy * 370 / 480), 16u) << "the player's half";
    // The score panel's rows.
    EXPECT_GT(distinctColours(picture, sx * 330 / 640, sy * 400 / 480, sx * 600 / 640, sy * 455 / 480), 4u);
}

} // namespace
