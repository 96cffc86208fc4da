#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/SaveRecordWriter.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Frames of the runs (found on the virtual clock): English is chosen at once; the main
// menu has opened by kMainOpen, where "down" twice and select choose the tournament; the
// new-or-load menu has opened by kNewOrLoadOpen, where "down" and select choose the load.
// The box has opened and shows the dialogue's last screen by kBoxShown; select ends it.
constexpr int kSelectLanguage = 50;
constexpr int kMainOpen = 150;
constexpr int kNewOrLoadOpen = 250;
constexpr int kBoxShown = 330;
constexpr int kEndBox = 340;
constexpr int kMenuBack = 400; // the box has closed over the menu that stayed
constexpr int kLastFrame = 560;

// The box's text rectangle.
constexpr uint32_t kTextX0 = 75, kTextY0 = 135, kTextX1 = 75 + 460, kTextY1 = 135 + 50;
// The choices: each centred in a 460-wide box from x 52 (left) and 132 (right), from row 336.
constexpr uint32_t kChoicesY = 336;
constexpr uint32_t kLeftChoiceCentre = 52 + 230;
constexpr uint32_t kRightChoiceCentre = 132 + 230;

// The venue run: the quick game's menus as in the menu walk (English, quick game, one
// player, the settings confirmed, both players), then the venue menu, open by kVenueOpen:
// "up" wraps from the first venue to the last, "down" from the last to the first, "down"
// again to the second, and select starts the quick game there. Each slide takes 30 frames.
constexpr int kVenueLanguage = 60;
constexpr int kVenueQuickGame = 200;
constexpr int kVenueOnePlayer = 320;
constexpr int kVenueConfirmSettings = 640;
constexpr int kVenueAnswerYes = 720;
constexpr int kVenuePlayerOne = 860;
constexpr int kVenuePlayerTwo = 1000;
constexpr int kVenueOpen = 1130;
constexpr int kVenueStep = 60;

// The saved-tournament run goes on from the tournament's screen (open by kDisplayOpen):
// "down" and select choose the save; the box asks whether to overwrite the save by
// kQuestionShown; "right", then select writes.
constexpr int kDisplayOpen = 600;
constexpr int kQuestionShown = 700;
constexpr int kRightChoice = 720;
constexpr int kRightShown = 740;
constexpr int kWrite = 760;
constexpr int kSaveLastFrame = 1000;

std::string keyPress(int frame, int key)
{
    return std::to_string(frame) + " keydown " + std::to_string(key) + "; " +
           std::to_string(frame + 1) + " keyup " + std::to_string(key) + "; ";
}

// The keys up to the load: English, tournament, load; select ends the box.
std::string loadKeys()
{
    return keyPress(kSelectLanguage, kReturn) + keyPress(kMainOpen, kDown) +
           keyPress(kMainOpen + 10, kDown) + keyPress(kMainOpen + 20, kReturn) +
           keyPress(kNewOrLoadOpen, kDown) + keyPress(kNewOrLoadOpen + 10, kReturn) +
           keyPress(kEndBox, kReturn);
}

bool isWhite(uint32_t c)
{
    return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
}

// The choices' unselected grey: three equal channels near half.
bool isGrey(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return std::min({r, g, b}) >= 100 && std::max({r, g, b}) <= 160 &&
           std::max({r, g, b}) - std::min({r, g, b}) < 16;
}

// Near-white pixels in the rectangle [x0, x1) x [y0, y1).
int whitePixels(const CapturedFrame& frame, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    int count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            count += isWhite(frame.at(x, y));
    return count;
}

// The ink of one choice label: the white and grey pixels in its half of the choices' row
// (from 40 above the row to 60 below it), and where the white ones lie.
struct ChoiceInk
{
    int white = 0;
    int grey = 0;
    uint32_t top = 0, bottom = 0; // rows of the white pixels
    double centreX = 0.0;         // their mean column
};

ChoiceInk choiceInk(const CapturedFrame& frame, uint32_t centre)
{
    ChoiceInk ink;
    ink.top = frame.height;
    double sumX = 0.0;
    const uint32_t half = (kRightChoiceCentre - kLeftChoiceCentre) / 2;
    for (uint32_t y = kChoicesY - 40; y < kChoicesY + 60; ++y)
        for (uint32_t x = centre - half; x < centre + half; ++x)
        {
            const uint32_t c = frame.at(x, y);
            ink.grey += isGrey(c);
            if (!isWhite(c))
                continue;
            ++ink.white;
            sumX += x;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    if (ink.white > 0)
        ink.centreX = sumX / ink.white;
    return ink;
}

// The selected choice in white on the choices' row, centred in its box; the other in grey.
void expectSelected(const CapturedFrame& frame, uint32_t selected, uint32_t other)
{
    const ChoiceInk lit = choiceInk(frame, selected);
    const ChoiceInk dim = choiceInk(frame, other);
    EXPECT_GT(lit.white, 30) << "choice at " << selected;
    EXPECT_GE(lit.top, kChoicesY);
    EXPECT_LT(lit.bottom, kChoicesY + 24);
    EXPECT_NEAR(lit.centreX, selected, 6.0);
    EXPECT_EQ(dim.white, 0) << "choice at " << other;
    EXPECT_GT(dim.grey, 30) << "choice at " << other;
}

// The white pixels of the rectangle, as a mask.
std::vector<bool> whiteMask(const CapturedFrame& frame, uint32_t x0, uint32_t y0, uint32_t x1,
                            uint32_t y1)
{
    std::vector<bool> mask;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            mask.push_back(isWhite(frame.at(x, y)));
    return mask;
}

// The mean colour of the rectangle, one value a channel.
std::array<int, 3> meanColour(const CapturedFrame& frame, uint32_t x0, uint32_t y0, uint32_t x1,
                              uint32_t y1)
{
    std::array<long, 3> sum{};
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += (frame.at(x, y) >> (16 - 8 * channel)) & 0xFF;
    const long count = static_cast<long>(x1 - x0) * (y1 - y0);
    return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
            static_cast<int>(sum[2] / count)};
}

bool closeColours(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(a[channel] - b[channel]) > 4)
            return false;
    return true;
}

// The game on the sample content in English on the virtual clock, with a documents folder
// of its own for the save files.
class SaveLoadRun
{
public:
    SaveLoadRun()
    {
        fs::copy(GeneratedContent::instance().path(), m_data.path(), fs::copy_options::recursive);
    }

    void writeSave(const tools::SaveRecordText& record) const
    {
        m_documents.write("My Games/" + tools::saveRecordFileName(record.kind) + ".save",
                          tools::writeSaveRecord(record));
    }

    // Runs the game to its end, or, given `until`, until it logs that text (0; -1 when it
    // does not within five minutes).
    int run(const std::string& script, const std::vector<int>& captures,
            const std::string& until = std::string())
    {
        std::string frames;
        for (int frame : captures)
            frames += std::to_string(frame) + " ";
        GameProgram program(m_data.path(), m_lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_CAPTURE_FRAMES=" + frames,
                             "ZEZOV_CAPTURE_DIR=" + m_captures.path(),
                             "ZEZOV_DOCUMENTS_DIR=" + m_documents.path(), "LC_ALL", "LC_MESSAGES",
                             "LANG=en_US.UTF-8"});
        if (!program.started())
            return -1;
        if (!until.empty())
        {
            const bool seen = program.waitFor(until, 300);
            // One more second of output, so that the line `until` starts is whole.
            if (seen)
                program.waitFor(std::string(1, '\0'), 1);
            m_output = program.output();
            return seen ? 0 : -1;
        }
        const int code = program.wait();
        m_output = program.output();
        return code;
    }

    // The save file of a kind as the run left it.
    std::string savedFile(int32_t kind) const
    {
        return GeneratedContent::readFile(m_documents.path() + "/My Games/" +
                                          tools::saveRecordFileName(kind) + ".save");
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

// Main menu, tournament, load of a saved tournament: the box reads and checks the record,
// the menu makes it the current match and the front end asks for the tournament start.
TEST(ContentSaveLoad, LongRunLoadsASavedTournamentAndAsksForItsStart)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    SaveLoadRun game;
    tools::SaveRecordText record;
    record.kind = tools::SaveRecordText::kTournament;
    record.name = "Loaded";
    record.event.type = 3;
    record.event.currentRound = 2;
    game.writeSave(record);

    // The tournament starts on its venue.
    ASSERT_EQ(game.run(loadKeys() + std::to_string(kLastFrame) + " close",
                       {kNewOrLoadOpen, kBoxShown}, "TournamentState: loading the venue"),
              0)
        << game.output();
    const std::string& out = game.output();
    EXPECT_TRUE(inOrder(out, {"Enter state. ID=1", "Enter state. ID=6", "Enter state. ID=7",
                              "NewOrLoadMenuState: the loaded tournament is the current match "
                              "(type 3, round 2)",
                              "TournamentState: loading the venue"}));
    EXPECT_EQ(out.find("nothing was loaded"), std::string::npos) << out;

    // The box's text inside its rectangle; the menu alone puts none there.
    const CapturedFrame menu = game.frame(kNewOrLoadOpen);
    const CapturedFrame box = game.frame(kBoxShown);
    EXPECT_EQ(whitePixels(menu, kTextX0, kTextY0, kTextX1, kTextY1), 0);
    EXPECT_GT(whitePixels(box, kTextX0, kTextY0, kTextX1, kTextY1), 100);
}

// Without a save file the box ends on the no-record screen and the new-or-load menu carries
// on under its own id: it is on screen again, and nothing starts.
TEST(ContentSaveLoad, LongRunWithoutASaveShowsTheNoRecordScreenAndKeepsTheMenu)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    SaveLoadRun game;
    ASSERT_EQ(game.run(loadKeys() + std::to_string(kLastFrame) + " close",
                       {kNewOrLoadOpen, kBoxShown, kMenuBack}),
              0)
        << game.output();
    const std::string& out = game.output();
    EXPECT_TRUE(inOrder(out, {"Enter state. ID=1", "Enter state. ID=6", "Enter state. ID=9",
                              "NewOrLoadMenuState: nothing was loaded; the menu carries on"}));
    EXPECT_EQ(out.find("Enter state. ID=7"), std::string::npos) << out;
    EXPECT_EQ(out.find("the loaded tournament"), std::string::npos) << out;
    EXPECT_EQ(out.find("TournamentState"), std::string::npos) << out;

    const CapturedFrame menu = game.frame(kNewOrLoadOpen);
    const CapturedFrame box = game.frame(kBoxShown);
    const CapturedFrame back = game.frame(kMenuBack);
    EXPECT_GT(whitePixels(box, kTextX0, kTextY0, kTextX1, kTextY1), 100);
    // The box covers the menu that goes on drawing under it: the menu's second option, white
    // on its own, is dimmed by the box. The description of the option chosen stays in view
    // below the box.
    EXPECT_GT(whitePixels(menu, 420, 240, 600, 270), 100);
    EXPECT_EQ(whitePixels(box, 420, 240, 600, 270), 0);
    EXPECT_GT(whitePixels(box, 45, 372, 400, 398), 100);
    // The menu as it was before the box: its title and option rows, and the box gone.
    EXPECT_EQ(whitePixels(back, kTextX0, kTextY0, kTextX1, kTextY1), 0);
    EXPECT_GT(whitePixels(back, 45, 45, 420, 75), 100) << "title row";
    EXPECT_EQ(whitePixels(back, 45, 45, 420, 75), whitePixels(menu, 45, 45, 420, 75));
}

// The venue menu wraps both ways: the current match's venue follows each move at once (in
// the log) and the quick game loads the venue chosen last; the picture and the three lines
// on screen follow the venue, the same venue showing the same.
TEST(ContentSaveLoad, LongRunVenueMenuWrapsBothWaysAndTheMatchFollows)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    SaveLoadRun game;
    const std::string script =
        keyPress(kVenueLanguage, kReturn) + keyPress(kVenueQuickGame, kReturn) +
        keyPress(kVenueOnePlayer, kReturn) + keyPress(kVenueConfirmSettings, kReturn) +
        keyPress(kVenueAnswerYes, kRight) + keyPress(kVenueAnswerYes + 20, kReturn) +
        keyPress(kVenuePlayerOne, kReturn) + keyPress(kVenuePlayerTwo, kReturn) +
        keyPress(kVenueOpen + 10, kUp) + keyPress(kVenueOpen + 10 + kVenueStep, kDown) +
        keyPress(kVenueOpen + 10 + 2 * kVenueStep, kDown) +
        keyPress(kVenueOpen + 10 + 3 * kVenueStep, kReturn) +
        std::to_string(kVenueOpen + 5 * kVenueStep) + " close";
    // The venue shown at rest: first, after the wrap up, after the wrap down, after "down".
    const std::vector<int> shown = {kVenueOpen, kVenueOpen + kVenueStep,
                                    kVenueOpen + 2 * kVenueStep, kVenueOpen + 3 * kVenueStep};
    ASSERT_EQ(game.run(script, shown, "QuickGameState: loading the venue"), 0) << game.output();
    const std::string& out = game.output();
    EXPECT_TRUE(inOrder(out, {"VenueSelectMenuState: venue 0, \"Environment1v2\"",
                              "VenueSelectMenuState: venue 2, \"Environment3\"",
                              "VenueSelectMenuState: venue 0, \"Environment1v2\"",
                              "VenueSelectMenuState: venue 1, \"Environment2\"",
                              "QuickGameState: loading the venue \"Environment2\""}));

    std::vector<std::vector<bool>> lines;
    std::vector<std::array<int, 3>> pictures;
    for (int number : shown)
    {
        const CapturedFrame frame = game.frame(number);
        ASSERT_EQ(frame.width, 640u);
        lines.push_back(whiteMask(frame, 85, 138, 385, 222));
        // The picture is symmetric about its middle column: nothing covers part of it.
        const std::array<int, 3> left = meanColour(frame, 415, 240, 445, 320);
        EXPECT_TRUE(closeColours(left, meanColour(frame, 566, 240, 596, 320))) << number;
        pictures.push_back(left);
    }
    EXPECT_EQ(lines[0], lines[2]);
    EXPECT_TRUE(closeColours(pictures[0], pictures[2]));
    for (int i : {1, 3})
    {
        EXPECT_NE(lines[i], lines[0]) << shown[i];
        EXPECT_FALSE(closeColours(pictures[i], pictures[0])) << shown[i];
    }
    EXPECT_NE(lines[1], lines[3]);
    EXPECT_FALSE(closeColours(pictures[1], pictures[3]));
}

// The loaded tournament saved again from its screen: the save finds the file and asks
// whether to overwrite it, the left choice ("no") lit first, the right one after "right";
// select on it writes the live record over the old one.
TEST(ContentSaveLoad, LongRunSavesOverTheLoadedTournamentThroughTheQuestion)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    SaveLoadRun game;
    tools::SaveRecordText record;
    record.kind = tools::SaveRecordText::kTournament;
    record.name = "Loaded";
    record.event.type = 3;
    record.event.currentRound = 2;
    // Loaded as the default skin: the file written later holds that one.
    record.shaderName = "Human_9_9_9";
    game.writeSave(record);

    // The run ends once the write has been done and the box says so.
    const std::string script = loadKeys() + keyPress(kDisplayOpen, kDown) +
                               keyPress(kDisplayOpen + 20, kReturn) +
                               keyPress(kRightChoice, kRight) + keyPress(kWrite, kReturn) +
                               std::to_string(kSaveLastFrame) + " close";
    ASSERT_EQ(game.run(script, {kDisplayOpen, kQuestionShown, kRightShown}, "Enter state. ID=14"),
              0)
        << game.output();
    const std::string& out = game.output();
    EXPECT_TRUE(inOrder(out, {"the loaded tournament is the current match",
                              "TournamentState: loading the venue", "Enter state. ID=1",
                              "Enter state. ID=10", "Enter state. ID=2", "Enter state. ID=5",
                              "Enter state. ID=12", "Enter state. ID=13", "Enter state. ID=14"}));

    const CapturedFrame screen = game.frame(kDisplayOpen);
    const CapturedFrame question = game.frame(kQuestionShown);
    const CapturedFrame right = game.frame(kRightShown);
    // The question in the box's text rectangle, over the tournament's screen.
    EXPECT_GT(whitePixels(question, kTextX0, kTextY0, kTextX1, kTextY1), 100);
    expectSelected(question, kLeftChoiceCentre, kRightChoiceCentre);
    expectSelected(right, kRightChoiceCentre, kLeftChoiceCentre);
    // The screen's "quit" option, white on its own, lies under the box.
    EXPECT_GT(whitePixels(screen, 410, 275, 470, 295), 20);
    EXPECT_EQ(whitePixels(question, 410, 275, 470, 295), 0);

    // The live record replaced the old one: a whole record with its check word, the name
    // kept and the skin the load put in place of the foreign one.
    const std::string saved = game.savedFile(tools::SaveRecordText::kTournament);
    ASSERT_EQ(saved.size(), tools::SaveRecordText::kTournamentSize);
    EXPECT_EQ(saved.substr(128, 4), std::string(4, '\xFF'));
    EXPECT_STREQ(saved.c_str() + 28, "Human_1_1_1");
    EXPECT_STREQ(saved.c_str() + 40, "Loaded");
}

} // namespace
