#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/MixCapture.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Frames of the run (found on the virtual clock): the language menu has opened by
// kLanguageOpen; "menuup" twice, one slide (500 ms, 30 frames) apart, then select; the main
// menu is open by kMainOpen; cancel opens the quit question, right moves to its right-hand
// answer and select quits.
constexpr int kLanguageOpen = 40;
constexpr int kFirstUp = 45;
constexpr int kSliding = kFirstUp + 8;
constexpr int kSecondUp = 85;
constexpr int kSelectLanguage = 130;
constexpr int kMainOpen = 230;
constexpr int kCancel = 280;
constexpr int kRightKey = 330;
constexpr int kSelectQuit = 360;
constexpr int kLastFrame = 760; // the run quits well before
// Frames kept while the main menu opens.
constexpr int kOpeningStep = 6;

// Colours of the sample flags: German red and gold, Italian green and red, French blue.
constexpr uint32_t kGermanRed = 0xDD0000;
constexpr uint32_t kGermanGold = 0xFFCE00;
constexpr uint32_t kItalianGreen = 0x009246;
constexpr uint32_t kFrenchBlue = 0x0055A4;

struct Rect
{
    uint32_t x0, y0, x1, y1;
};
// Where the language menu confines its flag: 70 to 250 across and, 138 to 318 up from the
// bottom of the screen, rows 162 to 342; the flag at rest fills it.
constexpr Rect kFlag = {70, 162, 250, 342};

std::string keyPress(int frame, int key)
{
    return std::to_string(frame) + " keydown " + std::to_string(key) + "; " +
           std::to_string(frame + 1) + " keyup " + std::to_string(key) + "; ";
}

// The white (glyph) pixels of a frame in a rectangle.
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

// Where the main menu prints its title and its six option labels.
constexpr Rect kTitleRow = {45, 45, 420, 75};
Rect optionRow(uint32_t row)
{
    return {370, 88 + 50 * row, 620, 114 + 50 * row};
}

int countOutside(const CapturedFrame& frame, uint32_t colour, const Rect& r)
{
    return frame.count(colour, 0, 0, frame.width, frame.height) -
           frame.count(colour, r.x0, r.y0, r.x1, r.y1);
}

int countIn(const CapturedFrame& frame, uint32_t colour, const Rect& r)
{
    return frame.count(colour, r.x0, r.y0, r.x1, r.y1);
}

class FrontEndRun
{
public:
    FrontEndRun()
    {
        fs::copy(GeneratedContent::instance().path(), m_data.path(), fs::copy_options::recursive);
    }

    // Runs the game in German on the virtual clock with `script`; frames `captures` are
    // written, and what the mixer mixed goes to mix().
    int run(const std::string& script, const std::vector<int>& captures)
    {
        std::string frames;
        for (int frame : captures)
            frames += std::to_string(frame) + " ";
        GameProgram program(m_data.path(), m_lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_CAPTURE_FRAMES=" + frames,
                             "ZEZOV_CAPTURE_DIR=" + m_captures.path(),
                             "ZEZOV_DOCUMENTS_DIR=" + m_documents.path(), "LC_ALL", "LC_MESSAGES",
                             "LANG=de_CH.UTF-8", "ZEZOV_AUDIO=capture",
                             "ZEZOV_AUDIO_CAPTURE_FILE=" + m_captures.path() + "/mix.wav"});
        if (!program.started())
            return -1;
        const int code = program.wait();
        m_output = program.output();
        return code;
    }

    CapturedFrame frame(int number) const
    {
        CapturedFrame frame;
        EXPECT_TRUE(frame.read(m_captures.path() + "/frame" + std::to_string(number) + ".bmp"))
            << number;
        return frame;
    }
    const std::string& output() const { return m_output; }
    Pcm mix() const { return readPcm16(m_captures.path() + "/mix.wav"); }

private:
    TempDirectory m_data;
    TempDirectory m_lock;
    TempDirectory m_captures;
    TempDirectory m_documents;
    std::string m_output;
};

// The first front end of a run on the sample content: the language menu, the main menu and
// the confirmed quit, on the virtual clock. Hundreds of frames of the software renderer: it
// carries "LongRun" in its name and runs in the optimised build.
TEST(ContentFrontEnd, LongRunChoosesALanguageOpensTheMainMenuAndQuits)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const std::string languageKeys =
        keyPress(kFirstUp, kUp) + keyPress(kSecondUp, kUp) + keyPress(kSelectLanguage, kReturn);
    const std::string quitKeys =
        keyPress(kCancel, kEscape) + keyPress(kRightKey, kRight) + keyPress(kSelectQuit, kReturn);

    FrontEndRun quitting;
    ASSERT_EQ(quitting.run(languageKeys + quitKeys + std::to_string(kLastFrame) + " close", {}), 0)
        << quitting.output();
    const std::string& out = quitting.output();

    // German first; French is two steps up; its tables are read once it is chosen, and the
    // main menu follows with an empty history. The game then quits by itself.
    EXPECT_TRUE(inOrder(out, {"String table \"Strings/Menu_eng.str\"", "NEXT CurrentPrevMenu_: 1",
                              "String table \"Strings/Menu_fre.str\"",
                              "String table \"Strings/Players_fre.str\"",
                              "NEXT CurrentPrevMenu_: 2", "OsCore: the main loop ended after"}));
    EXPECT_EQ(out.find("_ger.str"), std::string::npos);
    EXPECT_EQ(out.find("_itl.str"), std::string::npos);
    EXPECT_EQ(out.find("FrontEndState:"), std::string::npos) << out;
    const size_t ended = out.find("the main loop ended after ");
    ASSERT_NE(ended, std::string::npos);
    EXPECT_LT(std::stoi(out.substr(ended + 26)), kLastFrame);

    // Each key's sound reaches the mix, starting within a few frames of its key: found by
    // its shape over the front-end music, and told apart from the other menu sounds.
    const Pcm mix = quitting.mix();
    ASSERT_GT(mix.rate, 0u);
    const size_t perFrame = mix.rate / 60;
    ASSERT_GT(mix.samples.size(), static_cast<size_t>(kCancel + 20) * perFrame);
    const char* const names[] = {"menu_toggle", "menu_select", "menu_cancel"};
    std::vector<std::vector<float>> sounds;
    for (const char* name : names)
    {
        sounds.push_back(resampled(
            readPcm16(GeneratedContent::instance().path() + "/Resources/Sounds/Other/" + name + ".wav"),
            mix.rate));
        ASSERT_FALSE(sounds.back().empty()) << name;
    }
    // The yes/no box has no sounds: right and select in it are heard from no menu.
    const struct
    {
        int frame;
        size_t sound; // index in names
    } keys[] = {{kFirstUp, 0}, {kSecondUp, 0}, {kSelectLanguage, 1}, {kCancel, 2}};
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.frame);
        const size_t at = static_cast<size_t>(key.frame) * perFrame;
        Match matches[3];
        for (size_t k = 0; k < 3; ++k)
            matches[k] = bestMatch(mix.samples, sounds[k], at - 2 * perFrame, at + 6 * perFrame);
        const Match& heard = matches[key.sound];
        EXPECT_GT(heard.score, 0.8) << names[key.sound];
        EXPECT_GE(heard.offset + perFrame, at) << "before its key";
        EXPECT_LE(heard.offset, at + 3 * perFrame) << "late";
        for (size_t k = 0; k < 3; ++k)
            if (k != key.sound)
            {
                EXPECT_LT(matches[k].score, 0.5) << names[k];
            }
        // It starts with its key: nothing like it in the frames before.
        EXPECT_LT(bestMatch(mix.samples, sounds[key.sound], at - 20 * perFrame, at - 4 * perFrame)
                      .score,
                  0.5);
    }
}

// What the menus show over the front-end stage: the flag inside its rectangle and the main
// menu's panels.
TEST(ContentFrontEnd, LongRunShowsTheFlagInItsRectangleAndTheMenuPanels)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const std::string languageKeys =
        keyPress(kFirstUp, kUp) + keyPress(kSecondUp, kUp) + keyPress(kSelectLanguage, kReturn);
    FrontEndRun quitting;
    std::vector<int> shots = {kLanguageOpen, kSliding, kMainOpen};
    for (int frame = kSelectLanguage + 2; frame < kMainOpen; frame += kOpeningStep)
        shots.push_back(frame);
    ASSERT_EQ(quitting.run(languageKeys + std::to_string(kMainOpen + 1) + " close", shots), 0)
        << quitting.output();

    // At rest on German, the flag fills its rectangle and nothing else.
    const CapturedFrame rest = quitting.frame(kLanguageOpen);
    EXPECT_GT(countIn(rest, kGermanRed, kFlag), 500);
    EXPECT_EQ(countOutside(rest, kGermanRed, kFlag), 0);
    // While sliding, German leaves and Italian comes in, both cut at the rectangle.
    const CapturedFrame sliding = quitting.frame(kSliding);
    EXPECT_GT(countIn(sliding, kGermanRed, kFlag) + countIn(sliding, kGermanGold, kFlag), 0);
    EXPECT_GT(countIn(sliding, kItalianGreen, kFlag), 0);
    for (uint32_t colour : {kGermanRed, kGermanGold, kItalianGreen, kFrenchBlue})
        EXPECT_EQ(countOutside(sliding, colour, kFlag), 0) << std::hex << colour;

    // The main menu: the "MenuBG" borders and the "Menu_6" panel where the sample movies
    // put them, over the empty backdrop.
    const CapturedFrame open = quitting.frame(kMainOpen);
    const uint32_t backdrop = open.at(340, 300);
    for (const auto& [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{
             {5, 15}, {320, 465}, {5, 240}, {634, 240}, {620, 380}})
        EXPECT_NE(open.at(x, y), backdrop) << x << "," << y;

    // Text over the panels: the title row and the six option rows hold white glyph pixels,
    // the gaps between the option rows none.
    EXPECT_GT(whiteIn(open, kTitleRow), 100) << "title row";
    for (uint32_t row = 0; row < 6; ++row)
    {
        EXPECT_GT(whiteIn(open, optionRow(row)), 100) << "option row " << row;
        if (row < 5)
        {
            EXPECT_EQ(whiteIn(open, {370, 116 + 50 * row, 620, 136 + 50 * row}), 0)
                << "below row " << row;
        }
    }

    // While the panel opens it is drawn without text; from the frame it takes input on, the
    // title and every option row are printed at once, and stay.
    const std::string& out = quitting.output();
    EXPECT_TRUE(inOrder(out, {"GsFlashMenu \"language_select\": input state 1",
                              "GsFlashMenu \"language_select\": input state 3",
                              "GsFlashMenu \"Menu_6\": input state 0",
                              "GsFlashMenu \"Menu_6\": input state 1"}))
        << out;
    int openingWithPanel = 0, withText = 0;
    for (int frame = kSelectLanguage + 2; frame < kMainOpen; frame += kOpeningStep)
    {
        SCOPED_TRACE(frame);
        const CapturedFrame shot = quitting.frame(frame);
        int rowsWithText = whiteIn(shot, kTitleRow) > 100;
        for (uint32_t row = 0; row < 6; ++row)
            rowsWithText += whiteIn(shot, optionRow(row)) > 100;
        if (withText > 0 || rowsWithText > 0)
        {
            // Once printed, all seven rows, in every later frame.
            EXPECT_EQ(rowsWithText, 7);
            ++withText;
            continue;
        }
        EXPECT_EQ(whiteIn(shot, kTitleRow), 0);
        for (uint32_t row = 0; row < 6; ++row)
            EXPECT_EQ(whiteIn(shot, optionRow(row)), 0) << "option row " << row;
        openingWithPanel += shot.at(620, 380) != shot.at(340, 300);
    }
    EXPECT_GT(openingWithPanel, 0) << "no frame showed the panel opening";
    EXPECT_GT(withText, 0) << "the panel never took input before frame " << kMainOpen;
}

// The start of a run: the language menu takes input by frame 30 on the virtual clock, its
// flag at rest filling the rectangle the menu confines it to.
TEST(ContentFrontEnd, TheLanguageMenuTakesInputByFrame30WithItsFlagInPlace)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    constexpr int kBy = 30;
    FrontEndRun starting;
    ASSERT_EQ(starting.run(std::to_string(kBy + 1) + " close", {kBy}), 0) << starting.output();
    EXPECT_TRUE(inOrder(starting.output(), {"GsFlashMenu \"language_select\": input state 1",
                                            "OsCore: the main loop ended after"}))
        << starting.output();

    // The German flag at rest: its red stripe centred in the rectangle, its gold stripe
    // below it down to the rectangle's bottom row, nothing of it outside.
    const CapturedFrame shot = starting.frame(kBy);
    const auto gold = [](uint32_t c)
    { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 150 && (c & 0xFF) < 60; };
    double redX = 0, redY = 0, goldY = 0;
    int reds = 0, golds = 0;
    for (uint32_t y = kFlag.y0; y < kFlag.y1; ++y)
        for (uint32_t x = kFlag.x0; x < kFlag.x1; ++x)
        {
            if (shot.at(x, y) == kGermanRed)
            {
                redX += x;
                redY += y;
                ++reds;
            }
            // Inside the flag's frame: the panel's border is of a gold of its own.
            if (x >= kFlag.x0 + 8 && x < kFlag.x1 - 8 && gold(shot.at(x, y)))
            {
                goldY += y;
                ++golds;
            }
        }
    ASSERT_GT(reds, 500);
    ASSERT_GT(golds, 500);
    EXPECT_NEAR(redX / reds, (kFlag.x0 + kFlag.x1) / 2.0, 6.0);
    EXPECT_GT(redY / reds, kFlag.y0 + (kFlag.y1 - kFlag.y0) / 3.0);
    EXPECT_GT(goldY / golds, redY / reds + 20.0);
    // Whole: the gold stripe fills the rows just above the frame's border at the rectangle's
    // bottom (the border covers the flag's last three rows).
    const Rect lastRows = {kFlag.x0 + 8, kFlag.y1 - 12, kFlag.x1 - 8, kFlag.y1 - 5};
    int lastGolds = 0;
    for (uint32_t y = lastRows.y0; y < lastRows.y1; ++y)
        for (uint32_t x = lastRows.x0; x < lastRows.x1; ++x)
            lastGolds += gold(shot.at(x, y));
    const auto lastRowsArea = (lastRows.x1 - lastRows.x0) * (lastRows.y1 - lastRows.y0);
    EXPECT_EQ(lastGolds, static_cast<int>(lastRowsArea));
    EXPECT_EQ(countOutside(shot, kGermanRed, kFlag) + countOutside(shot, kGermanGold, kFlag), 0);
}

} // namespace
