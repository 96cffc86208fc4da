#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// After the close the program has this many frames (60 a second) to end its main loop: the
// panels on screen play their closing animations first.
constexpr int kFramesToEnd = 180;
// A program that has not ended in this time hangs.
constexpr int kSecondsToEnd = 60;

using Presses = std::vector<std::pair<int, int>>;

Presses concat(Presses first, const Presses& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// On the virtual clock (frames found by running it): English, party games, the first game,
// its set-up and the yes/no box.
const Presses kPartySetUpQuestion = {
    {50, kReturn}, {150, kDown}, {170, kReturn}, {260, kReturn}, {360, kReturn}};
// Yes, past the logo into play, the pause.
const Presses kPartyPause =
    concat(kPartySetUpQuestion,
           {{420, kRight}, {440, kReturn}, {700, kReturn}, {760, kReturn}, {900, kPause}});
// Down to quit and its question.
const Presses kPartyQuitQuestion =
    concat(kPartyPause, {{1000, kDown}, {1020, kDown}, {1040, kReturn}});

// English, quick game, one player, 701 double in, one set of two legs, yes, both players, the
// second venue, the walk-ons skipped, the pause while the human aims.
Presses matchPause()
{
    Presses presses = {{60, kReturn},  {200, kReturn},  {320, kReturn}, {440, kRight},
                       {460, kDown},   {480, kRight},   {500, kDown},   {520, kLeft},
                       {540, kLeft},   {560, kLeft},    {580, kDown},   {600, kLeft},
                       {620, kLeft},   {640, kReturn},  {720, kRight},  {740, kReturn},
                       {860, kReturn}, {1000, kReturn}, {1180, kDown},  {1240, kReturn}};
    for (int frame = 1400; frame < 1700; frame += 60)
        presses.emplace_back(frame, kSpace);
    presses.emplace_back(1900, kPause);
    return presses;
}

struct CloseCase
{
    const char* screen;
    Presses presses;
    int closeFrame;
    // The panel that took input on that screen, as the flash menu logs it.
    const char* menu;
};

std::string scriptOf(const CloseCase& c)
{
    std::ostringstream script;
    for (const auto& [at, key] : c.presses)
        script << at << " keydown " << key << "\n" << at + 1 << " keyup " << key << "\n";
    script << c.closeFrame << " close\n";
    return script.str();
}

// The frame count "OsCore: the main loop ended after <n> frames" reports; -1 without one.
int framesRun(const std::string& out)
{
    const std::vector<std::string> lines = linesWith(out, "the main loop ended after ");
    if (lines.size() != 1)
        return -1;
    const std::string& line = lines[0];
    return std::stoi(line.substr(line.find("after ") + 6));
}

// Closing the window ends the program promptly on every screen where a panel waits for the
// player: the party set-up's question, the party pause, its quit question, the match pause,
// its sound options and its quit question. Each panel on screen closes and the program ends
// through its normal shutdown.
TEST(ContentWindowClose, LongRunClosingTheWindowEndsTheProgramFromEveryOpenPanel)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const std::vector<CloseCase> cases = {
        {"party set-up question", kPartySetUpQuestion, 420, "PARTY_GAMES_OPTS_main"},
        {"party pause", kPartyPause, 1000, "Menu_3"},
        {"party quit question", kPartyQuitQuestion, 1100, "Menu_3"},
        {"match pause", matchPause(), 1960, "Menu_3"},
        {"match sound options", concat(matchPause(), {{2000, kDown}, {2040, kReturn}}), 2200,
         "SOUND_OPTS_main"},
        {"match quit question",
         concat(matchPause(), {{1960, kDown}, {1980, kDown}, {2020, kReturn}}), 2080, "Menu_3"},
    };
    TempDirectory data;
    fs::copy(GeneratedContent::instance().path(), data.path(), fs::copy_options::recursive);
    for (const CloseCase& c : cases)
    {
        SCOPED_TRACE(c.screen);
        TempDirectory lock, documents;
        const std::string script = data.write("close.txt", scriptOf(c));
        GameProgram program(data.path(), lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT_FILE=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_DOCUMENTS_DIR=" + documents.path(), "LC_ALL", "LC_MESSAGES",
                             "LANG=en_US.UTF-8"});
        ASSERT_TRUE(program.started());
        const bool ended = program.endsWithin(kSecondsToEnd);
        EXPECT_TRUE(ended) << "the program still runs after the close";
        if (!ended)
            continue; // killed with the program object
        EXPECT_EQ(program.wait(), 0);
        const std::string& out = program.output();
        EXPECT_FALSE(
            linesWith(out, std::string("GsFlashMenu \"") + c.menu + "\": input state 1").empty())
            << "the screen never took input";
        const int frames = framesRun(out);
        EXPECT_GE(frames, c.closeFrame);
        EXPECT_LE(frames, c.closeFrame + kFramesToEnd);
    }
}

// The window taken away mid-match (another program destroying it) ends the program as a
// close does: the match leaves in order and the program shuts down once, every resource level
// the match opened closed once (a second close of one is an error in error.log), and the
// player reads one line however often the loss is reported.
TEST(ContentWindowClose, LongRunLosingTheWindowMidMatchShutsDownOnce)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    TempDirectory data, lock, documents;
    fs::copy(GeneratedContent::instance().path(), data.path(), fs::copy_options::recursive);
    // Frame 1500 of a quick match on the virtual clock: its venue is up and its intro plays.
    GameProgram program(data.path(), lock.path(),
                        {"ZEZOV_WINDOW_SCRIPT=1500 lost; 1502 lost", "ZEZOV_VIRTUAL_CLOCK=1",
                         "ZEZOV_QUICK_MATCH=501,3,1,0,6",
                         "ZEZOV_DOCUMENTS_DIR=" + documents.path()});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.endsWithin(kSecondsToEnd)) << "the program still runs after the loss";
    EXPECT_EQ(program.wait(), 0);
    const std::string& out = program.output();
    const std::string lost = "The game's window was destroyed by another program; the game ends.";
    EXPECT_TRUE(inOrder(out, {"QuickMatchState: loading the venue", lost,
                              "QuickMatchState: the match ended: not decided",
                              "OsCore: the main loop ended", "OsCore: shut down"}))
        << out;
    EXPECT_EQ(linesWith(out, lost).size(), 1u);
    EXPECT_EQ(linesWith(out, "OsCore: shut down").size(), 1u);
    const int frames = framesRun(out);
    EXPECT_GE(frames, 1500);
    EXPECT_LE(frames, 1500 + kFramesToEnd);
    const std::string errors = GeneratedContent::readFile(data.path() + "/error.log");
    EXPECT_EQ(errors.find("popLevel"), std::string::npos) << errors;
}

} // namespace
