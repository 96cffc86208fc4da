#include "sys/gpu/GpuFixedFunction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// Vertices of a layout filled with distinct values, so that a misplaced element shows.
std::vector<uint8_t> vertexBytes(uint32_t stride, uint32_t count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(stride) * count);
    for (size_t i = 0; i < bytes.size(); i += 4)
    {
        const float value = 0.25f * static_cast<float>(i % 29) - 1.5f;
        std::memcpy(&bytes[i], &value, 4);
    }
    // Colours are whole words: make one of each vertex a colour with four different bytes.
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint32_t argb = 0x80FF4010u + v * 0x01010101u;
        if (stride >= 16)
            std::memcpy(&bytes[static_cast<size_t>(v) * stride + 12], &argb, 4);
    }
    return bytes;
}

// A run of vertices through runMany gives, bit for bit, what run gives one vertex at a time,
// for the layouts and fog settings draws use.
TEST(GpuFixedFunction, RunsOfVerticesMatchOneAtATime)
{
    const sys::Matrix4 world = {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 1, 0}, {0.5f, -1, 4, 1}}};
    const sys::Matrix4 projection = {
        {{1.2f, 0, 0, 0}, {0, 1.6f, 0, 0}, {0, 0, 0.5f, 1}, {0, 0, 0.25f, 0}}};
    struct Case
    {
        uint32_t fvf;
        bool fog;
        float fogStart, fogEnd;
    };
    const Case cases[] = {
        {sys::kFvfPositionColourUv, false, 0, 1},
        {sys::kFvfPositionColourUv, true, 1, 9},
        {sys::kFvfPositionColourUv, true, 3, 3}, // an empty fog range leaves fog at 1
        {sys::kFvfXyz, false, 0, 1},
        {sys::kFvfXyz | sys::kFvfTex2, false, 0, 1},
        {sys::kFvfEngineVertex, false, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fvf);
        sys::VertexLayout layout;
        ASSERT_TRUE(sys::VertexLayout::fromFvf(c.fvf, &layout));
        sys::GpuFixedFunction program;
        program.setTransform(sys::TransformType::world, world);
        program.setTransform(sys::TransformType::projection, projection);
        program.setFog(c.fog, c.fogStart, c.fogEnd);
        program.prepareDraw();
        constexpr uint32_t kCount = 5;
        const uint32_t stride = layout.size + 4; // a gap between vertices, as strides allow
        const std::vector<uint8_t> bytes = vertexBytes(stride, kCount);
        sys::GpuVertexOut many[kCount], one[kCount];
        std::memset(many, 0x7F, sizeof(many));
        std::memset(one, 0x7F, sizeof(one));
        program.runMany(bytes.data(), stride, kCount, layout, many);
        for (uint32_t i = 0; i < kCount; ++i)
            program.run(bytes.data() + static_cast<size_t>(i) * stride, layout, &one[i]);
        EXPECT_EQ(0, std::memcmp(many, one, sizeof(many)));
    }
}

} // namespace
