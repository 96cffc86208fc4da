/*
 * Checks the core from start-up through the main loop to shutdown, along with the window size read
 * from Game.ini and the log buffer. Three hooks observe the engine: the fake application's probe
 * at recorded calls, its onPump callback at message pumps, and the core's step observer after
 * start-up and shutdown steps. The tests turn what they see into text and compare it with an
 * expected list. onPump also steers the loop, by changing the active flag, pressing a key or
 * requesting a quit at a chosen pump number.
 */
#include "platform/OsCore.h"
#include "base/BcConsole.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcTokeniser.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "platform/OsTopState.h"
#include "render/RcRenderer.h"
#include "render/RcShaderManager.h"
#include "sound/SndDevice.h"
#include "tests/platform/EngineFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Strips line ends from the back only, so the indentation of a log line such as "   .Renderer OK"
// stays visible in the expected texts.
std::string trimmed(const char* text)
{
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// What the rest of the engine looks like at one moment of the start-up.
std::string engineState()
{
    OsCore* core = OsCore::instance();
    // The console, game and root are judged by whether they exist; the renderer and the sound
    // device are asked for their own state instead.
    return "log='" + trimmed(core->lastLog()) + "'" +
           " renderer=" + std::to_string(RcRenderer::instance()->isInitialised()) +
           " console=" + std::to_string(BcConsole::instance() != nullptr) +
           " sound=" + std::to_string(SndDevice::instance()->isOpen()) +
           " game=" + std::to_string(core->gameTopState() != nullptr) +
           " root=" + std::to_string(core->rootState() != nullptr);
}

class CoreTest : public EngineTest
{
protected:
    CoreTest() : cwd(folder.path())
    {
        // Set in the constructor, so that it is in place before a test calls startUp().
        environment.set("ZEZOV_AUDIO", "null");
        core->setApplication(&application);
    }

    ScopedEnvironment environment;
    TempDirectory folder;
    ScopedWorkingDirectory cwd;
    FakeApplication application;
    OsCore* core = OsCore::instance();
};

TEST_F(CoreTest, StartUpRunsItsStepsInOrder)
{
    std::vector<std::string> states;
    // The probe runs inside the application call, so a text shows what was done before that call:
    // initDevices still sees no console, although start-up goes on to make one.
    application.probe = [&](const std::string& call)
    { states.push_back(call + ": " + engineState()); };

    EXPECT_EQ(core->startUp(), 1);

    const std::vector<std::string> expected = {
        "initialise: log='' renderer=0 console=0 sound=0 game=0 root=0",
        "createWindow 640x480: log='Initialising OsCore...' renderer=0 console=0 sound=0 game=0 "
        "root=0",
        "onWindowCreated: log='Initialising OsCore...' renderer=0 console=0 sound=0 game=0 root=0",
        "showWindow: log='   .Renderer OK' renderer=1 console=0 sound=0 game=0 root=0",
        "initDevices: log='   .Renderer OK' renderer=1 console=0 sound=0 game=0 root=0",
    };
    EXPECT_EQ(states, expected);
    EXPECT_EQ(engineState(), "log='   .Renderer OK' renderer=1 console=1 sound=1 game=1 root=1");
    // The console drew its one full-screen frame during start-up.
    EXPECT_EQ(RcRenderer::instance()->frameNumber(), 1);
    EXPECT_EQ(BcConsole::instance()->displayMode(), BcConsole::kFullScreen);
    // After start-up the console has the input, not the action map; the exit action test below
    // depends on this.
    EXPECT_EQ(OsInputManager::instance()->listener(), BcConsole::instance());
    ASSERT_NE(ZezovTopState::game(), nullptr);
    EXPECT_EQ(core->gameTopState(), ZezovTopState::game());
    EXPECT_STREQ(core->rootState()->name().c_str(), "OsTopState");
    // The root has been made but not yet run; its first update comes with the main loop.
    EXPECT_EQ(core->rootState()->stage(), BcState::kNotStarted);
}

// Whether the directory aliases are registered, seen through a script that uses one.
bool aliasesRegistered(const TempDirectory& folder)
{
    // The relative name works because the fixture has made this folder the working directory. With
    // the alias registered, "#fontsdir/x" is read as "Scripts/Fonts/x"; otherwise the token does
    // not match and the answer is false.
    folder.write("alias-probe.txt", "#fontsdir/x");
    BcTokeniser reader("alias-probe.txt");
    return !reader.atEnd() && reader.token(0) == BcString("Scripts/Fonts/x");
}

TEST_F(CoreTest, EachStartUpStepLeavesTheEngineAsTheNextExpectsIt)
{
    // A size other than the default 640x480 makes it visible in the createWindow text that the
    // file was read before the window was made.
    folder.write("Game.ini", "Width 800\nHeight 600\n");
    std::vector<std::string> states;
    core->setStepObserver(
        [&](const char* step)
        {
            // back() needs at least one recorded call. That holds because the first observed step
            // is the application's own initialise.
            states.push_back(std::string(step) + ": app=" + application.calls.back() +
                             " aliases=" + std::to_string(aliasesRegistered(folder)) +
                             " frames=" + std::to_string(RcRenderer::instance()->frameNumber()) +
                             " " + engineState());
        });

    core->startUp();

    // Twelve steps in a fixed order: each one's effect appears exactly after it.
    const std::vector<std::string> expected = {
        "initialise: app=initialise aliases=0 frames=0 log='' renderer=0 console=0 sound=0 "
        "game=0 root=0",
        "gameEarlyInitialise: app=initialise aliases=0 frames=0 log='' renderer=0 console=0 "
        "sound=0 game=0 root=0",
        "directoryAliases: app=initialise aliases=1 frames=0 log='' renderer=0 console=0 "
        "sound=0 game=0 root=0",
        "banner: app=initialise aliases=1 frames=0 log='Initialising OsCore...' renderer=0 "
        "console=0 sound=0 game=0 root=0",
        "screenSize: app=initialise aliases=1 frames=0 log='Initialising OsCore...' renderer=0 "
        "console=0 sound=0 game=0 root=0",
        "createWindow: app=createWindow 800x600 aliases=1 frames=0 log='Initialising OsCore...' "
        "renderer=0 console=0 sound=0 game=0 root=0",
        "display: app=showWindow aliases=1 frames=0 log='   .Renderer OK' renderer=1 console=0 "
        "sound=0 game=0 root=0",
        "input: app=initDevices aliases=1 frames=0 log='   .Renderer OK' renderer=1 console=0 "
        "sound=0 game=0 root=0",
        "console: app=initDevices aliases=1 frames=1 log='   .Renderer OK' renderer=1 console=1 "
        "sound=0 game=0 root=0",
        "sound: app=initDevices aliases=1 frames=1 log='   .Renderer OK' renderer=1 console=1 "
        "sound=1 game=0 root=0",
        "game: app=initDevices aliases=1 frames=1 log='   .Renderer OK' renderer=1 console=1 "
        "sound=1 game=1 root=0",
        "root: app=initDevices aliases=1 frames=1 log='   .Renderer OK' renderer=1 console=1 "
        "sound=1 game=1 root=1",
    };
    // The screenSize step leaves this text as it was; its result shows one line later, in the
    // window asked for at 800x600.
    EXPECT_EQ(states, expected);
}

TEST_F(CoreTest, EachShutdownStepTakesDownOneServiceInOrder)
{
    std::vector<std::string> states;
    // A count shows more than a flag would: a second shutdownDevices or close would read 2.
    auto count = [&](const char* call)
    { return std::to_string(std::count(application.calls.begin(), application.calls.end(), call)); };
    application.onPump = [&](int pump)
    {
        // The fake has no window that could activate the core, so the test does it at each pump.
        // The quit at pump 2 then lets the loop end.
        core->setActive(1);
        if (pump == 2)
            core->requestQuit();
    };
    core->startUp();
    // Installed after startUp(), so the start-up steps are not in the list.
    core->setStepObserver(
        [&](const char* step)
        {
            states.push_back(std::string(step) +
                             ": game=" + std::to_string(core->gameTopState() != nullptr) +
                             " devicesShut=" + count("shutdownDevices") +
                             " console=" + std::to_string(BcConsole::instance() != nullptr) +
                             " shadersShut=" +
                             std::to_string(RcShaderManager::instance()->isShutDown()) +
                             " renderer=" + std::to_string(RcRenderer::instance()->isInitialised()) +
                             " closed=" + count("close"));
        });
    core->mainLoop();
    core->shutDown();

    // The sound device's close (the third step) changes nothing visible while no output
    // exists; its place is kept by the steps around it.
    const std::vector<std::string> expected = {
        "stopGame: game=0 devicesShut=0 console=1 shadersShut=0 renderer=1 closed=0",
        "input: game=0 devicesShut=1 console=1 shadersShut=0 renderer=1 closed=0",
        "sound: game=0 devicesShut=1 console=1 shadersShut=0 renderer=1 closed=0",
        "console: game=0 devicesShut=1 console=0 shadersShut=0 renderer=1 closed=0",
        "shaders: game=0 devicesShut=1 console=0 shadersShut=1 renderer=1 closed=0",
        "renderer: game=0 devicesShut=1 console=0 shadersShut=1 renderer=0 closed=0",
        "close: game=0 devicesShut=1 console=0 shadersShut=1 renderer=0 closed=1",
    };
    EXPECT_EQ(states, expected);
}

TEST_F(CoreTest, StartUpRegistersTheThirteenDirectoryAliases)
{
    core->startUp();
    const std::vector<std::pair<std::string, std::string>> aliases = {
        {"#shadersdir", "Shaders"},
        {"#configuredir", "Configure"},
        {"#animsdir", "Resources/Animations"},
        {"#texturesdir", "Resources/Textures"},
        {"#modelsdir", "Resources/Models"},
        {"#soundsdir", "Resources/Sounds"},
        {"#musicdir", "Resources/Sounds/Music"},
        {"#bonedmodelsdir", "Scripts/BonedModels"},
        {"#dispatchdir", "Scripts/DispatchScripts"},
        {"#partsysdir", "Scripts/ParticleScripts"},
        {"#audiodir", "Scripts/AudioScripts"},
        {"#effectsdir", "Scripts/Effects"},
        {"#fontsdir", "Scripts/Fonts"},
    };
    std::string text;
    // Puts one alias on each line, so that the reading loop below can step through the file and
    // the table together.
    for (const auto& alias : aliases)
        text += alias.first + "/x.txt\n";
    folder.write("paths.txt", text);

    BcTokeniser reader("paths.txt", true);
    for (const auto& alias : aliases)
    {
        // Asserted before the token is read, so a file that ends early stops the test here.
        ASSERT_FALSE(reader.atEnd());
        EXPECT_STREQ(reader.token(0).c_str(), (alias.second + "/x.txt").c_str());
        reader.nextLine();
    }
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(CoreTest, WindowSizeComesFromGameIni)
{
    struct Case
    {
        const char* ini; // null: no file
        int32_t width;
        int32_t height;
    };
    // Keys are matched without regard to case, and the last line for a key wins: 800 and then 1280
    // gives 1280. A line with two values or none is passed over. Sizes run from 1 to 8192, so 8192
    // is taken and 8193 is not, and a number too long for an integer is refused like any other bad
    // size.
    const Case cases[] = {
        {nullptr, 640, 480},
        {"Width 800\nHeight 600\n", 800, 600},
        {"width 1024\n", 1024, 480},
        {"Width 800 600\nHeight\n", 640, 480},
        {"Width 800\nWidth 1280\nHEIGHT 720\n", 1280, 720},
        {"FullScreen 1\nWidth 320\n", 320, 480},
        // Not a usable size: the size stays as it was.
        {"Width abc\nHeight -5\n", 640, 480},
        {"Width 0\nHeight 9000\n", 640, 480},
        {"Width 8192\nHeight 8193\n", 8192, 480},
        {"Width 99999999999999999999\n", 640, 480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ini ? c.ini : "(no Game.ini)");
        // Removes the previous case's file, without which a case with no file would read old
        // settings. A failed removal, as in the first round, does not matter.
        std::remove((folder.path() + "/Game.ini").c_str());
        if (c.ini)
            folder.write("Game.ini", c.ini);
        // The caller supplies the defaults. Each dimension is replaced on its own, so "width 1024"
        // alone gives 1024 by 480.
        int32_t width = 640;
        int32_t height = 480;
        core->readScreenSize(width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(CoreTest, TheWindowAndTheRendererAreMadeAtTheIniSize)
{
    folder.write("Game.ini", "Width 800\nHeight 600\nFullScreen 2\n");
    core->startUp();
    // Entry 0 is the application's initialise and entry 1 the window's creation, as no pump is
    // recorded before them.
    EXPECT_EQ(application.calls[1], "createWindow 800x600");
    EXPECT_EQ(RcRenderer::instance()->screenWidth(), 800u);
    EXPECT_EQ(RcRenderer::instance()->screenHeight(), 600u);
    EXPECT_TRUE(RcRenderer::instance()->isFullScreen());
}

// A window size the graphics device cannot make is said once in a start-up, by one rule: the
// window and the back buffer both keep the size as it was.
TEST_F(CoreTest, ASizeThatCannotBeMadeIsSaidOnceAndKeepsTheSize)
{
    // Just the width is out of range. The height of 960 is still taken, which makes the window
    // 640x960.
    folder.write("Game.ini", "Width 99999\nHeight 960\n");
    testing::internal::CaptureStdout();
    core->startUp();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(application.calls[1], "createWindow 640x960");
    EXPECT_EQ(RcRenderer::instance()->screenWidth(), 640u);
    EXPECT_EQ(RcRenderer::instance()->screenHeight(), 960u);
    const std::string line = "Game.ini: \"Width 99999\" is not a window size (1 to 8192), so it "
                             "stays 640.";
    size_t said = 0;
    // Looks for the bare number and not the full sentence, so a second message in other words
    // would be counted as well.
    for (size_t at = printed.find("99999"); at != std::string::npos;
         at = printed.find("99999", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << printed;
    EXPECT_NE(printed.find("outputDebugString: " + line + "\n"), std::string::npos) << printed;
}

// A game top state that records, at each of its hooks, the frame and the counters of the
// services around it.
class RecordingGame : public BcState
{
public:
    // The journal is held by reference and written to even from the destructor, so it must outlive
    // this state.
    explicit RecordingGame(std::vector<std::string>& journal) : m_journal(journal)
    {
        setName("RecordingGame");
    }
    ~RecordingGame() override { m_journal.push_back("deleted"); }

    // Where the game time of the last drawing goes, and where the frame number comes from.
    double* lastRenderTime = nullptr;
    // Both pointers must be set before the first hook runs, since the hooks use them without a
    // check.
    int* frame = nullptr;

protected:
    void onFirstUpdate() override { note("first"); }
    int32_t run() override
    {
        note("run");
        return 0;
    }
    int32_t leaveStep() override
    {
        // Returning 1 finishes the leaving at once: the journal shows a single leave followed by
        // the deletion.
        note("leave");
        return 1;
    }
    void render() override
    {
        note("draw");
        *lastRenderTime = BcFrameClock::instance()->gameTime();
    }
    void renderLeaving() override
    {
        note("drawLeaving");
        *lastRenderTime = BcFrameClock::instance()->gameTime();
    }

private:
    void note(const std::string& hook)
    {
        BcDisplaySystem* display = BcDisplaySystem::instance();
        m_journal.push_back(hook + "@" + std::to_string(*frame) +
                            " begun=" + std::to_string(display->framesBegun()) +
                            " ended=" + std::to_string(display->framesEnded()) +
                            " sound=" + std::to_string(SndDevice::instance()->updateCount()));
    }

    std::vector<std::string>& m_journal;
};

class MainLoopTest : public CoreTest
{
protected:
    // Starts up with a recording game top state in place of the game's.
    void startWithRecordingGame()
    {
        core->startUp();
        // The game can be replaced here because the root does not adopt it until the first frame;
        // until then it has no parent.
        delete core->gameTopState();
        game = new RecordingGame(journal);
        // The pump count is raised at the start of a pump, before that frame's work, so it serves
        // as the number of the frame being run.
        game->frame = &application.pumps;
        game->lastRenderTime = &lastRenderTime;
        core->setGameTopState(game);
        core->setActive(1);
    }

    std::vector<std::string> journal;
    double lastRenderTime = -1.0;
    RecordingGame* game = nullptr;
};

TEST_F(MainLoopTest, FramesRunInputClockUpdateDrawConsoleAndSoundInOrder)
{
    startWithRecordingGame();
    application.onPump = [&](int pump)
    {
        // The callback runs inside the pump, so frame 4 itself already sees the quit.
        if (pump == 4)
            core->requestQuit();
        // Ends a loop that missed its quit, so the test fails instead of hanging.
        if (pump > 50)
        {
            ADD_FAILURE() << "the loop did not end";
            core->rootState()->requestExit();
        }
    };

    core->mainLoop();

    // Start-up drew one frame. The root adopts the game in frame 1; the game has its first
    // update in frame 2. Each update sees the frames begun so far, each drawing the frame
    // begun but not ended, and the sound one frame behind. The quit of frame 4 makes the
    // root leave; the game leaves in frame 5, and that frame draws nothing.
    const std::vector<std::string> expected = {
        "first@2 begun=2 ended=2 sound=1",
        "run@2 begun=2 ended=2 sound=1",
        "draw@2 begun=3 ended=2 sound=1",
        "run@3 begun=3 ended=3 sound=2",
        "draw@3 begun=4 ended=3 sound=2",
        "run@4 begun=4 ended=4 sound=3",
        "drawLeaving@4 begun=5 ended=4 sound=3",
        "leave@5 begun=5 ended=5 sound=4",
        "deleted",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(core->rootState(), nullptr);
    EXPECT_EQ(core->frameCount(), 5);
    EXPECT_EQ(application.pumps, 5);
    // The sound device's last update used the same game time as the last drawing. The double is
    // narrowed to float so that the two can be compared exactly.
    EXPECT_EQ(SndDevice::instance()->lastUpdateTime(), static_cast<float>(lastRenderTime));
    // One frame comes from start-up and four from the loop, as frame 5 draws nothing.
    EXPECT_EQ(RcRenderer::instance()->frameNumber(), 5);
}

TEST_F(MainLoopTest, NothingRunsWhileInactiveAndAQuitStillEndsTheLoop)
{
    startWithRecordingGame();
    std::vector<int> framesSeen;
    application.onPump = [&](int pump)
    {
        // Taken before the frame of the same pump runs, so the first entry is 0. Switching the
        // flag below likewise affects the current pump: pump 3 already runs no frame, and pump 6
        // runs one.
        framesSeen.push_back(core->frameCount());
        if (pump == 3)
            core->setActive(0);
        if (pump == 6)
            core->setActive(1);
        if (pump == 8)
            core->setActive(0);
        if (pump == 10)
            core->requestQuit(); // closing an inactive window
        if (pump > 50)
        {
            ADD_FAILURE() << "the loop did not end";
            core->setActive(1);
        }
    };

    core->mainLoop();

    // Pumps 3-5 and 8-9 ran no frame; the quit at pump 10 runs frames although inactive.
    EXPECT_EQ(framesSeen, (std::vector<int>{0, 1, 2, 2, 2, 2, 3, 4, 4, 4, 5}));
    EXPECT_EQ(core->rootState(), nullptr);
    int updates = 0;
    for (const std::string& call : application.calls)
        updates += call == "updateDevices" ? 1 : 0;
    // Devices are polled per frame and not per pump. Of the eleven pumps, 1, 2, 6, 7, 10 and 11
    // ran a frame, which makes six polls.
    EXPECT_EQ(updates, 6);
    // One from start-up and five from the loop: the sixth frame, in which the root finishes,
    // begins no drawing.
    EXPECT_EQ(BcDisplaySystem::instance()->framesBegun(), 1 + 5);
}

TEST_F(MainLoopTest, AQuitDuringStartUpIsKeptForTheRoot)
{
    application.probe = [&](const std::string& call)
    {
        // The devices are initialised before the root is made, so the core has to keep the request
        // and pass it on when the root exists.
        if (call == "initDevices")
            core->requestQuit();
    };
    core->startUp();
    ASSERT_NE(core->rootState(), nullptr);
    EXPECT_EQ(core->rootState()->exitFlag(), 1);
    core->setActive(0); // the pending quit alone lets the frames run
    application.onPump = [&](int pump)
    {
        if (pump > 50)
            core->rootState()->requestExit(), core->setActive(1), ADD_FAILURE();
    };
    core->mainLoop();
    EXPECT_EQ(core->frameCount(), 2);
}

TEST_F(MainLoopTest, TheExitActionEndsTheProgramOnceTheConsoleHasClosed)
{
    core->startUp();
    core->setActive(1);
    OsActionMap* actions = OsActionMap::instance();
    // The key name is looked up through the application's devices, so the binding is made after
    // start-up has initialised them.
    actions->bindKey(actions->intern("ExitGame"), "Escape", OsActionMap::kAtOrAbove, 1.0f);
    int exitPressedAt = 0;
    application.onPump = [&](int pump)
    {
        // The console is full screen until the game's first update closes it (frame 2);
        // from frame 3 the action map takes the keys.
        if (pump == 3)
        {
            exitPressedAt = pump;
            // Goes straight to the fake's keyboard object, as there is no window to send a
            // message. It happens during the pump, ahead of that frame's input update.
            application.keyboard.onKey(27, 1);
        }
        if (pump > 50)
            core->rootState()->requestExit(), ADD_FAILURE();
    };
    core->mainLoop();
    // Fails if the loop ended before the key was pressed, in which case the checks below would
    // prove nothing about the exit action.
    EXPECT_EQ(exitPressedAt, 3);
    // The front end leaves after its three closing frames.
    EXPECT_EQ(core->frameCount(), 7);
    EXPECT_EQ(ZezovTopState::game(), nullptr); // the game left and was deleted first
    // The console still exists here because the main loop has ended but shutDown() has not run.
    EXPECT_EQ(BcConsole::instance()->displayMode(), BcConsole::kClosing);
}

TEST_F(CoreTest, ShutDownRunsOnceInOrder)
{
    std::vector<std::string> atClose;
    application.probe = [&](const std::string& call)
    {
        if (call != "close")
            return;
        // The texts are taken while close is being called, so they show what had already been
        // taken down before the application itself.
        atClose.push_back("game=" + std::to_string(core->gameTopState() != nullptr));
        atClose.push_back("console=" + std::to_string(BcConsole::instance() != nullptr));
        atClose.push_back("shaders=" + std::to_string(RcShaderManager::instance()->isShutDown()));
        atClose.push_back("renderer=" + std::to_string(RcRenderer::instance()->isInitialised()));
    };
    application.onPump = [&](int pump)
    {
        core->setActive(1);
        if (pump == 2)
            core->requestQuit();
    };

    core->run();
    // run() has already shut the core down, so this second call must add nothing: the sequence
    // keeps one shutdownDevices and one close, and atClose holds four entries and not eight.
    core->shutDown();

    EXPECT_EQ(application.sequence(), "initialise, createWindow 640x480, onWindowCreated, "
                                      "showWindow, initDevices, shutdownDevices, close");
    EXPECT_EQ(atClose,
              (std::vector<std::string>{"game=0", "console=0", "shaders=1", "renderer=0"}));
    EXPECT_TRUE(core->isShutDown());
}

TEST_F(CoreTest, LogIsCutToItsBuffer)
{
    const std::string longText(5000, 'x');
    core->log("%s and more", longText.c_str());
    // The longest text is one character short of the buffer, which leaves room for the terminating
    // zero. The suffix after the long argument is cut off with the rest.
    EXPECT_EQ(std::strlen(core->lastLog()), static_cast<size_t>(OsCore::kLogBufferSize - 1));
    core->logBanner();
    // A new line replaces the previous one in the buffer, so nothing of the long text is left
    // behind the banner.
    EXPECT_STREQ(core->lastLog(), "Initialising OsCore...\r\n");
}

TEST_F(CoreTest, ForwardsToTheApplication)
{
    BcString text;
    // The fake overrides neither this nor the two calls that follow, so the expected values are
    // the plain defaults.
    EXPECT_STREQ(core->commandLine(text).c_str(), "");
    EXPECT_EQ(core->setSaveDirectory("saves/"), 0);
    EXPECT_EQ(core->gameInterface(), nullptr);
    core->setApplication(nullptr);
    // With no application set, asking for the user name still works and gives an empty text.
    EXPECT_STREQ(core->userName(text).c_str(), "");
}

} // namespace
