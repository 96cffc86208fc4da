#include "base/BcResourceManager.h"
#include "render/RcIndexBuffer.h"
#include "render/RcStaticModelSection.h"
#include "render/RcVertexBuffer.h"
#include "render/RcVertexRange.h"
#include "scene/GsGraphics.h"
#include "sys/gpu/GpuDevice.h"
#include "tests/render/FrameTestSupport.h"

namespace
{

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;

// Source-alpha blending of the glass texture's blue at alpha 128 over a pixel.
uint32_t overGlass(uint32_t destination)
{
    const uint32_t source = 0x800000FFu;
    const float alpha = 128.0f / 255.0f;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float s = static_cast<float>((source >> shift) & 0xFF);
        const float d = static_cast<float>((destination >> shift) & 0xFF);
        result |= static_cast<uint32_t>(s * alpha + d * (1.0f - alpha) + 0.5f) << shift;
    }
    return result;
}

// A callback that queues like a model: a static section of four vertices and two triangles
// placed after another model's vertices and triangles in the shared buffers.
class StaticQuad
{
public:
    // Pixel rectangle, depth z.
    StaticQuad(float left, float top, float right, float bottom, float z)
    {
        RcVertexBuffer* buffer = RcRenderer::instance()->staticVertexBuffer();
        m_other = buffer->allocate(10);
        m_range = buffer->allocate(8);
        // Model vertices 4 to 7 are the section's; 0 to 3 belong to another section.
        const RcVertex corners[4] = {frameVertex(left, top, z), frameVertex(right, top, z),
                                     frameVertex(left, bottom, z), frameVertex(right, bottom, z)};
        for (uint32_t i = 0; i < 8; ++i)
            *buffer->vertexAt(m_range, i) = corners[i % 4];
        buffer->upload(m_range);
        // Triangles 0 and 1 are the other section's (degenerate), 2 and 3 the quad's.
        m_indices = std::make_unique<RcIndexBuffer>(RcDevice::instance()->device(), 12);
        uint16_t* indices = m_indices->lock(0, 12);
        const uint16_t values[12] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 3, 2};
        std::copy(values, values + 12, indices);
        m_indices->unlock();

        section.indexBuffer = m_indices.get();
        section.firstVertex = 4;
        section.lastVertex = 7;
        section.firstTriangle = 2;
        section.lastTriangle = 3;
        section.bounds = {{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
        section.range = m_range;
    }

    RcStaticModelSection section;

private:
    RcVertexRange* m_other = nullptr;
    RcVertexRange* m_range = nullptr;
    std::unique_ptr<RcIndexBuffer> m_indices;
};

TEST_F(FrameTest, AnEmptyFrameIsBlack)
{
    const sys::HeadlessPresenter& shown = frame([] {});
    EXPECT_EQ(mismatches(shown, 0, 0, kWidth - 1, kHeight - 1, kBlack), 0);
}

TEST_F(FrameTest, QueuesDrawInSortOrderWithTexturesVertexColoursAndBlending)
{
    // Made in the reverse of their sort order, queued in yet another.
    RcShader* glass = shader({"sort 30"}, {{"map textures/glass.tga", "blendfunc blend"}});
    RcShader* green = shader({"sort 20"}, {{"map textures/green.tga"}});
    RcShader* white = shader({"sort 15"}, {{"map textures/white.tga"}});
    RcShader* red = shader({"sort 10"}, {{"map textures/red.tga"}});
    ASSERT_TRUE(glass && green && white && red);
    StaticQuad model(4, 4, 20, 20, 0.5f);

    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            quad(glass, 8, 8, 40, 40);
            quad(green, 16, 16, 32, 32);
            // Vertex colours reach the screen through a white texture.
            quad(white, 44, 4, 60, 20, 0.5f, 0xFF0000FFu);
            RcDrawEntry* entry = RcShaderManager::instance()->newDrawEntry();
            entry->ambientColour = {1.0f, 1.0f, 1.0f, 1.0f};
            red->queueDraw(&model.section, nullptr);
        });

    // The static section covers its rectangle to within a pixel and nothing beyond.
    EXPECT_EQ(mismatches(shown, 5, 5, 7, 18, kRed), 0) << std::hex << shown.pixel(6, 6);
    EXPECT_EQ(mismatches(shown, 2, 2, 2, 22, kBlack), 0);
    EXPECT_EQ(mismatches(shown, 2, 22, 7, 22, kBlack), 0);
    // Green (sort 20) over red (sort 10) where they overlap, glass over both.
    EXPECT_EQ(mismatches(shown, 45, 5, 58, 18, kBlue), 0);
    // Glass: blue at alpha 128 blended over green, over red and over black (the frame's
    // alpha blends too).
    EXPECT_EQ(mismatches(shown, 17, 17, 30, 30, overGlass(kGreen), 1), 0)
        << std::hex << shown.pixel(20, 20);
    EXPECT_EQ(mismatches(shown, 9, 9, 15, 15, overGlass(kRed), 1), 0)
        << std::hex << shown.pixel(10, 10);
    EXPECT_EQ(mismatches(shown, 33, 9, 38, 38, overGlass(kBlack), 1), 0)
        << std::hex << shown.pixel(35, 35);
    EXPECT_EQ(mismatches(shown, 42, 30, 63, 47, kBlack), 0);
    const RcRenderer::FrameStatistics& statistics = renderer->frameStatistics();
    EXPECT_EQ(statistics.staticDraws, 1);
    EXPECT_EQ(statistics.staticTriangles, 2);
    EXPECT_EQ(statistics.freeformDraws, 3);
    EXPECT_EQ(statistics.freeformTriangles, 6);
}

TEST_F(FrameTest, TheStaticDrawScalesTheLayerColourByTheEntrysAmbientAndMovesWithIt)
{
    RcShader* white = shader({}, {{"map textures/white.tga"}});
    StaticQuad model(4, 4, 20, 20, 0.5f);
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            RcDrawEntry* entry = RcShaderManager::instance()->newDrawEntry();
            entry->ambientColour = {0.5f, 0.25f, 1.0f, 1.0f};
            // 32 pixels to the right.
            entry->transform.setTranslation({1.0f, 0.0f, 0.0f});
            white->queueDraw(&model.section, nullptr);
        });
    EXPECT_EQ(mismatches(shown, 37, 5, 50, 18, 0xFF8040FFu, 2), 0)
        << std::hex << shown.pixel(40, 10);
    EXPECT_EQ(mismatches(shown, 0, 0, 34, 47, kBlack), 0);
}

TEST_F(FrameTest, AnEqualDepthSecondLayerMeetsTheFirstExactly)
{
    // Red, then green added where the depth is exactly the first layer's.
    RcShader* both = shader({}, {{"map textures/red.tga"},
                                 {"map textures/green.tga", "blendfunc add", "depthfunc equal"}});
    ASSERT_NE(both, nullptr);
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            // A slanted triangle pair: the depth differs at every pixel.
            RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
            RcShaderManager::instance()->newDrawEntry();
            batcher->beginBatch(both, nullptr);
            const RcVertex a = vertex(3, 3, 0.1f), b = vertex(61, 7, 0.9f), c = vertex(5, 45, 0.4f);
            batcher->addTriangle(&a, &b, &c);
        });
    int yellow = 0, other = 0;
    for (uint32_t pixel : shown.frame())
    {
        if (pixel == kYellow)
            ++yellow;
        else if (pixel != kBlack)
            ++other;
    }
    EXPECT_GT(yellow, 900);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(renderer->frameStatistics().freeformDraws, 2);
}

TEST_F(FrameTest, ZBiasedShadersDrawInFrontOfEqualDepth)
{
    RcShader* biased = shader({"sort 10", "zbias"}, {{"map textures/green.tga"}});
    RcShader* plain = shader({"sort 11"}, {{"map textures/green.tga"}});
    RcShader* later = shader({"sort 20"}, {{"map textures/red.tga"}});
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            quad(biased, 0, 0, 32, 48, 0.0f);
            quad(plain, 32, 0, 64, 48, 0.0f);
            // Later, at the same depth, over both halves.
            quad(later, 0, 0, 64, 48, 0.0f);
        });
    // The biased half kept the nearer depth range: red did not pass over it.
    EXPECT_EQ(mismatches(shown, 1, 1, 30, 46, kGreen), 0);
    EXPECT_EQ(mismatches(shown, 33, 1, 62, 46, kRed), 0);
    // The shader after the biased one draws with the normal depth range again.
    EXPECT_FLOAT_EQ(RcRenderer::instance()->currentViewport().depthRange.x, 0.005f);
}

TEST_F(FrameTest, EachViewClearsOnlyItsViewportOnce)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            RcShaderManager* manager = RcShaderManager::instance();
            RcView* left = manager->newView();
            left->viewport.size = {0.5f, 1.0f};
            left->clearColourEnabled = 1;
            left->clearColour = {0.0f, 0.0f, 1.0f, 1.0f};
            left->clearDepth = 1;
            quad(red, 16, 8, 48, 40); // in the left view's clip space: its middle half
            quad(red, 16, 8, 48, 40);
            RcView* right = manager->newView();
            right->viewport.position = {0.5f, 0.5f};
            right->viewport.size = {0.5f, 0.5f};
            right->clearColourEnabled = 1;
            right->clearColour = {0.0f, 1.0f, 0.0f, 1.0f};
            quad(red, 0, 0, 16, 48); // the right view's left quarter
        });
    // Left view: blue cleared, red in its middle (view pixels 8 to 24 of 32).
    EXPECT_EQ(mismatches(shown, 0, 0, 6, 47, kBlue), 0) << std::hex << shown.pixel(2, 2);
    EXPECT_EQ(mismatches(shown, 9, 9, 22, 38, kRed), 0);
    // Right view: green cleared in its quarter, red in its left quarter.
    EXPECT_EQ(mismatches(shown, 33, 24, 38, 47, kRed), 0);
    EXPECT_EQ(mismatches(shown, 41, 24, 63, 47, kGreen), 0);
    // The rest keeps the frame's clear.
    EXPECT_EQ(mismatches(shown, 32, 0, 63, 23, kBlack), 0);
}

TEST_F(FrameTest, MirroredViewsSwapTheCulledSide)
{
    // The effects draw with culling of their own; the shader's culling is the device state
    // the flush leaves for each shader.
    const struct
    {
        const char* cull;
        int mirrored;
        uint32_t expected;
    } cases[] = {
        {"cull none", 0, 1}, {"cull back", 0, 2}, {"cull front", 0, 3},
        {"cull none", 1, 1}, {"cull back", 1, 3}, {"cull front", 1, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.cull) + (c.mirrored ? " mirrored" : ""));
        RcShader* culled = shader({c.cull}, {{"map textures/red.tga"}});
        GsGraphics::instance()->setMirrored(c.mirrored);
        EXPECT_EQ(renderer->isMirrored(), c.mirrored);
        const sys::HeadlessPresenter& shown = frame([&] { quad(culled, 0, 0, 20, 20); });
        EXPECT_EQ(mismatches(shown, 1, 1, 18, 18, kRed), 0);
        uint32_t cullMode = 0;
        RcDevice::instance()->device()->getRenderState(sys::RenderState::cullMode, &cullMode);
        EXPECT_EQ(cullMode, c.expected);
    }
    renderer->setMirrored(0);
}

TEST_F(FrameTest, ADeviceThatIsNotUpDrawsNothingAndDropsTheQueues)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    StaticQuad model(4, 4, 20, 20, 0.5f);
    renderer->shutdown();
    EXPECT_EQ(renderer->isEnabled(), 0);
    const std::string log = logOf(
        [&]
        {
            renderer->beginFrame();
            quad(red, 0, 0, 64, 48);
            RcShaderManager::instance()->newDrawEntry();
            red->queueDraw(&model.section, nullptr);
            renderer->endFrame();
        });
    EXPECT_TRUE(red->queue().empty());
    EXPECT_EQ(log.find("RcFreeformBatcher"), std::string::npos) << log;
    EXPECT_EQ(renderer->frameStatistics().staticDraws, 0);
    EXPECT_EQ(renderer->frameNumber(), 1);
}

TEST_F(FrameTest, ARequestPassBringsTheRendererAndTheGraphicsFacadeUp)
{
    RcRenderer::destroyInstance();
    GsGraphics::destroyInstance();
    ASSERT_FALSE(RcRenderer::hasInstance());
    BcResourceManager::instance()->loadRequested();
    EXPECT_TRUE(RcRenderer::hasInstance());
    EXPECT_TRUE(GsGraphics::hasInstance());
    renderer = RcRenderer::instance();
}

} // namespace
