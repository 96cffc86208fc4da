/*
 * Tests how vertex ranges are handed out from one large buffer, how the renderer's shared buffers
 * survive a lost device, and when an index buffer is valid. Ranges are taken from the end of the
 * used part and given back with free(), which merges free neighbours and lowers the used mark when
 * the end becomes free. The layout() text makes the whole range list comparable in one line. The
 * device tests start the device themselves and shut it down at the end.
 */
#include "render/RcIndexBuffer.h"
#include "render/RcVertexBuffer.h"
#include "sys/gpu/GpuDevice.h"
#include "tests/render/ShaderTestSupport.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class VertexBufferTest : public ShaderTest
{
protected:
    std::string readFile(const std::string& relative) const
    {
        std::ifstream in(directory.path() + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // "first:count:free" of every range, in list order.
    static std::string layout(const RcVertexBuffer& buffer)
    {
        // The used figure is the end of the last range, not the sum of allocated ones: "0:10
        // 10:10f 20:10" has 20 vertices allocated but 30 used.
        std::string text;
        for (const RcVertexRange* range : buffer.ranges())
            text += std::to_string(range->first) + ":" + std::to_string(range->count) +
                    (range->free ? "f " : " ");
        return text + "used " + std::to_string(buffer.used());
    }
};

TEST_F(VertexBufferTest, RangesAreTakenAfterTheLastAndFreedNeighboursMerge)
{
    RcVertexBuffer buffer(1000, sys::kUsageWriteOnly, sys::Pool::managed);
    RcVertexRange* a = buffer.allocate(100);
    RcVertexRange* b = buffer.allocate(50);
    EXPECT_EQ(layout(buffer), "0:100 100:50 used 150");
    // Freeing the last range removes it from the list, so used falls from 150 back to 100.
    buffer.free(b);
    EXPECT_EQ(layout(buffer), "0:100 used 100");
    buffer.free(a);
    EXPECT_EQ(layout(buffer), "used 0");

    RcVertexRange* r1 = buffer.allocate(10);
    RcVertexRange* r2 = buffer.allocate(10);
    RcVertexRange* r3 = buffer.allocate(10);
    buffer.free(r2);
    EXPECT_EQ(layout(buffer), "0:10 10:10f 20:10 used 30");
    buffer.free(r1); // merges the free r2 into itself
    EXPECT_EQ(layout(buffer), "0:20f 20:10 used 30");
    RcVertexRange* r4 = buffer.allocate(5); // freed space is not handed out again
    EXPECT_EQ(r4->first, 30u);
    buffer.free(r4);
    // The free range 0:20 lies just before r3, so both go and used drops from 30 to 0.
    buffer.free(r3); // the whole buffer is free again
    EXPECT_EQ(layout(buffer), "used 0");

    RcVertexRange* p = buffer.allocate(10);
    RcVertexRange* q = buffer.allocate(10);
    buffer.allocate(10);
    buffer.free(q);
    buffer.free(buffer.ranges().tail()->value); // the last, with the free q before it
    EXPECT_EQ(layout(buffer), "0:10 used 10");
    buffer.free(p);
}

TEST_F(VertexBufferTest, ARequestThatDoesNotFitDumpsTheRangesAndGetsNothing)
{
    RcVertexBuffer buffer(200, sys::kUsageWriteOnly, sys::Pool::managed);
    buffer.allocate(100);
    RcVertexRange* middle = buffer.allocate(50);
    buffer.allocate(30);
    buffer.free(middle);
    RcVertexRange* tooMany = nullptr;
    // Used is 180 of 200, so 21 does not fit although 50 vertices are free in the middle. The
    // refused request leaves the used mark unchanged.
    const std::string log = logOf([&] { tooMany = buffer.allocate(21); });
    EXPECT_EQ(tooMany, nullptr);
    EXPECT_EQ(buffer.used(), 180u);
    EXPECT_NE(log.find("VB_Dump.txt"), std::string::npos);
    EXPECT_EQ(readFile("VB_Dump.txt"),
              "\nVertex Buffer Dump\n====================================\n"
              "Type = Allocated   Start = 0   nVertexes = 100\n"
              "Type = Deallocated   Start = 100   nVertexes = 50\n"
              "Type = Allocated   Start = 150   nVertexes = 30\n");
    // Exactly 20 remain, so this request fills the buffer to its capacity.
    EXPECT_NE(buffer.allocate(20), nullptr);
    // With used at 200, a 32-bit sum would wrap to 199 and seem to fit. The request must still be
    // refused.
    EXPECT_EQ(buffer.allocate(0xFFFFFFFFu), nullptr);
}

TEST_F(VertexBufferTest, SharedBuffersKeepTheirVerticesAcrossALostDevice)
{
    RcRenderer* renderer = RcRenderer::instance();
    renderer->init(nullptr, 64, 64, 0, 0, 0, 0, 0);
    RcVertexBuffer* buffers[] = {renderer->staticVertexBuffer(), renderer->skinnedVertexBuffer()};
    ASSERT_NE(buffers[0], nullptr);
    ASSERT_NE(buffers[1], nullptr);
    EXPECT_EQ(buffers[0]->capacity(), 81920u);
    EXPECT_EQ(buffers[1]->capacity(), 49152u);
    for (RcVertexBuffer* buffer : buffers)
    {
        // Moves the tested range to vertex 3, so an upload or restore that ignored the offset
        // would be noticed. The lock below uses the same start and count.
        buffer->allocate(3);
        RcVertexRange* range = buffer->allocate(4);
        for (uint32_t i = 0; i < 4; ++i)
            buffer->vertexAt(range, i)->position = {static_cast<float>(i), 2.0f, 3.0f};
        // Vertices are first written through vertexAt(); upload() then passes the range on to the
        // device buffer.
        buffer->upload(range);
    }
    // Nothing is uploaded again after the loss, so the vertices read below must have been restored
    // during recovery.
    RcDevice::instance()->device()->simulateDeviceLost(0);
    RcDevice::instance()->beginScene();
    logOf([] { RcDevice::instance()->present(); });
    EXPECT_EQ(RcDevice::instance()->isReady(), 1);
    for (RcVertexBuffer* buffer : buffers)
    {
        ASSERT_NE(buffer->vertexBuffer(), nullptr);
        const RcVertex* vertices = buffer->lockVertices(3, 4);
        ASSERT_NE(vertices, nullptr);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(vertices[i].position.x, static_cast<float>(i));
        buffer->unlockVertices();
    }
    renderer->shutdown();
    EXPECT_EQ(renderer->staticVertexBuffer(), nullptr);
}

TEST_F(VertexBufferTest, IndexBuffersNeedIndices)
{
    ASSERT_EQ(RcDevice::instance()->init(nullptr, 64, 64, 0, 0), 1);
    sys::GpuDevice* device = RcDevice::instance()->device();
    // Taken before either index buffer exists. The same count after both scopes end shows that
    // their destructors gave the device objects back.
    const int liveBefore = device->liveDefaultPoolObjects();
    std::string log = logOf([&] {
        RcIndexBuffer empty(device, 0);
        EXPECT_FALSE(empty.isValid());
        EXPECT_EQ(empty.lock(0, 1), nullptr);
    });
    EXPECT_NE(log.find("RcIndexBuffer"), std::string::npos);
    {
        RcIndexBuffer buffer(device, 6);
        ASSERT_TRUE(buffer.isValid());
        // Six 16-bit indices take 12 bytes.
        EXPECT_EQ(buffer.description().size, 12u);
        EXPECT_EQ(buffer.description().format, sys::Format::index16);
        uint16_t* indices = buffer.lock(0, 6);
        ASSERT_NE(indices, nullptr);
        for (uint16_t i = 0; i < 6; ++i)
            indices[i] = i;
        buffer.unlock();
        // Starting at 4, three indices would end at 7, beyond the six available, so the lock is
        // refused.
        EXPECT_EQ(buffer.lock(4, 3), nullptr);
    }
    EXPECT_EQ(device->liveDefaultPoolObjects(), liveBefore);
    RcDevice::instance()->shutdown();
}

} // namespace
