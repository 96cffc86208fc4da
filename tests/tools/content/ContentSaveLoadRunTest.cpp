#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/SaveRecordWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Virtual keys the sample "Game.ini" binds to the menu actions.
constexpr int kDown = 40;
constexpr int kReturn = 13;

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

// Near-white pixels in the rectangle [x0, x1) x [y0, y1).
int whitePixels(const CapturedFrame& frame, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    int count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
        {
            const uint32_t c = frame.at(x, y);
            count += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
        }
    return count;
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
            m_output = program.output();
            return seen ? 0 : -1;
        }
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
    // The menu as it was before the box: its title and option rows, and the box gone.
    EXPECT_EQ(whitePixels(back, kTextX0, kTextY0, kTextX1, kTextY1), 0);
    EXPECT_GT(whitePixels(back, 45, 45, 420, 75), 100) << "title row";
    EXPECT_EQ(whitePixels(back, 45, 45, 420, 75), whitePixels(menu, 45, 45, 420, 75));
}

} // namespace
