/*
 * Checks the life of the graphics device: initialisation with its fallbacks, the render targets,
 * effects and vertex declarations it builds, presenting, and recovery after a loss. The tests
 * share the single RcDevice instance and often call init on it again, so each init has to replace
 * what the one before it set up. Tests that need another desktop format or shader version install
 * their own graphics system before init, because init is what reads it. The reset tests compare
 * counts of the device's objects before, during and after a present, which is where a lost device
 * is rebuilt.
 */
#include "render/RcDevice.h"
#include "render/RcVertex.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/GpuSystem.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "sys/window/HeadlessWindow.h"
#include "tests/render/RenderTestSupport.h"

#include <cstddef>
#include <string>
#include <vector>

namespace
{

class DeviceTest : public RenderTest
{
protected:
    ~DeviceTest() override
    {
        // The reference from create belongs to the test. Releasing it in the destructor also
        // covers a test that an ASSERT leaves early, and the pointer is null where ownSystem was
        // not called.
        if (system)
            system->release();
    }

    // A graphics system the device will use, for tests that change what it reports.
    sys::GpuSystem* ownSystem()
    {
        // Call this before init and once per test: init acts on what the system reports, and a
        // second call would overwrite the pointer to the first system.
        system = sys::GpuSystem::create();
        device->useSystem(system);
        return system;
    }

    RcDevice* device = RcDevice::instance();
    sys::GpuSystem* system = nullptr;
};

TEST_F(DeviceTest, PresentParametersForAWindowAndForFullScreen)
{
    struct Case
    {
        int32_t fullScreen;
        sys::Format desktop;
        sys::Format backBuffer;
        sys::SwapEffect swap;
        int32_t windowed;
    };
    // In a window the back buffer takes the desktop's format. In full screen an a8r8g8b8 desktop
    // still gives an x8r8g8b8 back buffer, and the swap effect changes from discard to flip.
    const Case cases[] = {
        {0, sys::Format::x8r8g8b8, sys::Format::x8r8g8b8, sys::SwapEffect::discard, 1},
        {0, sys::Format::a8r8g8b8, sys::Format::a8r8g8b8, sys::SwapEffect::discard, 1},
        {1, sys::Format::a8r8g8b8, sys::Format::x8r8g8b8, sys::SwapEffect::flip, 0},
        // Only 1 means full screen.
        {2, sys::Format::x8r8g8b8, sys::Format::x8r8g8b8, sys::SwapEffect::discard, 1},
    };
    ownSystem();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fullScreen);
        // The mode is set before each init, since the back buffer format is chosen from it at that
        // moment. The same device is initialised again for each row without a shutdown in between.
        system->setDisplayMode({1920, 1080, 60, c.desktop});
        ASSERT_EQ(device->init(nullptr, 64, 48, c.fullScreen, 1), 1);
        const sys::PresentParameters& p = device->presentParameters();
        EXPECT_EQ(p.backBufferWidth, 64u);
        EXPECT_EQ(p.backBufferHeight, 48u);
        EXPECT_EQ(p.backBufferFormat, c.backBuffer);
        EXPECT_EQ(p.backBufferCount, 1u);
        EXPECT_EQ(p.multiSampleType, 0u);
        EXPECT_EQ(p.swapEffect, c.swap);
        EXPECT_EQ(p.windowed, c.windowed);
        EXPECT_EQ(p.enableAutoDepthStencil, 1);
        EXPECT_EQ(p.autoDepthStencilFormat, sys::Format::d24s8);
        EXPECT_EQ(p.presentationInterval, sys::kPresentIntervalDefault);
        EXPECT_EQ(p.presenter, device->headlessPresenter());
        // The flag is normalised: init with 2 makes a windowed device, which reports 0 here and
        // not the 2 it was given.
        EXPECT_EQ(device->isFullscreen(), c.windowed ? 0 : 1);
        EXPECT_EQ(device->vSync(), 1);
        EXPECT_EQ(device->isReady(), 1);
        const sys::Viewport& v = device->viewport();
        EXPECT_EQ(v.width, 64u);
        EXPECT_EQ(v.height, 48u);
        EXPECT_EQ(v.maxZ, 1.0f);
    }
}

TEST_F(DeviceTest, VertexProcessingFollowsTheVertexShaderVersion)
{
    ownSystem();
    // The two versions used here differ by one and lie on either side of the limit: 0xFFFE0101
    // gets hardware vertex processing, 0xFFFE0100 gets software.
    system->setVertexShaderVersion(0xFFFE0101u);
    ASSERT_EQ(device->init(nullptr, 32, 32, 0, 0), 1);
    EXPECT_EQ(device->isHardwareVertexProcessing(), 1);
    EXPECT_EQ(device->hasHardwareTnl(), 1);
    EXPECT_EQ(device->device()->behaviourFlags(), sys::kCreateHardwareVertexProcessing);

    // The changed version takes effect through a new init on the same device, so the choice must
    // not be kept from the first one.
    system->setVertexShaderVersion(0xFFFE0100u);
    ASSERT_EQ(device->init(nullptr, 32, 32, 0, 0), 1);
    EXPECT_EQ(device->isHardwareVertexProcessing(), 0);
    EXPECT_EQ(device->hasHardwareTnl(), 0);
    EXPECT_EQ(device->device()->behaviourFlags(), sys::kCreateSoftwareVertexProcessing);
}

TEST_F(DeviceTest, ADesktopThatIsNotIn32BitColourGivesNoDevice)
{
    ownSystem()->setDisplayMode({1024, 768, 60, sys::Format::r5g6b5});
    // A 16 bit desktop makes init return 0. The calls after it have to cope with a device that was
    // never made: present returns 0, and beginScene simply has to come back.
    EXPECT_EQ(device->init(nullptr, 32, 32, 0, 0), 0);
    EXPECT_EQ(device->isReady(), 0);
    EXPECT_EQ(device->present(), 0);
    device->beginScene();
}

TEST_F(DeviceTest, AScreenSizeTheDeviceCannotHoldFallsBackTo640By480)
{
    struct Case
    {
        int32_t width, height;
        int32_t expectedWidth, expectedHeight;
    };
    // Each side may be 1 to 8192. If either is outside, both are replaced, so 8193 x 8 becomes 640
    // x 480 and not 640 x 8. The lowest int is written as a subtraction because 2147483648 does
    // not fit an int literal.
    const Case cases[] = {
        {1, 1, 1, 1},        {8192, 2, 8192, 2},  {2, 8192, 2, 8192},
        {0, 480, 640, 480},  {640, 0, 640, 480},  {-5, 100, 640, 480},
        {8193, 8, 640, 480}, {8, 8193, 640, 480}, {-2147483647 - 1, 2147483647, 640, 480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string log =
            logOf([&] { EXPECT_EQ(device->init(nullptr, c.width, c.height, 0, 0), 1); });
        EXPECT_EQ(device->width(), c.expectedWidth);
        EXPECT_EQ(device->height(), c.expectedHeight);
        // The fallback size has to reach everything built from it, so render target 0 and the real
        // back buffer are checked as well as the device's own figures.
        EXPECT_EQ(device->renderTarget(0).width, c.expectedWidth);
        sys::GpuSurface* backBuffer = nullptr;
        ASSERT_EQ(device->device()->getBackBuffer(0, 0, &backBuffer), sys::kGpuOk);
        EXPECT_EQ(backBuffer->width(), static_cast<uint32_t>(c.expectedWidth));
        EXPECT_EQ(backBuffer->height(), static_cast<uint32_t>(c.expectedHeight));
        // The reference taken by getBackBuffer is given back before the next case initialises the
        // device again.
        backBuffer->release();
        // The message must appear exactly when a size was replaced, so a small but valid 1 x 1 has
        // to stay silent.
        const bool fellBack = c.width != c.expectedWidth || c.height != c.expectedHeight;
        EXPECT_EQ(log.find("cannot be made; using 640 x 480") != std::string::npos, fellBack)
            << log;
    }
}

TEST_F(DeviceTest, TheThirteenRenderTargetsHaveTheirSizesAndFormats)
{
    ownSystem()->setDisplayMode({1920, 1080, 60, sys::Format::a8r8g8b8});
    ASSERT_EQ(device->init(nullptr, 100, 60, 0, 0), 1);
    // Only target 0 follows the screen size. Targets 1 to 8 are 256 square, and 9 to 12 halve from
    // 8 down to 1.
    const int32_t sizes[RcDevice::kRenderTargetCount][2] = {
        {100, 60},  {256, 256}, {256, 256}, {256, 256}, {256, 256}, {256, 256}, {256, 256},
        {256, 256}, {256, 256}, {8, 8},     {4, 4},     {2, 2},     {1, 1}};
    for (int32_t i = 0; i < RcDevice::kRenderTargetCount; ++i)
    {
        SCOPED_TRACE(i);
        const RcRenderTarget record = device->renderTarget(i);
        ASSERT_NE(record.texture, nullptr);
        EXPECT_EQ(record.texture, device->renderTargetTexture(i));
        // The surface is filled in while a target is current, so after init it is null although
        // the texture exists.
        EXPECT_EQ(record.surface, nullptr);
        EXPECT_EQ(record.width, sizes[i][0]);
        EXPECT_EQ(record.height, sizes[i][1]);
        sys::SurfaceDesc desc;
        ASSERT_EQ(record.texture->levelDesc(0, &desc), sys::kGpuOk);
        EXPECT_EQ(record.texture->levelCount(), 1u);
        EXPECT_EQ(desc.width, static_cast<uint32_t>(sizes[i][0]));
        EXPECT_EQ(desc.height, static_cast<uint32_t>(sizes[i][1]));
        EXPECT_EQ(desc.format, sys::Format::a8r8g8b8);
        EXPECT_EQ(desc.pool, sys::Pool::defaultPool);
        EXPECT_TRUE(desc.usage & sys::kUsageRenderTarget);
        // Only targets 1 to 8 own a depth stencil, and it must match their 256 x 256 size. This is
        // also what decides whether setRenderTarget accepts a target.
        const bool shadowMap = i >= 1 && i <= 8;
        ASSERT_EQ(record.depth != nullptr, shadowMap);
        if (shadowMap)
        {
            EXPECT_EQ(record.depth->format(), sys::Format::d24s8);
            EXPECT_EQ(record.depth->width(), 256u);
            EXPECT_EQ(record.depth->height(), 256u);
        }
    }
    // Indexes just outside 0 to 12 give null instead of reading past the table.
    EXPECT_EQ(device->renderTargetTexture(-1), nullptr);
    EXPECT_EQ(device->renderTargetTexture(13), nullptr);
}

TEST_F(DeviceTest, SixEffectsAreMadeAndFoundByName)
{
    ASSERT_EQ(device->init(nullptr, 32, 32, 0, 0), 1);
    const char* names[] = {"VsSingleBonedLit", "VsMultiBonedLit", "VsShadow",
                           "VsStaticScene",    "VsFreeForm",      "VsLensFlare"};
    for (int32_t i = 0; i < RcDevice::kEffectCount; ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(RcDevice::effectName(i), names[i]);
        sys::GpuEffect* effect = device->effect(i);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name(), names[i]);
        // Each effect carries a technique with the effect's own name, so one string serves for
        // both.
        EXPECT_EQ(effect->setTechnique(names[i]), sys::kGpuOk);
        EXPECT_NE(device->declaration(i), nullptr);
    }
    EXPECT_EQ(device->effect(6), nullptr);
    EXPECT_EQ(device->declaration(-1), nullptr);
    EXPECT_EQ(RcDevice::effectName(6), nullptr);
    // The parameters the renderer's draws fill.
    float numbers[4] = {0.0f, 0.5f, 1.0f, 256.0f};
    EXPECT_EQ(device->effect(RcDevice::kStaticScene)->setFloatArray("g_fNumbers", numbers, 4),
              sys::kGpuOk);
    EXPECT_EQ(device->effect(RcDevice::kStaticScene)->setFloat("g_fY", 0.0f), sys::kGpuOk);
    float palette[144] = {};
    EXPECT_EQ(device->effect(RcDevice::kMultiBonedLit)->setFloatArray("g_m4Skinning", palette, 144),
              sys::kGpuOk);
}

TEST_F(DeviceTest, TheDeclarationDescribesTheEngineVertex)
{
    ASSERT_EQ(device->init(nullptr, 32, 32, 0, 0), 1);
    for (int32_t i = 0; i < RcDevice::kEffectCount; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(device->declaration(i), nullptr);
        const sys::VertexLayout& l = device->declaration(i)->layout();
        // The expected offsets come from offsetof, so moving a member of RcVertex without changing
        // the declaration fails here and not as a garbled mesh.
        EXPECT_EQ(l.position, static_cast<int>(offsetof(RcVertex, position)));
        EXPECT_EQ(l.weights, static_cast<int>(offsetof(RcVertex, weights)));
        EXPECT_EQ(l.weightCount, 4);
        EXPECT_EQ(l.normal, static_cast<int>(offsetof(RcVertex, normal)));
        EXPECT_EQ(l.colour, static_cast<int>(offsetof(RcVertex, colour)));
        EXPECT_EQ(l.indices, static_cast<int>(offsetof(RcVertex, boneIndices)));
        EXPECT_EQ(l.texCoord[0], static_cast<int>(offsetof(RcVertex, texCoord0)));
        EXPECT_EQ(l.texCoord[1], static_cast<int>(offsetof(RcVertex, texCoord1)));
        EXPECT_EQ(l.size, sizeof(RcVertex));
    }
    // Read as a flexible vertex format the same bytes give the same layout.
    sys::VertexLayout fvf;
    // Buffers can be made with kFvfEngineVertex, so that code and the declaration must read the
    // same bytes alike. The offsets of weights and bone indices are not part of this comparison.
    ASSERT_TRUE(sys::VertexLayout::fromFvf(sys::kFvfEngineVertex, &fvf));
    const sys::VertexLayout& l = device->declaration(0)->layout();
    EXPECT_EQ(fvf.position, l.position);
    EXPECT_EQ(fvf.normal, l.normal);
    EXPECT_EQ(fvf.colour, l.colour);
    EXPECT_EQ(fvf.texCoord[0], l.texCoord[0]);
    EXPECT_EQ(fvf.texCoord[1], l.texCoord[1]);
    EXPECT_EQ(fvf.size, l.size);
}

// The device's current colour target and depth stencil, as (width of each, 0 for none).
std::pair<uint32_t, sys::GpuSurface*> currentTargets(sys::GpuDevice* device)
{
    sys::GpuSurface* target = nullptr;
    sys::GpuSurface* depth = nullptr;
    // Both getters hand out a reference, which is released again below. One left over would keep a
    // surface alive and could block a later reset.
    device->getRenderTarget(0, &target);
    device->getDepthStencilSurface(&depth);
    const uint32_t width = target ? target->width() : 0;
    if (target)
        target->release();
    if (depth)
        depth->release();
    // The depth pointer is returned without a reference of its own, so callers may compare it but
    // must not release it.
    return {width, depth};
}

TEST_F(DeviceTest, RenderTargetsBecomeCurrentAndTheBackBufferReturns)
{
    ASSERT_EQ(device->init(nullptr, 40, 30, 0, 0), 1);
    sys::GpuDevice* d = device->device();
    sys::GpuSurface* defaultDepth = currentTargets(d).second;

    // Records without their own depth stencil are not made current as a whole.
    for (int32_t i : {0, 9, 10, 11, 12, -1, 13})
    {
        SCOPED_TRACE(i);
        device->setRenderTarget(i);
        // The refused indexes leave the 40 pixel wide back buffer and the default depth stencil in
        // place, and the current target stays 0.
        EXPECT_EQ(currentTargets(d), std::make_pair(40u, defaultDepth));
        EXPECT_EQ(device->currentTarget(), 0);
    }

    device->setRenderTarget(3);
    EXPECT_EQ(device->currentTarget(), 3);
    EXPECT_NE(device->renderTarget(3).surface, nullptr);
    EXPECT_EQ(currentTargets(d), std::make_pair(256u, device->renderTarget(3).depth));
    // Making the target current resets the viewport to the whole target.
    sys::Viewport viewport;
    d->getViewport(&viewport);
    EXPECT_EQ(viewport.width, 256u);
    // A second target taken without ending the first does not keep the first's surface.
    device->setRenderTarget(5);
    EXPECT_EQ(device->renderTarget(3).surface, nullptr);
    // Ending a target and restoring the back buffer are two steps. After this one the default
    // depth stencil is back, but the colour target is still 256 wide. Only restoreRenderTarget
    // brings back the 40 wide back buffer.
    device->endRenderTarget();
    EXPECT_EQ(device->renderTarget(5).surface, nullptr);
    EXPECT_EQ(currentTargets(d), std::make_pair(256u, defaultDepth));
    device->restoreRenderTarget();
    EXPECT_EQ(currentTargets(d), std::make_pair(40u, defaultDepth));

    // A colour target changes render target 0 only.
    for (int32_t i : {0, 4, 9, 12})
    {
        SCOPED_TRACE(i);
        // Target 4 has a depth stencil of its own, yet setColourTarget must leave the default one
        // current. Targets 9 and 12, which setRenderTarget turns away, are accepted here.
        device->setColourTarget(i);
        EXPECT_EQ(device->currentTarget(), i);
        EXPECT_EQ(
            currentTargets(d),
            std::make_pair(static_cast<uint32_t>(device->renderTarget(i).width), defaultDepth));
        device->restoreRenderTarget();
        EXPECT_EQ(device->renderTarget(i).surface, nullptr);
        EXPECT_EQ(currentTargets(d), std::make_pair(40u, defaultDepth));
    }
}

TEST_F(DeviceTest, FramesArePresentedToTheHeadlessPresenterAndKeptAfterShutdown)
{
    ASSERT_EQ(device->init(nullptr, 8, 4, 0, 0), 1);
    sys::HeadlessPresenter* presenter = device->headlessPresenter();
    ASSERT_NE(presenter, nullptr);
    device->beginScene();
    device->device()->clear(0, nullptr, sys::kClearTarget, 0xFF204060u, 1.0f, 0);
    EXPECT_EQ(device->present(), 0);
    EXPECT_EQ(presenter->frameCount(), 1u);
    EXPECT_EQ(presenter->width(), 8u);
    // The last pixel of the 8 x 4 frame shows that the clear and the copy reached the far corner.
    EXPECT_EQ(presenter->pixel(7, 3), 0xFF204060u);

    device->shutdown();
    EXPECT_EQ(device->device(), nullptr);
    EXPECT_EQ(device->effect(0), nullptr);
    EXPECT_EQ(device->renderTargetTexture(0), nullptr);
    EXPECT_EQ(device->present(), 0);
    // The presenter outlives the device's shutdown, so the last frame can still be read when
    // device, effects and targets are already gone.
    ASSERT_EQ(device->headlessPresenter(), presenter);
    EXPECT_EQ(presenter->pixel(0, 0), 0xFF204060u);
}

// What a hook sees of the device when it runs.
struct DeviceSnapshot
{
    // No real state is -1, so a hook that never ran is told apart from one that saw a device not
    // ready, which gives 0.
    int32_t ready = -1;
    int32_t targets = 0;
    int32_t effects = 0;
    int32_t declarations = 0;
    int liveDefaultPool = -1;
};

DeviceSnapshot snapshot(RcDevice* device)
{
    DeviceSnapshot s;
    s.ready = device->isReady();
    for (int32_t i = 0; i < RcDevice::kRenderTargetCount; ++i)
        s.targets += device->renderTargetTexture(i) != nullptr;
    for (int32_t i = 0; i < RcDevice::kEffectCount; ++i)
    {
        s.effects += device->effect(i) != nullptr;
        s.declarations += device->declaration(i) != nullptr;
    }
    // With no device the figure is -1, as 0 would claim a device with no default pool objects
    // left.
    s.liveDefaultPool = device->device() ? device->device()->liveDefaultPoolObjects() : -1;
    return s;
}

// Follows one loss from start to end. The present that finds the device lost frees the device's
// objects, calls the first hook, resets, and calls the second hook before it returns.
TEST_F(DeviceTest, ALostDeviceIsResetInsidePresentWithEverythingButTexturesRebuilt)
{
    ASSERT_EQ(device->init(nullptr, 16, 16, 0, 0), 1);
    sys::GpuDevice* d = device->device();
    // A managed texture, like the texture manager's, is kept through the reset.
    sys::GpuTexture* kept = nullptr;
    ASSERT_EQ(d->createTexture(4, 4, 1, 0, sys::Format::a8r8g8b8, sys::Pool::managed, &kept),
              sys::kGpuOk);
    sys::LockedRect locked;
    ASSERT_EQ(kept->lockRect(0, &locked, nullptr, 0), sys::kGpuOk);
    // A known texel is written before the loss and read again afterwards, to show that the
    // contents survive and not just the object.
    static_cast<uint32_t*>(locked.bits)[0] = 0x12345678u;
    kept->unlockRect(0);
    const DeviceSnapshot before = snapshot(device);
    EXPECT_EQ(before.targets, 13);
    EXPECT_EQ(before.effects, 6);
    EXPECT_EQ(before.declarations, 6);

    std::vector<std::string> events;
    DeviceSnapshot atLost;
    DeviceSnapshot atReset;
    // The device is given the addresses of these hooks, so they have to stay alive while it may
    // still reset.
    FunctionHook lost(
        [&]
        {
            events.push_back("lost");
            atLost = snapshot(device);
        });
    FunctionHook reset(
        [&]
        {
            events.push_back("reset");
            atReset = snapshot(device);
        });
    device->setPreResetHook(&lost);
    device->setPostResetHook(&reset);
    d->simulateDeviceLost(3);
    device->beginScene();
    // Present returns 1 when it has reset the device. An ordinary frame returns 0, as the end of
    // the test shows.
    const std::string log = logOf([&] { EXPECT_EQ(device->present(), 1); });

    EXPECT_EQ(events, (std::vector<std::string>{"lost", "reset"}));
    // Before the reset: nothing of the device's own left, so the reset can succeed.
    EXPECT_EQ(atLost.ready, 0);
    EXPECT_EQ(atLost.targets, 0);
    EXPECT_EQ(atLost.effects, 0);
    EXPECT_EQ(atLost.declarations, 0);
    // The count must be 0 when the first hook runs, since a default pool object still alive makes
    // the device refuse the reset, as the next test shows.
    EXPECT_EQ(atLost.liveDefaultPool, 0);
    // The device is not yet ready in the second hook either. It counts as ready once present has
    // returned.
    EXPECT_EQ(atReset.ready, 0);
    EXPECT_NE(log.find("Reseting graphics device."), std::string::npos) << log;
    EXPECT_FALSE(d->isLost());
    // The reset works on the same device object, so pointers to it stay valid, while effects and
    // targets are made anew and must be fetched again.
    EXPECT_EQ(device->device(), d);
    const DeviceSnapshot after = snapshot(device);
    EXPECT_EQ(after.ready, 1);
    EXPECT_EQ(after.targets, 13);
    EXPECT_EQ(after.effects, 6);
    EXPECT_EQ(after.declarations, 6);
    EXPECT_EQ(after.liveDefaultPool, before.liveDefaultPool);
    EXPECT_NE(device->renderTarget(1).depth, nullptr);
    ASSERT_EQ(kept->lockRect(0, &locked, nullptr, sys::kLockReadOnly), sys::kGpuOk);
    EXPECT_EQ(static_cast<uint32_t*>(locked.bits)[0], 0x12345678u);
    kept->unlockRect(0);
    kept->release();

    // The next frame runs on the working device.
    device->beginScene();
    EXPECT_EQ(device->present(), 0);
    // The count is 1 after two presents: the one spent on the reset showed no frame.
    EXPECT_EQ(device->headlessPresenter()->frameCount(), 1u);
}

TEST_F(DeviceTest, AResetRefusedForAnObjectStillAliveIsRetriedAtTheNextPresent)
{
    ASSERT_EQ(device->init(nullptr, 16, 16, 0, 0), 1);
    sys::GpuDevice* d = device->device();
    // This buffer stands for an object that its owner did not free before the reset. The device
    // does not know it and cannot release it itself.
    sys::GpuVertexBuffer* forgotten = nullptr;
    ASSERT_EQ(d->createVertexBuffer(64, 0, 0, sys::Pool::defaultPool, &forgotten), sys::kGpuOk);
    d->simulateDeviceLost(0);
    device->beginScene();
    std::string log = logOf([&] { EXPECT_EQ(device->present(), 0); });
    EXPECT_NE(log.find("refuses to reset"), std::string::npos) << log;
    // After the refusal the device stays out of use, but the failure is not final.
    EXPECT_EQ(device->isReady(), 0);

    forgotten->release();
    // With the buffer gone, the next present tries the reset again and returns 1. No beginScene is
    // needed before it.
    log = logOf([&] { EXPECT_EQ(device->present(), 1); });
    EXPECT_EQ(device->isReady(), 1);
    EXPECT_EQ(snapshot(device).targets, 13);
    device->beginScene();
    EXPECT_EQ(device->present(), 0);
}

TEST_F(DeviceTest, FullScreenIsSwitchedThroughAResetAndTheWindowFollows)
{
    sys::HeadlessWindow window;
    ASSERT_TRUE(window.open(32, 24, "test"));
    ASSERT_EQ(device->init(&window, 32, 24, 0, 0), 1);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_FALSE(window.isCursorVisible());

    // A toggle goes through the same reset as a lost device, so the effects have to be rebuilt
    // afterwards. The window, the swap effect and the windowed flag change together with it.
    std::string log = logOf([&] { EXPECT_EQ(device->toggleFullscreen(), 1); });
    EXPECT_NE(log.find("Reseting graphics device."), std::string::npos);
    EXPECT_EQ(device->isFullscreen(), 1);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(device->presentParameters().windowed, 0);
    EXPECT_EQ(device->presentParameters().swapEffect, sys::SwapEffect::flip);
    EXPECT_EQ(device->isReady(), 1);
    EXPECT_EQ(snapshot(device).effects, 6);

    EXPECT_EQ(device->toggleFullscreen(), 1);
    EXPECT_EQ(device->isFullscreen(), 0);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(device->presentParameters().windowed, 1);

    // Starting full screen puts the window there at once.
    ASSERT_EQ(device->init(&window, 32, 24, 1, 0), 1);
    EXPECT_TRUE(window.isFullScreen());
    // The window is local to the test but the device is shared and lives on, so the device lets go
    // of it before it closes.
    device->shutdown();
    window.close();
}

} // namespace
