#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tools/TgaWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Program = GameProgram;

class ProgramTest : public ::testing::Test
{
protected:
    TempDirectory folder;
    TempDirectory lockFolder;
};

const std::vector<std::string> kSequence = {
    "RcRenderer: 640 x 480",
    "DirectSoundCreate ok.",
    "OsCore: the main loop ended after",
    "RcRenderer: shut down",
    "OsCore: shut down",
};

TEST_F(ProgramTest, RunsHeadlessUntilTheScriptClosesTheWindow)
{
    folder.write("Game.ini", "Width 640\nHeight 480\n");
    std::string outputs[2];
    for (std::string& output : outputs)
    {
        Program program(folder.path(), lockFolder.path(),
                        {"ZEZOV_WINDOW_SCRIPT=6 close", "ZEZOV_VIRTUAL_CLOCK=1"});
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.wait(), 0) << program.output();
        EXPECT_TRUE(inOrder(program.output(), kSequence));
        output = program.output();
    }
    // The close at frame 6 ends the loop in the same frame every time, once the front end
    // has played its three closing frames.
    EXPECT_TRUE(inOrder(outputs[0], {"the main loop ended after 10 frames"}));
    EXPECT_EQ(outputs[0], outputs[1]);
}

// "Game.ini" is read by the core, the display system and the game settings: a line too long
// to read whole is still logged once, with its own line number, and the lines after it
// still apply.
TEST_F(ProgramTest, AnOverlongGameIniLineIsLoggedOnce)
{
    const struct
    {
        int linesBefore;
        size_t length;
    } cases[] = {{1, 5000}, {0, 10000}, {115, 5000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        TempDirectory run;
        std::string text;
        for (int i = 0; i < c.linesBefore; ++i)
            text += "PlayerName line" + std::to_string(i + 1) + "\n";
        run.write("Game.ini", text + std::string(c.length, 'x') + "\nWidth 320\nHeight 240\n");
        Program program(run.path(), lockFolder.path(),
                        {"ZEZOV_WINDOW_SCRIPT=6 close", "ZEZOV_VIRTUAL_CLOCK=1"});
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.wait(), 0) << program.output();
        std::ifstream errorLog(run.path() + "/error.log");
        const std::string logged((std::istreambuf_iterator<char>(errorLog)),
                                 std::istreambuf_iterator<char>());
        const std::string report = "\"Game.ini\" line " + std::to_string(c.linesBefore + 1) +
                                   " is longer than 4096 characters";
        EXPECT_EQ(linesWith(logged, "is longer than").size(), 1u) << logged;
        EXPECT_EQ(linesWith(logged, report).size(), 1u) << logged;
        EXPECT_EQ(linesWith(program.output(), "is longer than").size(), 1u) << program.output();
        EXPECT_TRUE(inOrder(program.output(), {"RcRenderer: 320 x 240"})) << program.output();
    }
}

TEST_F(ProgramTest, ASecondCopyIsRefusedAndTheFirstQuitsOnSigtermWhileInactive)
{
    // The first copy loses the activation at frame 3 and then sleeps in its message pump.
    Program first(folder.path(), lockFolder.path(), {"ZEZOV_WINDOW_SCRIPT=3 deactivate"});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitFor("RcRenderer: 640 x 480", 60)) << first.output();

    Program second(folder.path(), lockFolder.path(), {"ZEZOV_WINDOW_SCRIPT=1 close"});
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.wait(), 1);
    EXPECT_NE(second.output().find("already running"), std::string::npos) << second.output();
    EXPECT_EQ(second.output().find("RcRenderer"), std::string::npos);

    ::usleep(200 * 1000);
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0) << first.output();
    EXPECT_TRUE(inOrder(first.output(), kSequence));
    EXPECT_TRUE(inOrder(first.output(), {"quit signal received"}));

    // With the first copy gone the lock is free again.
    Program third(folder.path(), lockFolder.path(), {"ZEZOV_WINDOW_SCRIPT=2 close"});
    EXPECT_EQ(third.wait(), 0) << third.output();
}

// The engine's log goes to standard output as the engine writes it: each line with the prefix
// "outputDebugString: ", logMessage's lines followed by an empty one. "BcSuppressPrintf 1" in
// Game.ini mutes logMessage from the moment the settings are read (the game's second frame):
// the start-up lines before it still print, and so do the errors and the one line of a
// missing sound device. ALSA's own lines never show. An audio driver SDL does not have stands
// for a machine without a sound card.
TEST_F(ProgramTest, TheLogGoesToStandardOutputAndBcSuppressPrintfMutesItsMessages)
{
    for (int suppressed = 0; suppressed < 2; ++suppressed)
    {
        SCOPED_TRACE(suppressed);
        TempDirectory run;
        run.write("Game.ini",
                  "Width 640\nHeight 480\nBcSuppressPrintf " + std::to_string(suppressed) + "\n");
        Program program(run.path(), lockFolder.path(),
                        {"ZEZOV_WINDOW_SCRIPT=6 close", "ZEZOV_VIRTUAL_CLOCK=1", "ZEZOV_AUDIO=sdl",
                         "SDL_AUDIODRIVER=no-such-driver"});
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.wait(), 0) << program.output();
        const std::string& out = program.output();

        // The core's start-up log (its banner, the window's and the renderer's lines) is
        // kept in its buffer and shown nowhere; a logMessage line of the start-up, before
        // the settings are read, is followed by an empty line.
        for (const char* coreLine : {"[Kestrel Engine]", "Initialising OsCore...",
                                     ".AppWindow OK", ".Renderer OK"})
            EXPECT_EQ(out.find(coreLine), std::string::npos) << coreLine << "\n" << out;
        EXPECT_NE(("\n" + out).find("\noutputDebugString: OsApplication: virtual clock, 60 "
                                    "frames a second\n\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(linesWith(out, "ALSA").size(), 0u) << out;
        const std::vector<std::string> sound =
            linesWith(out, "The game runs without sound: no sound device could be opened (");
        ASSERT_EQ(sound.size(), 1u) << out;
        EXPECT_EQ(sound[0].rfind("outputDebugString: The game runs without sound", 0), 0u);
        // That line is all the failed device says: no log lines of SDL's attempt beside it.
        EXPECT_EQ(linesWith(out, "Audio: ").size(), 0u) << out;
        EXPECT_EQ(linesWith(out, "sound device").size(), 1u) << out;
        const bool loopEnd =
            out.find("outputDebugString: OsCore: the main loop ended after 10 frames\n\n") !=
            std::string::npos;
        EXPECT_EQ(loopEnd, suppressed == 0) << out;

        // Every error is printed too: the empty folder lacks every asset.
        std::ifstream errorLog(run.path() + "/error.log");
        std::string line;
        ASSERT_TRUE(std::getline(errorLog, line)) << "no error.log";
        EXPECT_EQ(line, "[Lantern Error Log]");
        int errors = 0;
        for (int skipped = 0; skipped < 3 && std::getline(errorLog, line); ++skipped)
        {
        }
        while (std::getline(errorLog, line))
        {
            EXPECT_NE(out.find("outputDebugString: " + line + "\n"), std::string::npos) << line;
            ++errors;
        }
        EXPECT_GT(errors, 0);
    }
}

// The window taken away (another program destroying it) ends the game as closing it does:
// the player reads one line, the program shuts down once through its normal sequence and
// exits 0, having presented nothing after the loss.
TEST_F(ProgramTest, ALostWindowEndsTheProgramAsClosingItDoes)
{
    folder.write("Game.ini", "Width 640\nHeight 480\n");
    const std::string lostLine =
        "The game's window was destroyed by another program; the game ends.";
    const std::string script =
        "ZEZOV_WINDOW_SCRIPT=5 capture before.bmp; 6 lost; 7 capture after.bmp; 9 lost";
    {
        Program program(folder.path(), lockFolder.path(), {script, "ZEZOV_VIRTUAL_CLOCK=1"});
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.wait(), 0) << program.output();
        EXPECT_EQ(linesWith(program.output(), lostLine),
                  std::vector<std::string>{"outputDebugString: " + lostLine})
            << program.output();
    }
    EXPECT_TRUE(std::ifstream(folder.path() + "/before.bmp").good());
    EXPECT_FALSE(std::ifstream(folder.path() + "/after.bmp").good());
    std::ifstream errorLog(folder.path() + "/error.log");
    const std::string logged((std::istreambuf_iterator<char>(errorLog)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(logged.find("popLevel"), std::string::npos) << logged;

    Program program(folder.path(), lockFolder.path(), {script, "ZEZOV_VIRTUAL_CLOCK=1"});
    ASSERT_EQ(program.wait(), 0) << program.output();
    EXPECT_TRUE(inOrder(program.output(), kSequence));
    // As with a close at frame 6, the front end plays its three closing frames.
    EXPECT_TRUE(inOrder(program.output(), {"the main loop ended after 10 frames"}));
    EXPECT_EQ(linesWith(program.output(), "OsCore: shut down").size(), 1u);
}

// --help (or -h, among other words) prints how to run the game and ends at once, with no
// lock, window or log; any other word (a mistyped option passed on by play.sh) is said in one
// line, and the game starts as usual.
TEST_F(ProgramTest, HelpPrintsUsageAndStartsNothing)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"Club", "-h"}})
    {
        Program program(gameProgramPath(), arguments, folder.path(), lockFolder.path(), {});
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.wait(), 0) << program.output();
        EXPECT_EQ(program.output().rfind("Usage: zezov [--help]\n", 0), 0u) << program.output();
        EXPECT_NE(program.output().find("docs/headless.md"), std::string::npos);
        EXPECT_EQ(program.output().find("RcRenderer"), std::string::npos);
        EXPECT_FALSE(std::ifstream(folder.path() + "/error.log").good());
    }
    Program program(gameProgramPath(), {"--helpful", "--headles"}, folder.path(), lockFolder.path(),
                    {"ZEZOV_WINDOW_SCRIPT=1 close"});
    EXPECT_EQ(program.wait(), 0) << program.output();
    EXPECT_NE(program.output().find("RcRenderer"), std::string::npos) << program.output();
    for (const char* word : {"--helpful", "--headles"})
        EXPECT_EQ(linesWith(program.output(), word),
                  std::vector<std::string>{"zezov: \"" + std::string(word) +
                                           "\" is not an argument the game takes (only --help); "
                                           "it changes nothing."})
            << program.output();
}

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBackdropBlue = 0x000080;

// An opaque 32-bit TGA, top row first, each pixel from `colour(x, y)` as 0xRRGGBB.
template <typename Colour> std::string opaqueTga(uint16_t width, uint16_t height, Colour colour)
{
    tools::TgaFile file;
    file.width = width;
    file.height = height;
    file.descriptor = 0x28;
    for (uint16_t y = 0; y < height; ++y)
        for (uint16_t x = 0; x < width; ++x)
        {
            const uint32_t c = colour(x, y);
            file.pixelData += {static_cast<char>(c), static_cast<char>(c >> 8),
                               static_cast<char>(c >> 16), static_cast<char>(0xFF)};
        }
    return tools::writeTga(file);
}

// Keys pressed at one frame and released at the next, two frames apart.
std::string typeKeys(int frame, const std::vector<int>& keys)
{
    std::string script;
    for (int key : keys)
    {
        script += std::to_string(frame) + " keydown " + std::to_string(key) + ";";
        script += std::to_string(frame + 1) + " keyup " + std::to_string(key) + ";";
        frame += 2;
    }
    return script;
}

TEST_F(ProgramTest, TheConsoleOpensWithItsKeyShowsTheTypedLineRunsCommandsAndCloses)
{
    // A blue backdrop, and a font sheet of 8 x 8 cells whose printable characters are white
    // blocks, so that typed text shows as white cells on blue.
    folder.write("Shaders/console/console.tga",
                 opaqueTga(8, 8, [](int, int) { return kBackdropBlue; }));
    folder.write("Shaders/console/font.tga", opaqueTga(128, 128,
                                                       [](int x, int y)
                                                       {
                                                           const int code = (y / 8) * 16 + x / 8;
                                                           return code > 32 && code < 127 ? kWhite
                                                                                          : 0u;
                                                       }));
    folder.write("Game.ini", "Width 640\nHeight 480\nBindKey Console grave\n");
    folder.write("configure/consolecommands.txt", "sb rcore shadow 1\n");
    TempDirectory captures;

    constexpr int kGrave = 223, kReturn = 13;
    const std::string script = typeKeys(25, {kGrave}) + typeKeys(40, {'R', 'C', 'O', 'R', 'E'}) +
                               typeKeys(55, {kReturn, 'S', 'B', kReturn}) + typeKeys(70, {kGrave}) +
                               "95 close";
    Program program(folder.path(), lockFolder.path(),
                    {"ZEZOV_WINDOW_SCRIPT=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                     "ZEZOV_CAPTURE_FRAMES=20 52 68 90", "ZEZOV_CAPTURE_DIR=" + captures.path()});
    ASSERT_TRUE(program.started());
    ASSERT_EQ(program.wait(), 0) << program.output();
    // The user command "sb" stands for "rcore shadow 1".
    EXPECT_TRUE(inOrder(program.output(),
                        {"BcConsole: running \"rcore \"", "BcConsole: running \"rcore shadow 1 \"",
                         "the main loop ended after 99 frames"}));
    EXPECT_EQ(program.output().find("Could not load console"), std::string::npos);

    CapturedFrame frames[4];
    const char* names[4] = {"frame20.bmp", "frame52.bmp", "frame68.bmp", "frame90.bmp"};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(frames[i].read(captures.path() + "/" + names[i])) << names[i];
    const CapturedFrame& closedBefore = frames[0];
    const CapturedFrame& typed = frames[1];
    const CapturedFrame& overlaid = frames[2];
    const CapturedFrame& closedAfter = frames[3];

    // The language menu's flag, a blank sprite here where no flag pictures exist, stands in
    // its 180 x 180 rectangle at (70, 138) from the lower left corner, rows 162 to 342; white
    // outside it is the console's text.
    const auto whiteOutsideFlag = [](const CapturedFrame& frame, uint32_t x0, uint32_t y0)
    {
        return frame.count(kWhite, x0, y0, 640, 480) -
               frame.count(kWhite, std::max(x0, 70u), std::max(y0, 162u), 250, 342);
    };

    // Start-up's full-screen console has closed: nothing of it is left. The flag at rest
    // fills its rectangle whole.
    EXPECT_EQ(closedBefore.count(kBackdropBlue, 0, 0, 640, 480), 0);
    EXPECT_EQ(whiteOutsideFlag(closedBefore, 0, 0), 0);
    EXPECT_EQ(closedBefore.count(kWhite, 70, 162, 250, 342), 180 * 180);

    // Dropped down, the panel covers the upper half; its lowest text row shows "> rcore":
    // the prompt's cell, a blank, then five characters, 8 units each, 16 high.
    EXPECT_EQ(typed.count(kBackdropBlue, 0, 0, 640, 200), 640 * 200);
    EXPECT_EQ(typed.count(kBackdropBlue, 0, 240, 640, 480), 0);
    EXPECT_EQ(typed.count(kWhite, 8, 216, 16, 232), 8 * 16);
    EXPECT_EQ(typed.count(kWhite, 16, 216, 24, 232), 0);
    EXPECT_EQ(typed.count(kWhite, 24, 216, 64, 232), 40 * 16);
    EXPECT_EQ(whiteOutsideFlag(typed, 64, 0), 0);

    // "sb" ran "rcore shadow 1": the shadow-buffer overlay covers the panel's middle, the
    // panel's edges stay blue; the entered line is gone from the input row, only the prompt
    // is left there.
    EXPECT_EQ(overlaid.count(kBackdropBlue, 40, 10, 600, 230), 0);
    EXPECT_EQ(overlaid.count(kBackdropBlue, 0, 10, 8, 200), 8 * 190);
    EXPECT_EQ(overlaid.count(kWhite, 8, 216, 16, 232), 8 * 16);
    EXPECT_EQ(overlaid.count(kWhite, 16, 216, 32, 232), 0);

    // Closed again by its key: no panel and no text.
    EXPECT_EQ(closedAfter.count(kBackdropBlue, 0, 0, 640, 480), 0);
    EXPECT_EQ(whiteOutsideFlag(closedAfter, 0, 0), 0);
}

std::string fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST_F(ProgramTest, ACaptureEntryWritesThePresentedFrameAndRunsRepeatExactly)
{
    // The console's blue backdrop drops down from frame 25, so frame 30 has something on it.
    folder.write("Shaders/console/console.tga",
                 opaqueTga(8, 8, [](int, int) { return kBackdropBlue; }));
    folder.write("Game.ini", "Width 640\nHeight 480\nBindKey Console grave\n");
    TempDirectory captures;
    const std::string shot = captures.path() + "/a.bmp";
    // Start-up presents the console once before the loop, so the loop's frame 30 is the
    // presenter's frame 31.
    const std::vector<std::string> environment = {
        "ZEZOV_WINDOW_SCRIPT=" + typeKeys(25, {223}) + "30 capture " + shot + "; 31 close",
        "ZEZOV_VIRTUAL_CLOCK=1", "ZEZOV_CAPTURE_FRAMES=31", "ZEZOV_CAPTURE_DIR=" + captures.path()};
    std::string outputs[2];
    std::string shots[2];
    for (int run = 0; run < 2; ++run)
    {
        Program program(folder.path(), lockFolder.path(), environment);
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.wait(), 0) << program.output();
        outputs[run] = program.output();
        shots[run] = fileBytes(shot);
        // Both come from the one BMP writer: equal bytes are equal pixels.
        EXPECT_EQ(shots[run], fileBytes(captures.path() + "/frame31.bmp")) << run;
        ASSERT_EQ(std::remove(shot.c_str()), 0);
        ASSERT_EQ(std::remove((captures.path() + "/frame31.bmp").c_str()), 0);
    }
    CapturedFrame frame;
    ASSERT_TRUE(frame.read(captures.write("check.bmp", shots[0])));
    EXPECT_EQ(frame.width, 640u);
    EXPECT_GT(frame.count(kBackdropBlue, 0, 0, 640, 480), 0);
    // The timer, and with it the random seed, read the same at the same frame every run.
    EXPECT_TRUE(inOrder(outputs[0], {"ZezovTopState: random seed", "ended after 35 frames"}));
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(shots[0], shots[1]);
}

// Thousands of frames: labelled "long" by its name, run in the optimised build only.
TEST_F(ProgramTest, LongRunOfThousandsOfFramesRepeatsFrameForFrame)
{
    folder.write("Game.ini", "Width 640\nHeight 480\n");
    TempDirectory captures;
    std::string outputs[2];
    std::string lastFrames[2];
    for (int run = 0; run < 2; ++run)
    {
        Program program(
            folder.path(), lockFolder.path(),
            {"ZEZOV_WINDOW_SCRIPT=3000 capture " + captures.path() + "/last.bmp; 3000 close",
             "ZEZOV_VIRTUAL_CLOCK=1"});
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.wait(), 0) << program.output();
        outputs[run] = program.output();
        lastFrames[run] = fileBytes(captures.path() + "/last.bmp");
    }
    EXPECT_TRUE(inOrder(outputs[0], {"the main loop ended after 3004 frames"}));
    EXPECT_FALSE(lastFrames[0].empty());
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(lastFrames[0], lastFrames[1]);
}

#ifdef ZEZOV_HAVE_SDL
TEST_F(ProgramTest, RunsInAnSdlWindowOnTheDummyDriverUntilSigint)
{
    Program program(folder.path(), lockFolder.path(), {"ZEZOV_VIDEO=sdl", "SDL_VIDEODRIVER=dummy"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitFor("RcRenderer: 640 x 480", 60)) << program.output();
    ::usleep(200 * 1000);
    program.signal(SIGINT);
    EXPECT_EQ(program.wait(), 0) << program.output();
    EXPECT_TRUE(inOrder(program.output(), kSequence));
    EXPECT_EQ(program.output().find("running headless"), std::string::npos);
}
#endif

} // namespace
