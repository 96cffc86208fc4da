// A venue-sized frame: 400 draw entries of static sections on 40 textured one-layer shaders,
// 60,000 vertices (20,000 triangles), 640 x 480, the device on one core. The renderer's frame
// (queues, sort order, state changes, constants, draws) beside the same triangles drawn
// straight on the device with the same effect, textures and buffers: the difference is the
// renderer's own work.
#include "bench/BenchRenderer.h"
#include "render/RcDevice.h"
#include "render/RcDrawEntry.h"
#include "render/RcIndexBuffer.h"
#include "render/RcLayerMap.h"
#include "render/RcRenderer.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderLayer.h"
#include "render/RcShaderManager.h"
#include "render/RcStaticModelSection.h"
#include "render/RcTexture.h"
#include "render/RcTextureManager.h"
#include "render/RcVertexBuffer.h"
#include "render/RcVertexRange.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/GpuEffect.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

// Draws one generated scene in two ways, so that two benchmarks can be compared. VenueFrame writes
// the textures and the shader script, loads the shader group and fills one vertex range and one
// index buffer, which both ways of drawing read. rendererFrame queues a draw entry per section and
// leaves the rest to the renderer, while deviceFrame issues the draws itself. deviceFrame relies
// on device states left by an earlier renderer frame, so its benchmark runs one before timing.
// Construction reports no failure, so both benchmarks ask ready() first.
constexpr int kShaders = 40;
constexpr int kEntries = 400;
// Must stay a multiple of 3. The total of 400 x 150 = 60,000 also has to fit the 16-bit vertex
// numbers of the sections, whose largest is 59,999.
constexpr int kVerticesPerEntry = 150;
constexpr int kWidth = 640, kHeight = 480;

// A 64 x 64 texture of stripes in the shader's own colours.
std::string stripedTga(int index)
{
    tools::TgaFile file;
    file.width = 64;
    file.height = 64;
    file.descriptor = 0x28;
    for (int i = 0; i < 64 * 64; ++i)
    {
        // Runs of four pixels alternate: 0 to 3 are stripe, 4 to 7 are not. The width of 64 is a
        // multiple of 8, so every row starts at the same phase and the stripes line up vertically.
        const bool stripe = (i / 4) % 2 == 0;
        // The factors keep each channel within a byte for all 40 shaders: index 39 gives 234 and
        // 21 here, and 117 and 60 below.
        file.pixelData += static_cast<char>(stripe ? index * 6 : 255 - index * 6);
        file.pixelData += static_cast<char>(stripe ? 128 : index * 3);
        file.pixelData += static_cast<char>(stripe ? 255 - index * 5 : 40);
        file.pixelData += static_cast<char>(stripe ? 255 : 200);
    }
    return tools::writeTga(file);
}

class VenueFrame
{
public:
    VenueFrame() : m_renderer(kWidth, kHeight)
    {

        std::vector<tools::ShaderText> shaders;
        for (int i = 0; i < kShaders; ++i)
        {
            const std::string texture = "textures/t" + std::to_string(i) + ".tga";
            BenchRenderer::writeFile(texture, stripedTga(i));
            // Seven sort values, 10 to 16, are spread over the shaders, so shaders 0, 7 and 14
            // share one and neighbours differ.
            shaders.push_back({"venue" + std::to_string(i),
                               {"sort " + std::to_string(10 + i % 7)},
                               {{{"map " + texture}}}});
        }
        BenchRenderer::writeFile("venue.shader", tools::writeShaderScript(shaders));
        RcShaderManager::instance()->find("venue.shader", m_group);

        // Needs the renderer running, because the vertices go into its static vertex buffer.
        buildModel();
    }

    // This body runs before any member is destroyed, so the range, the index buffer and the group
    // are given up while the renderer still exists.
    ~VenueFrame()
    {
        RcRenderer::instance()->staticVertexBuffer()->free(m_range);
        m_indices.reset();
        m_group.assign(nullptr);
    }

    // A failed vertex allocation shows as a null m_range. The exact shader count matters because
    // both frames index the group from 0 to kShaders - 1.
    bool ready() const { return m_group && m_group->shaderCount() == kShaders && m_range; }

    // One frame through the renderer.
    void rendererFrame()
    {
        RcRenderer* renderer = RcRenderer::instance();
        RcShaderManager* manager = RcShaderManager::instance();
        renderer->beginFrame();
        for (int i = 0; i < kEntries; ++i)
        {
            // The entry is not passed to queueDraw, so it is taken and filled before that call.
            RcDrawEntry* entry = manager->newDrawEntry();
            entry->ambientColour = {1.0f, 1.0f, 1.0f, 1.0f};
            // Fog is pixel work of the device, the same with or without the renderer.
            entry->fogEnabled = 0;
            // The shader changes with every entry: 0, 40 and 80 use shader 0, with 39 others
            // between them. Grouping them is left to the renderer, whereas deviceFrame visits them
            // already grouped.
            m_group->shaderAt(static_cast<uint32_t>(i % kShaders))
                ->queueDraw(&m_sections[static_cast<size_t>(i)], nullptr);
        }
        renderer->endFrame();
    }

    // The same triangles straight on the device: one effect, the sections in shader order,
    // with the device states a renderer frame leaves (see BM_DeviceFrame).
    void deviceFrame()
    {
        sys::GpuDevice* device = RcDevice::instance()->device();
        sys::GpuEffect* effect = RcDevice::instance()->effect(RcDevice::kStaticScene);
        device->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 1.0f, 0);
        device->beginScene();
        device->setVertexDeclaration(RcDevice::instance()->declaration(RcDevice::kStaticScene));
        device->setStreamSource(0, RcRenderer::instance()->staticVertexBuffer()->vertexBuffer(), 0,
                                sizeof(RcVertex));
        device->setIndices(m_indices->indexBuffer());
        effect->setTechnique("VsStaticScene");
        const float diffuse[8] = {1, 1, 1, 1, 0, 0, 0, 0};
        const float texture[8] = {1, 0, 1, 0, 0, 1, 1, 0};
        effect->setFloatArray("g_fDiffuseAndEmissive", diffuse, 8);
        effect->setFloatArray("g_fTexture", texture, 8);
        // With an identity matrix the vertex positions are used as they are, which is why
        // buildModel places them within -1 to 1 in x and y.
        const sys::Matrix4 identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        effect->setMatrix("g_m4LocalToScreen", identity);
        for (int s = 0; s < kShaders; ++s)
        {
            const RcLayerMap* map =
                m_group->shaderAt(static_cast<uint32_t>(s))->layerAt(0)->currentMapEntry();
            // A shader without a map or texture sets null, so the previous shader's texture does
            // not carry over to its sections.
            device->setTexture(0, map && map->texture ? map->texture->texture() : nullptr);
            // Steps through the sections of one shader: s = 3 draws 3, 43, 83 and so on to 363,
            // ten draws for one texture change.
            for (int i = s; i < kEntries; i += kShaders)
            {
                const RcStaticModelSection& section = m_sections[static_cast<size_t>(i)];
                effect->begin(nullptr, 0);
                effect->beginPass(0);
                // The stored indices restart at 0 in each section, so the base vertex picks the
                // section's vertices. Section 2 has firstVertex 300 and firstTriangle 100: its
                // base is the range's first + 300, and it reads 150 indices from index 300 as 50
                // triangles.
                device->drawIndexedPrimitive(
                    sys::PrimitiveType::triangleList,
                    static_cast<int32_t>(m_range->first + section.firstVertex), 0,
                    kVerticesPerEntry, section.firstTriangle * 3u, kVerticesPerEntry / 3);
                effect->endPass();
                effect->end();
            }
        }
        device->endScene();
        device->present();
    }

private:
    // 400 sections in a 20 x 20 grid of cells, 50 small triangles each at random depths.
    void buildModel()
    {
        RcVertexBuffer* buffer = RcRenderer::instance()->staticVertexBuffer();
        const uint32_t total = kEntries * kVerticesPerEntry;
        m_range = buffer->allocate(total);
        // Leaves m_range null and the sections and indices empty, which ready() reports as a
        // failed build.
        if (!m_range)
            return;
        // A fixed seed gives both benchmarks the same triangles.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        m_sections.resize(kEntries);
        for (int i = 0; i < kEntries; ++i)
        {
            // Cells are 0.1 wide, from -1.0 to 0.9. A triangle starts at most 0.07 into its cell
            // and is 0.03 wide and high, so it stays inside the cell and within the section's
            // bounds.
            const float cellX = static_cast<float>(i % 20) * (2.0f / 20.0f) - 1.0f;
            const float cellY = static_cast<float>(i / 20) * (2.0f / 20.0f) - 1.0f;
            for (int t = 0; t < kVerticesPerEntry / 3; ++t)
            {
                const float x = cellX + unit(random) * 0.07f;
                const float y = cellY + unit(random) * 0.07f;
                const float z = 0.1f + unit(random) * 0.8f;
                const float corners[3][2] = {{0, 0}, {0.03f, 0}, {0, -0.03f}};
                for (int c = 0; c < 3; ++c)
                {
                    RcVertex& v = *buffer->vertexAt(
                        m_range, static_cast<uint32_t>(i * kVerticesPerEntry + t * 3 + c));
                    // Clears the fields that are not set below.
                    v = RcVertex{};
                    v.position = {x + corners[c][0], y + corners[c][1] + 0.03f, z};
                    v.normal = {0.0f, 0.0f, -1.0f};
                    v.colour = 0xFFFFFFFFu;
                    v.texCoord0 = {corners[c][0] * 20.0f, corners[c][1] * 20.0f};
                }
            }
            RcStaticModelSection& section = m_sections[static_cast<size_t>(i)];
            // Vertex and triangle ranges are inclusive at both ends: section 1 holds vertices 150
            // to 299 and triangles 50 to 99.
            section.firstVertex = static_cast<uint16_t>(i * kVerticesPerEntry);
            section.lastVertex = static_cast<uint16_t>((i + 1) * kVerticesPerEntry - 1);
            section.firstTriangle = static_cast<uint16_t>(i * kVerticesPerEntry / 3);
            section.lastTriangle = static_cast<uint16_t>((i + 1) * kVerticesPerEntry / 3 - 1);
            section.bounds = {{cellX, cellY, 0.0f}, {cellX + 0.1f, cellY + 0.1f, 1.0f}};
            section.range = m_range;
        }
        // Called once, after all the vertices have been written through vertexAt.
        buffer->upload(m_range);
        // Indices relative to each section's first vertex.
        m_indices = std::make_unique<RcIndexBuffer>(RcDevice::instance()->device(), total);
        if (uint16_t* indices = m_indices->lock(0, total))
        {
            // Each section's run starts at a multiple of 150, so the remainder restarts there: k =
            // 301 stores 1, the second vertex of section 2.
            for (uint32_t k = 0; k < total; ++k)
                indices[k] = static_cast<uint16_t>(k % kVerticesPerEntry);
            m_indices->unlock();
        }
        // The sections hold a plain pointer; m_indices keeps ownership, so it must outlive their
        // last draw.
        for (RcStaticModelSection& section : m_sections)
            section.indexBuffer = m_indices.get();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    BenchRenderer m_renderer;
    RcResourcePointer m_group;
    RcVertexRange* m_range = nullptr;
    std::unique_ptr<RcIndexBuffer> m_indices;
    std::vector<RcStaticModelSection> m_sections;
};

void BM_RendererFrame(benchmark::State& state)
{
    VenueFrame frame;
    if (!frame.ready())
    {
        state.SkipWithError("the venue frame did not build");
        return;
    }
    for (auto _ : state)
        frame.rendererFrame();
    // Read after the loop, while the VenueFrame and its renderer still exist.
    state.counters["triangles"] =
        static_cast<double>(RcRenderer::instance()->frameStatistics().staticTriangles);
    state.counters["draws"] =
        static_cast<double>(RcRenderer::instance()->frameStatistics().staticDraws);
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);

void BM_DeviceFrame(benchmark::State& state)
{
    VenueFrame frame;
    if (!frame.ready())
    {
        state.SkipWithError("the venue frame did not build");
        return;
    }
    // The renderer's frame states, filters and texture stages stay on the device, so both
    // programs do the same pixel work.
    frame.rendererFrame();
    for (auto _ : state)
        frame.deviceFrame();
}
BENCHMARK(BM_DeviceFrame)->Unit(benchmark::kMillisecond);

} // namespace
