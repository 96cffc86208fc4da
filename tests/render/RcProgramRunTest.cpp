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
        environment.set("ZEZOV_LOCK_DIR", lockFolder.path().c_str());
        environment.set("ZEZOV_VIRTUAL_CLOCK", "1");
        environment.set("ZEZOV_WINDOW_SCRIPT_FILE", nullptr);
    }
    ~ProgramRunTest() override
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

TEST_F(ProgramRunTest, TheLastFramePresentedIsTheRenderersClearAtTheSizeOfGameIni)
{
    folder.write("Game.ini", "Width 96\nHeight 64\n");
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
    for (uint32_t pixel : frames->frame())
        ASSERT_EQ(pixel, RcRenderer::kFrameClearColour);
    EXPECT_EQ(RcDevice::instance()->device(), nullptr);
}

TEST_F(ProgramRunTest, AScreenSizeTheDeviceCannotMakeRunsAt640By480)
{
    folder.write("Game.ini", "Width 9000\nHeight 64\n");
    environment.set("ZEZOV_WINDOW_SCRIPT", "2 close");
    sys::InstanceLock lock;
    ASSERT_EQ(createCoreMutex(lock), kExitOk);
    const std::string log = logOf([&] { EXPECT_EQ(runApplication(BcString(), lock), kExitOk); });
    EXPECT_NE(log.find("using 640 x 480"), std::string::npos) << log;
    const sys::HeadlessPresenter* frames = RcDevice::instance()->headlessPresenter();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->width(), 640u);
    EXPECT_EQ(frames->height(), 480u);
}

} // namespace
