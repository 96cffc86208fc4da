/*
 * Runs the renderer against a headless GPU device and checks what reached that device: its states,
 * viewport, buffers and presented pixels. Most tests call init directly; those that depend on the
 * vertex shader version first create their own GpuSystem and hand it to RcDevice. Frames then go
 * through beginFrame and endFrame, and the results are read back from the device, the presenter or
 * the log. RcRenderer and RcDevice are singletons, so the tests work on shared instances, and a
 * test that brings the device up twice has to shut it down in between.
 */
#include "render/RcRenderer.h"
#include "render/RcVertex.h"
#include "render/RcVertexBuffer.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/GpuSystem.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/render/RenderTestSupport.h"

#include <cstring>
#include <string>

namespace
{

using sys::RenderState;
using sys::SamplerState;
using sys::TextureStageState;

class RendererTest : public RenderTest
{
protected:
    // Releases the system only if the test created one and has not given it up already; tests that
    // call init directly leave the pointer null.
    ~RendererTest() override
    {
        if (system)
            system->release();
    }

    // The order matters: the version is set on the system and the system given to RcDevice before
    // init, because init brings up the device and the version decides between hardware and
    // software vertex processing.
    void initWithVertexShaderVersion(uint32_t version)
    {
        system = sys::GpuSystem::create();
        system->setVertexShaderVersion(version);
        RcDevice::instance()->useSystem(system);
        renderer->init(nullptr, 64, 48, 0, 0, 1, 0, 0);
    }

    // Asks the device itself, so a test compares what arrived there and not what the renderer
    // remembers having set.
    uint32_t renderState(RenderState state) const
    {
        uint32_t value = 0;
        device()->getRenderState(state, &value);
        return value;
    }
    uint32_t stageState(uint32_t stage, TextureStageState type) const
    {
        uint32_t value = 0;
        device()->getTextureStageState(stage, type, &value);
        return value;
    }
    uint32_t samplerState(uint32_t sampler, SamplerState type) const
    {
        uint32_t value = 0;
        device()->getSamplerState(sampler, type, &value);
        return value;
    }
    static sys::GpuDevice* device() { return RcDevice::instance()->device(); }
    static sys::HeadlessPresenter* presenter() { return RcDevice::instance()->headlessPresenter(); }

    RcRenderer* renderer = RcRenderer::instance();
    sys::GpuSystem* system = nullptr;
};

// Render states are 32-bit integers, so float states such as the fog distances are compared by bit
// pattern: 1.0f is 0x3F800000. Copying the bytes avoids reading a float through an integer
// pointer, which the language does not allow.
uint32_t floatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

TEST_F(RendererTest, InitBringsTheDeviceUpWithTheScratchBuffer)
{
    for (uint32_t version : {0xFFFE0101u, 0xFFFE0000u})
    {
        SCOPED_TRACE(version);
        const std::string log = logOf([&] { initWithVertexShaderVersion(version); });
        EXPECT_NE(log.find("RcRenderer: 64 x 48 windowed"), std::string::npos) << log;
        EXPECT_TRUE(renderer->isInitialised());
        EXPECT_EQ(renderer->screenWidth(), 64u);
        EXPECT_EQ(renderer->screenHeight(), 48u);
        EXPECT_FALSE(renderer->isFullScreen());
        ASSERT_NE(device(), nullptr);
        EXPECT_EQ(RcDevice::instance()->isReady(), 1);
        // Of the two versions in the loop, 0xFFFE0101 leads to hardware vertex processing and
        // 0xFFFE0000 to software.
        const bool hardware = version == 0xFFFE0101u;
        EXPECT_EQ(RcDevice::instance()->isHardwareVertexProcessing(), hardware ? 1 : 0);
        sys::GpuVertexBuffer* scratch = renderer->scratchBuffer();
        ASSERT_NE(scratch, nullptr);
        // 0x80000 bytes are 524288, which is room for 8192 vertices of 64 bytes.
        EXPECT_EQ(scratch->length(), 0x80000u);
        // The two usages differ only in bit 0x10, present with software processing. The shared
        // model buffers below differ by the same bit, 0x8 against 0x18.
        EXPECT_EQ(scratch->usage(), hardware ? 0x208u : 0x218u);
        EXPECT_EQ(scratch->pool(), sys::Pool::defaultPool);
        // The scratch buffer, the two shared model buffers and the freeform batcher's.
        EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 4);
        for (RcVertexBuffer* shared :
             {renderer->staticVertexBuffer(), renderer->skinnedVertexBuffer()})
        {
            ASSERT_NE(shared, nullptr);
            ASSERT_NE(shared->vertexBuffer(), nullptr);
            EXPECT_EQ(shared->vertexBuffer()->usage(), hardware ? 0x8u : 0x18u);
            EXPECT_EQ(shared->vertexBuffer()->pool(), sys::Pool::managed);
        }
        EXPECT_EQ(renderer->staticVertexBuffer()->vertexBuffer()->length(), 81920u * 64u);
        EXPECT_EQ(renderer->skinnedVertexBuffer()->vertexBuffer()->length(), 49152u * 64u);
        // The renderer shuts down before its system is released. Clearing the member keeps the
        // destructor from releasing it a second time, and RcDevice is told to forget the pointer
        // before the next pass makes a new system.
        renderer->shutdown();
        system->release();
        system = nullptr;
        RcDevice::instance()->useSystem(nullptr);
    }
}

TEST_F(RendererTest, BeginFrameSetsTheFrameStatesTheStagesTheViewportAndClears)
{
    initWithVertexShaderVersion(0xFFFE0101u);
    // What an earlier frame left on the device.
    device()->setRenderState(RenderState::lighting, 1);
    device()->setTextureStageState(2, TextureStageState::colorOp, 4);
    // This colour and depth differ from a fresh frame's, so the pixel check at the end passes only
    // if beginFrame clears again.
    device()->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF123456u, 0.25f, 0);

    renderer->beginFrame();
    EXPECT_TRUE(renderer->isInFrame());
    EXPECT_EQ(renderState(RenderState::lighting), 0u);
    EXPECT_EQ(renderState(RenderState::fogEnable), 0u);
    EXPECT_EQ(renderState(RenderState::fogVertexMode), 3u);
    EXPECT_EQ(renderState(RenderState::cullMode), 3u);
    EXPECT_EQ(renderState(RenderState::clipping), 1u);
    EXPECT_EQ(renderState(RenderState::ditherEnable), 1u);
    EXPECT_EQ(renderState(RenderState::diffuseMaterialSource), 0u);
    EXPECT_EQ(renderState(RenderState::specularMaterialSource), 0u);
    EXPECT_EQ(renderState(RenderState::fogTableMode), 3u);
    // The fog runs backwards, from 1 at its start to 0 at its end.
    EXPECT_EQ(renderState(RenderState::fogStart), floatBits(1.0f));
    EXPECT_EQ(renderState(RenderState::fogEnd), floatBits(0.0f));

    EXPECT_EQ(stageState(0, TextureStageState::colorOp), 4u);
    EXPECT_EQ(stageState(0, TextureStageState::alphaOp), 1u);
    EXPECT_EQ(stageState(0, TextureStageState::alphaArg2), 0u);
    EXPECT_EQ(stageState(0, TextureStageState::texCoordIndex), 0u);
    EXPECT_EQ(stageState(1, TextureStageState::colorOp), 1u);
    EXPECT_EQ(stageState(1, TextureStageState::texCoordIndex), 1u);
    // Stage 2 was given operation 4 above, so reading 1 here shows that beginFrame resets it.
    EXPECT_EQ(stageState(2, TextureStageState::colorOp), 1u);
    EXPECT_EQ(stageState(2, TextureStageState::alphaOp), 1u);
    for (uint32_t sampler : {0u, 1u})
    {
        EXPECT_EQ(samplerState(sampler, SamplerState::addressU), 1u);
        EXPECT_EQ(samplerState(sampler, SamplerState::minFilter), 2u);
        EXPECT_EQ(samplerState(sampler, SamplerState::magFilter), 2u);
        EXPECT_EQ(samplerState(sampler, SamplerState::mipFilter), 2u);
    }

    sys::Viewport viewport;
    device()->getViewport(&viewport);
    EXPECT_EQ(viewport.x, 0u);
    EXPECT_EQ(viewport.width, 64u);
    EXPECT_EQ(viewport.height, 48u);
    EXPECT_FLOAT_EQ(viewport.minZ, 0.005f);
    EXPECT_EQ(viewport.maxZ, 1.0f);

    renderer->endFrame();
    EXPECT_FALSE(renderer->isInFrame());
    EXPECT_EQ(renderer->frameNumber(), 1);
    // endFrame both counts the frame and presents it. Nothing was drawn, so each presented pixel
    // must be the clear colour.
    ASSERT_EQ(presenter()->frameCount(), 1u);
    for (uint32_t pixel : presenter()->frame())
        ASSERT_EQ(pixel, RcRenderer::kFrameClearColour);
}

TEST_F(RendererTest, WithSoftwareVertexProcessingNoFogTableIsSet)
{
    initWithVertexShaderVersion(0xFFFE0000u);
    // Starts from 0 because beginFrame writes 3 here with hardware processing; a 0 afterwards
    // shows that the state was left alone. The vertex fog mode is still set.
    device()->setRenderState(RenderState::fogTableMode, 0);
    renderer->beginFrame();
    EXPECT_EQ(renderState(RenderState::fogTableMode), 0u);
    EXPECT_EQ(renderState(RenderState::fogVertexMode), 3u);
    renderer->endFrame();
}

TEST_F(RendererTest, ViewportsAreFractionsOfTheBackBufferRoundedToPixels)
{
    renderer->init(nullptr, 640, 480, 0, 0, 1, 0, 0);
    RcViewport viewport;
    viewport.position = {0.25f, 0.5f};
    viewport.size = {0.3333f, 0.25f};
    viewport.depthRange = {0.0f, 0.75f};
    renderer->setViewport(viewport);
    // The renderer keeps the fractions as they were given; only the values sent to the device are
    // rounded.
    EXPECT_EQ(renderer->currentViewport().size.x, 0.3333f);
    sys::Viewport pixels;
    device()->getViewport(&pixels);
    // In a 640 x 480 back buffer, x is 0.25 * 640 = 160 and y is 0.5 * 480 = 240. The width is
    // 0.3333 * 640 = 213.3, rounded to 213, and the height 0.25 * 480 = 120.
    EXPECT_EQ(pixels.x, 160u);
    EXPECT_EQ(pixels.y, 240u);
    EXPECT_EQ(pixels.width, 213u);
    EXPECT_EQ(pixels.height, 120u);
    EXPECT_EQ(pixels.maxZ, 0.75f);
    EXPECT_EQ(RcDevice::instance()->viewport().width, 213u);
}

TEST_F(RendererTest, ALostDeviceIsRecoveredAtPresentAndTheScratchBufferRebuilt)
{
    renderer->init(nullptr, 32, 32, 0, 0, 1, 0, 0);
    // Taken before the loss, so that the later comparison catches both a default-pool object that
    // was not rebuilt and one that was made twice.
    const int defaultPool = device()->liveDefaultPoolObjects();
    renderer->beginFrame();
    // The device is lost in the middle of a frame, so endFrame is the call that meets the loss and
    // has to recover from it.
    device()->simulateDeviceLost(2);
    renderer->endFrame();
    EXPECT_FALSE(device()->isLost());
    EXPECT_EQ(RcDevice::instance()->isReady(), 1);
    ASSERT_NE(renderer->scratchBuffer(), nullptr);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 4);
    EXPECT_EQ(device()->liveDefaultPoolObjects(), defaultPool);

    // The next frame is drawn and shown.
    renderer->beginFrame();
    renderer->endFrame();
    // Two frames were ended but one was shown: the frame that met the loss counts in frameNumber
    // and never reaches the presenter.
    EXPECT_EQ(presenter()->frameCount(), 1u);
    EXPECT_EQ(presenter()->pixel(31, 31), RcRenderer::kFrameClearColour);
    EXPECT_EQ(renderer->frameNumber(), 2);
}

TEST_F(RendererTest, TheScratchBufferGrowsOnDemandUpToASectionsRange)
{
    renderer->init(nullptr, 16, 16, 0, 0, 1, 0, 0);
    // A request for no vertices gives null and leaves nothing locked, so no unlock follows.
    EXPECT_EQ(renderer->lockScratch(0), nullptr);
    RcVertex* vertices = renderer->lockScratch(8192);
    ASSERT_NE(vertices, nullptr);
    // Writes the last vertex of the request, to show that the whole range is usable. 8192 is
    // exactly the starting capacity, so the buffer keeps its length.
    vertices[8191].colour = 0xFFFFFFFFu;
    renderer->unlockScratch();
    EXPECT_FALSE(renderer->scratchBuffer()->isLocked());
    EXPECT_EQ(renderer->scratchBuffer()->length(), 8192u * 64u);

    // More vertices rebuild it larger, in the default pool; a device reset keeps that size.
    vertices = renderer->lockScratch(9000);
    ASSERT_NE(vertices, nullptr);
    vertices[8999].colour = 0xFFFFFFFFu;
    renderer->unlockScratch();
    EXPECT_EQ(renderer->scratchCapacity(), 9000u);
    EXPECT_EQ(renderer->scratchBuffer()->length(), 9000u * 64u);
    EXPECT_EQ(renderer->scratchBuffer()->pool(), sys::Pool::defaultPool);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 4);
    renderer->beginFrame();
    device()->simulateDeviceLost(1);
    renderer->endFrame();
    ASSERT_NE(renderer->scratchBuffer(), nullptr);
    EXPECT_EQ(renderer->scratchBuffer()->length(), 9000u * 64u);

    // Beyond a 16-bit vertex range it refuses, with one message a frame.
    const std::string log = logOf(
        [&]
        {
            // Both requests fall within the same frame, so the second is refused without another
            // message.
            EXPECT_EQ(renderer->lockScratch(65537), nullptr);
            EXPECT_EQ(renderer->lockScratch(70000), nullptr);
        });
    const std::string message = "vertex work on more than 65536 vertices skipped";
    ASSERT_NE(log.find(message), std::string::npos) << log;
    EXPECT_EQ(log.find(message, log.find(message) + 1), std::string::npos) << log;
    // A refused request leaves the buffer as it was. 65536 is still accepted, since 16-bit indices
    // reach vertices 0 to 65535.
    EXPECT_EQ(renderer->scratchCapacity(), 9000u);
    EXPECT_NE(renderer->lockScratch(65536), nullptr);
    renderer->unlockScratch();
}

TEST_F(RendererTest, ShutdownReleasesTheDeviceAndLaterFramesAreOnlyCounted)
{
    renderer->init(nullptr, 16, 16, 0, 0, 1, 0, 0);
    renderer->beginFrame();
    renderer->endFrame();
    const std::string log = logOf([&] { renderer->shutdown(); });
    EXPECT_NE(log.find("RcRenderer: shut down after 1 frames"), std::string::npos);
    EXPECT_FALSE(renderer->isInitialised());
    EXPECT_EQ(device(), nullptr);
    EXPECT_EQ(renderer->scratchBuffer(), nullptr);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 0);
    renderer->beginFrame();
    renderer->endFrame();
    // The frame number goes on to 2 with no device, while the presenter, which outlives the
    // shutdown, still holds the single frame shown before it.
    EXPECT_EQ(renderer->frameNumber(), 2);
    ASSERT_NE(presenter(), nullptr);
    EXPECT_EQ(presenter()->frameCount(), 1u);
    EXPECT_EQ(renderer->toggleFullscreen(), 0);
}

TEST_F(RendererTest, FullScreenFromTheSettingAndByToggling)
{
    // The two arguments after the size are 0 in the other tests; with 2 and 1 the renderer comes
    // up full screen with vSync 1.
    renderer->init(nullptr, 16, 16, 2, 1, 1, 0, 0);
    EXPECT_TRUE(renderer->isFullScreen());
    EXPECT_EQ(renderer->vSync(), 1);
    // The result tells whether the toggle worked, not the new mode: it is 1 here although the
    // renderer is now windowed, and 0 after a shutdown.
    EXPECT_EQ(renderer->toggleFullscreen(), 1);
    EXPECT_FALSE(renderer->isFullScreen());
    // The reset went through the renderer's hooks: its buffer is back.
    EXPECT_NE(renderer->scratchBuffer(), nullptr);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 4);
}

} // namespace
