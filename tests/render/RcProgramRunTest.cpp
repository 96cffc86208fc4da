#include "base/BcConsole.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "platform/OsActionMap.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "platform/OsMain.h"
#include "render/RcShaderManager.h"
#include "scene/GsGraphics.h"
#include "sound/SndDevice.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "sys/os/InstanceLock.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tools/TgaWriter.h"

namespace
{

// The game program's own start-up, main loop and shutdown, run headless in this process on
// a scripted window, so that the last frame it presented can be read back.
class ProgramRunTest : public RenderTest
{
protected:
    ProgramRunTest() : cwd(folder.path())
    {
        environment.set("ZEZOV_VIDEO", "headless");
        environment.set("ZEZOV_PAD", "none");
        environment.set("ZEZOV_AUDIO", "null");
        environment.set("ZEZOV_LOCK_DIR", lockFolder.path().c_str());
        environment.set("ZEZOV_VIRTUAL_CLOCK", "1");
        environment.set("ZEZOV_WINDOW_SCRIPT_FILE", nullptr);
    }
    ~ProgramRunTest() override { tearDownProgram(); }

    // The singletons a run leaves behind, so that another run can start afresh.
    static void tearDownProgram()
    {
        shutdownConsole();
        OsCore::destroyInstance();
        OsInputManager::destroyInstance();
        OsActionMap::destroyInstance();
        BcDisplaySystem::destroyInstance();
        GsGraphics::destroyInstance();
        RcShaderManager::destroyInstance();
        SndDevice::destroyInstance();
        BcResourceManager::destroyInstance();
        BcFrameClock::destroyInstance();
    }

    TempDirectory folder;
    TempDirectory lockFolder;
    ScopedWorkingDirectory cwd;
    ScopedEnvironment environment;
};

TEST_F(ProgramRunTest, TheLastFramePresentedIsTheConsoleBackdropAtTheSizeOfGameIni)
{
    folder.write("Game.ini", "Width 96\nHeight 64\n");
    // The console starts full screen with its backdrop, a dark blue picture.
    tools::TgaFile backdrop;
    backdrop.width = 2;
    backdrop.height = 2;
    backdrop.descriptor = 0x28;
    for (int i = 0; i < 4; ++i)
        backdrop.pixelData += std::string("\x80\x00\x00\xFF", 4);
    folder.write("shaders/console/console.tga", tools::writeTga(backdrop));
    environment.set("ZEZOV_WINDOW_SCRIPT", "5 close");
    sys::InstanceLock lock;
    ASSERT_EQ(createCoreMutex(lock), kExitOk);
    const std::string log = logOf([&] { EXPECT_EQ(runApplication(BcString(), lock), kExitOk); });
    EXPECT_NE(log.find("RcRenderer: 96 x 64 windowed"), std::string::npos) << log;
    EXPECT_NE(log.find("RcRenderer: shut down"), std::string::npos) << log;

    const sys::HeadlessPresenter* frames = RcDevice::instance()->headlessPresenter();
    ASSERT_NE(frames, nullptr);
    // Every frame the renderer ended was presented: the console's start-up frame and one
    // for each frame of the main loop.
    EXPECT_GT(RcRenderer::instance()->frameNumber(), 1);
    EXPECT_EQ(frames->frameCount(), static_cast<uint32_t>(RcRenderer::instance()->frameNumber()));
    ASSERT_EQ(frames->width(), 96u);
    ASSERT_EQ(frames->height(), 64u);
    // The console is sliding up out of sight: its backdrop covers the top of the frame,
    // the renderer's clear shows below it.
    constexpr uint32_t kBackdrop = 0xFF000080u;
    for (uint32_t x = 0; x < frames->width(); ++x)
        ASSERT_EQ(frames->pixel(x, 0), kBackdrop);
    for (uint32_t pixel : frames->frame())
        ASSERT_TRUE(pixel == kBackdrop || pixel == RcRenderer::kFrameClearColour) << pixel;
    EXPECT_EQ(RcDevice::instance()->device(), nullptr);
}

// A side the device cannot make keeps its size, for the window and the back buffer alike, by
// one rule said once: the run goes on at 640 x 64.
TEST_F(ProgramRunTest, ASideTheDeviceCannotMakeKeepsItsSizeAndIsSaidOnce)
{
    folder.write("Game.ini", "Width 9000\nHeight 64\n");
    environment.set("ZEZOV_WINDOW_SCRIPT", "2 close");
    sys::InstanceLock lock;
    ASSERT_EQ(createCoreMutex(lock), kExitOk);
    const std::string log = logOf([&] { EXPECT_EQ(runApplication(BcString(), lock), kExitOk); });
    const std::string line = "Game.ini: \"Width 9000\" is not a window size (1 to 8192), so it "
                             "stays 640.\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("9000"), log.rfind("9000")) << log; // said once
    const sys::HeadlessPresenter* frames = RcDevice::instance()->headlessPresenter();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->width(), 640u);
    EXPECT_EQ(frames->height(), 64u);
}

// The device draws with tile workers by default; their number must not change a pixel of any
// frame of a run on the virtual clock.
TEST_F(ProgramRunTest, FramesAreTheSameWithoutAndWithTileWorkers)
{
    environment.set("ZEZOV_WINDOW_SCRIPT", "120 close");
    struct Run
    {
        uint32_t frames;
        uint64_t digest;
        std::vector<uint32_t> last;
    };
    auto run = [&](const char* workers)
    {
        environment.set("ZEZOV_GPU_WORKERS", workers);
        sys::InstanceLock lock;
        EXPECT_EQ(createCoreMutex(lock), kExitOk);
        logOf([&] { EXPECT_EQ(runApplication(BcString(), lock), kExitOk); });
        const sys::HeadlessPresenter* frames = RcDevice::instance()->headlessPresenter();
        Run result = {0, 0, {}};
        if (frames)
            result = {frames->frameCount(), frames->digest(), frames->frame()};
        tearDownProgram();
        return result;
    };
    const Run alone = run("0");
    const Run shared = run("3");
    EXPECT_GE(alone.frames, 120u);
    EXPECT_EQ(shared.frames, alone.frames);
    EXPECT_EQ(shared.digest, alone.digest);
    EXPECT_TRUE(shared.last == alone.last);
}

} // namespace
