#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Virtual keys the sample "Game.ini" binds to the menu actions.
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kReturn = 13;
constexpr int kEscape = 27;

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

// Colours of the sample flags: German red and gold, Italian green and red, French blue.
constexpr uint32_t kGermanRed = 0xDD0000;
constexpr uint32_t kGermanGold = 0xFFCE00;
constexpr uint32_t kItalianGreen = 0x009246;
constexpr uint32_t kFrenchBlue = 0x0055A4;

struct Rect
{
    uint32_t x0, y0, x1, y1;
};
// Where the language menu confines its flag.
constexpr Rect kFlag = {70, 138, 250, 318};

std::string keyPress(int frame, int key)
{
    return std::to_string(frame) + " keydown " + std::to_string(key) + "; " +
           std::to_string(frame + 1) + " keyup " + std::to_string(key) + "; ";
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
    // written.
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
                             "LANG=de_CH.UTF-8"});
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
}

// What the menus show over the front-end stage: the flag inside its rectangle and the main
// menu's panels.
TEST(ContentFrontEnd, LongRunShowsTheFlagInItsRectangleAndTheMenuPanels)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const std::string languageKeys =
        keyPress(kFirstUp, kUp) + keyPress(kSecondUp, kUp) + keyPress(kSelectLanguage, kReturn);
    FrontEndRun quitting;
    const std::vector<int> shots = {kLanguageOpen, kSliding, kMainOpen};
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
    const auto white = [&](uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
    {
        int count = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x)
            {
                const uint32_t c = open.at(x, y);
                count += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
            }
        return count;
    };
    EXPECT_GT(white(45, 45, 420, 75), 100) << "title row";
    for (uint32_t row = 0; row < 6; ++row)
    {
        EXPECT_GT(white(370, 88 + 50 * row, 620, 114 + 50 * row), 100) << "option row " << row;
        if (row < 5)
        {
            EXPECT_EQ(white(370, 116 + 50 * row, 620, 136 + 50 * row), 0) << "below row " << row;
        }
    }
}

} // namespace
