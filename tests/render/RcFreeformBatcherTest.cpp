/*
 * Checks how freeform triangles are gathered into batches and become queued draws. A test opens a
 * batch for a shader and adds triangles to a shared vertex array; a flush, another shader, a new
 * draw entry or the end of the frame then closes the batch. A closed batch that holds triangles
 * goes into its shader's queue, and ending the frame draws it. Work beyond the limits on vertices,
 * batch records and layer copies is dropped with a log message. The tests read the batcher's state
 * while the frame is open and the renderer's statistics after it has ended.
 */
#include "render/RcFreeformBatcher.h"
#include "render/RcDynamicVertexBuffer.h"
#include "render/RcLayerContext.h"
#include "sys/gpu/GpuDevice.h"
#include "tests/render/FrameTestSupport.h"

#include <cstring>

namespace
{

// Opens a frame before the test body runs, so a test can start batches at once and look at the
// batcher's state before endFrame draws it.
class FreeformBatcherTest : public FrameTest
{
protected:
    FreeformBatcherTest() { renderer->beginFrame(); }
    ~FreeformBatcherTest() override
    {
        // Tests that read frame statistics have ended the frame themselves, so only a frame still
        // open is ended here.
        if (renderer->isInFrame())
            renderer->endFrame();
    }

    // Adds three vertices to the open batch; with the default x the corners are (10, 10), (20, 10)
    // and (10, 20).
    void triangle(float x = 10.0f)
    {
        const RcVertex a = vertex(x, 10, 0.5f), b = vertex(x + 10, 10, 0.5f),
                       c = vertex(x, 20, 0.5f);
        batcher->addTriangle(&a, &b, &c);
    }
    RcFreeformState& state() { return *batcher->state(); }

    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
};

TEST_F(FreeformBatcherTest, ConsecutiveTrianglesOfOneShaderShareABatch)
{
    RcShader* first = shader({}, {{"map textures/red.tga"}});
    RcShader* second = shader({}, {{"map textures/green.tga"}});
    RcShaderManager::instance()->newDrawEntry();
    batcher->beginBatch(first, nullptr);
    triangle();
    // The same shader with the same context continues the open batch, so both triangles count in
    // one record and nothing is queued yet.
    batcher->beginBatch(first, nullptr);
    triangle();
    EXPECT_EQ(state().batchCount, 1u);
    EXPECT_EQ(state().openBatch->triangleCount, 2u);
    EXPECT_TRUE(first->queue().empty());

    // Another shader closes the first batch, which is queued once with the current entry.
    batcher->beginBatch(second, nullptr);
    ASSERT_EQ(first->queue().size(), 1u);
    // The queue holds the address of the batch record itself, so a record must stay in place until
    // its frame is drawn.
    EXPECT_EQ(first->queue()[0].callback, &state().batches[0]);
    EXPECT_EQ(first->queue()[0].entryIndex, RcShaderManager::currentEntryIndex);
    EXPECT_EQ(state().batchCount, 2u);
    EXPECT_EQ(batcher->isBatchFor(second), 1);
    EXPECT_EQ(batcher->currentShader(), second);
    // The first batch's two triangles take vertices 0 to 5 of the shared array.
    EXPECT_EQ(state().batches[1].firstVertex, 6u);

    // A new draw entry closes the open batch before it is handed out.
    triangle();
    // The triangle added just before matters here: an empty batch would close without being
    // queued.
    RcShaderManager::instance()->newDrawEntry();
    EXPECT_EQ(batcher->isBatchOpen(), 0);
    EXPECT_EQ(second->queue().size(), 1u);
}

TEST_F(FreeformBatcherTest, AnEmptyBatchQueuesNothingAndGivesItsRecordBack)
{
    RcShader* first = shader({}, {{"map textures/red.tga"}});
    RcShader* second = shader({}, {{"map textures/green.tga"}});
    batcher->beginBatch(first, nullptr);
    // Closing a batch without triangles takes batchCount back to 0, which is why the next batch
    // lands in record 0 again.
    batcher->flush();
    EXPECT_TRUE(first->queue().empty());
    EXPECT_EQ(state().batchCount, 0u);
    batcher->beginBatch(second, nullptr);
    EXPECT_EQ(state().batches[0].shader, second);
}

TEST_F(FreeformBatcherTest, TrianglesBeyondTheVertexLimitAreDroppedAndReportedOncePerFrame)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    RcShaderManager::instance()->newDrawEntry();
    batcher->beginBatch(red, nullptr);
    // 2681 triangles make 8043 vertices. One more would need 8046, which is past the limit, so
    // these are the last that fit.
    for (int i = 0; i < 2681; ++i)
        triangle();
    EXPECT_EQ(state().vertexCount, 8043u);
    const std::string log = logOf(
        [&]
        {
            for (int i = 0; i < 5; ++i)
                triangle();
        });
    EXPECT_EQ(state().vertexCount, 8043u);
    EXPECT_EQ(state().openBatch->triangleCount, 2681u);
    const std::string message = "vertex buffer full";
    ASSERT_NE(log.find(message), std::string::npos) << log;
    // Searching again from one past the first match finds nothing, so five dropped triangles gave
    // a single message.
    EXPECT_EQ(log.find(message, log.find(message) + 1), std::string::npos) << log;
    EXPECT_EQ(batcher->vertexLimit(), RcFreeformBatcher::kVertexLimit);
    renderer->endFrame();
    EXPECT_EQ(renderer->frameStatistics().freeformTriangles, 2681);

    // The next frame reports again.
    renderer->beginFrame();
    batcher->beginBatch(red, nullptr);
    // It takes the full 2681 triangles to fill the buffer again, because the last frame's vertices
    // no longer count.
    for (int i = 0; i < 2681; ++i)
        triangle();
    EXPECT_NE(logOf([&] { triangle(); }).find(message), std::string::npos);
}

TEST_F(FreeformBatcherTest, BatchesBeyondTheRecordsAndTrianglesWithoutABatchAreDropped)
{
    RcShader* shaders[2] = {shader({}, {{"map textures/red.tga"}}),
                            shader({}, {{"map textures/green.tga"}})};
    std::string log = logOf(
        [&]
        {
            // Without an open batch.
            triangle();
            // Alternating the shaders makes every beginBatch ask for a new record, where a single
            // shader would extend the open batch. The last three get no record, and their
            // triangles must not end up in the batch before them.
            for (uint32_t i = 0; i < RcFreeformState::kBatchCount + 3; ++i)
            {
                batcher->beginBatch(shaders[i % 2], nullptr);
                triangle();
            }
        });
    EXPECT_EQ(state().batchCount, RcFreeformState::kBatchCount);
    EXPECT_EQ(state().vertexCount, RcFreeformState::kBatchCount * 3);
    // One message for the frame, whatever was dropped.
    EXPECT_NE(log.find("RcFreeformBatcher: dropped a triangle with no open batch"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("RcFreeformBatcher", log.find("RcFreeformBatcher") + 1), std::string::npos)
        << log;
    renderer->endFrame();
    // Each batch has one drawn layer, so draws and batches are equal in number.
    EXPECT_EQ(renderer->frameStatistics().freeformDraws,
              static_cast<int32_t>(RcFreeformState::kBatchCount));

    // The next frame has every record again.
    renderer->beginFrame();
    log = logOf(
        [&]
        {
            for (uint32_t i = 0; i < RcFreeformState::kBatchCount; ++i)
            {
                batcher->beginBatch(shaders[i % 2], nullptr);
                triangle();
            }
        });
    EXPECT_EQ(log.find("RcFreeformBatcher"), std::string::npos) << log;
}

TEST_F(FreeformBatcherTest, EachFurtherDrawnLayerGetsACopyAfterTheFirstLayersVertexWork)
{
    // Layer 0 has no map; layer 1 generates u = 2x, v = 3y; layer 2 is hidden; layer 3 is
    // plain and draws with layer 1's coordinates.
    RcShader* layered = shader({}, {{"blendfunc add"},
                                    {"map textures/red.tga", "tcgen axismap z 2 3"},
                                    {"map textures/green.tga"},
                                    {"map textures/white.tga", "blendfunc add"}});
    ASSERT_NE(layered, nullptr);
    ASSERT_EQ(layered->layerCount(), 4u);
    RcLayerContext context(layered->defaultLayerContext());
    // Hidden in this context only; the batch takes its layer states from the context given to
    // beginBatch.
    context.state(2)->visible = 0;
    RcShaderManager::instance()->newDrawEntry();
    batcher->beginBatch(layered, &context);
    triangle();
    // A second position makes the generated coordinates differ: x 10 gives u 20, x 30 gives u 60.
    triangle(30);
    batcher->flush();

    // Six vertices for layer 1 and six for layer 3; layers 0 and 2 are not drawn and take none.
    EXPECT_EQ(state().vertexCount, 12u);
    EXPECT_EQ(state().batches[0].layerCopies, 2u);
    const RcVertex* vertices = state().vertices;
    for (uint32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(vertices[i].texCoord0.x, 2.0f * vertices[i].position.x);
        EXPECT_FLOAT_EQ(vertices[i].texCoord0.y, 3.0f * vertices[i].position.y);
        EXPECT_EQ(std::memcmp(&vertices[i], &vertices[i + 6], sizeof(RcVertex)), 0);
    }
    ASSERT_EQ(layered->queue().size(), 1u);
    // The queue keeps the pointer, not a copy, so the context has to outlive the endFrame that
    // draws the batch.
    EXPECT_EQ(layered->queue()[0].context, &context);
    renderer->endFrame();
    EXPECT_EQ(renderer->frameStatistics().freeformDraws, 2);
}

TEST_F(FreeformBatcherTest, LayerCopiesThatDoNotFitAreDropped)
{
    RcShader* twoLayers =
        shader({}, {{"map textures/red.tga"}, {"map textures/green.tga", "blendfunc add"}});
    RcShaderManager::instance()->newDrawEntry();
    batcher->beginBatch(twoLayers, nullptr);
    // These 6000 vertices fit, but a copy for the second layer would bring them to 12000.
    for (int i = 0; i < 2000; ++i)
        triangle();
    const std::string log = logOf([&] { batcher->flush(); });
    EXPECT_NE(log.find("layer copies past the vertex buffer"), std::string::npos) << log;
    EXPECT_EQ(state().vertexCount, 6000u);
    // The count includes the first layer, so 1 means the batch draws red alone.
    EXPECT_EQ(state().batches[0].layerCopies, 1u);
    const sys::HeadlessPresenter& shown = *RcDevice::instance()->headlessPresenter();
    renderer->endFrame();
    EXPECT_EQ(renderer->frameStatistics().freeformDraws, 1);
    // The pixel lies inside the triangle. Had the green layer been added to the red, it would be
    // yellow.
    EXPECT_EQ(shown.pixel(12, 12), 0xFFFF0000u);
}

TEST_F(FreeformBatcherTest, ABufferLostWithTheDeviceComesBackForTheNextFrame)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    // Ends the fixture's frame first, so that the device is lost in the middle of a fresh one,
    // after beginFrame has run.
    renderer->endFrame();
    renderer->beginFrame();
    RcDevice::instance()->device()->simulateDeviceLost(1);
    quad(red, 0, 0, 64, 48);
    renderer->endFrame();
    ASSERT_NE(state().buffer, nullptr);
    EXPECT_NE(state().buffer->vertexBuffer(), nullptr);
    EXPECT_EQ(RcDeviceCalls::liveVertexBuffers(), 4);
    // Drawing over the whole screen shows that the buffer is usable again, not merely present.
    const sys::HeadlessPresenter& shown = frame([&] { quad(red, 0, 0, 64, 48); });
    EXPECT_EQ(mismatches(shown, 0, 0, 63, 47, 0xFFFF0000u), 0);
}

} // namespace
