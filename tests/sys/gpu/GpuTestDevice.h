#pragma once

#include "sys/gpu/GpuSystem.h"
#include "sys/gpu/HeadlessPresenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace gputest
{

// A vertex given in pixel coordinates of the target (x right, y down) with a depth, a 1/w
// ("w" > 1 makes the triangle perspective) and a colour and uv.
struct PixelVertex
{
    float x, y, z;
    uint32_t colour;
    float u = 0.0f, v = 0.0f;
    float w = 1.0f;
};

// A small device with a headless presenter, drawing in a scene with no culling.
class TestDevice
{
public:
    explicit TestDevice(uint32_t width = 16, uint32_t height = 16)
        : m_width(width), m_height(height)
    {
        m_system = sys::GpuSystem::create();
        sys::PresentParameters p = {};
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = sys::Format::x8r8g8b8;
        p.backBufferCount = 1;
        p.swapEffect = sys::SwapEffect::discard;
        p.presenter = &m_presenter;
        p.windowed = 1;
        p.enableAutoDepthStencil = 1;
        p.autoDepthStencilFormat = sys::Format::d24s8;
        m_parameters = p;
        EXPECT_EQ(sys::kGpuOk,
                  m_system->createDevice(0, sys::kCreateHardwareVertexProcessing, &p, &m_device));
        m_device->beginScene();
        m_device->setRenderState(sys::RenderState::cullMode,
                                 static_cast<uint32_t>(sys::Cull::none));
        m_device->setRenderState(sys::RenderState::lighting, 0);
        m_device->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    }
    ~TestDevice()
    {
        m_device->release();
        m_system->release();
    }

    sys::GpuDevice* operator->() { return m_device; }
    sys::GpuDevice* get() { return m_device; }
    sys::HeadlessPresenter& presenter() { return m_presenter; }
    const sys::PresentParameters& parameters() const { return m_parameters; }

    // Clip-space position of a pixel position for the current viewport of the back buffer.
    void toClip(const PixelVertex& p, sys::PositionColourUvVertex* out) const
    {
        out->x = (p.x / static_cast<float>(m_width) * 2.0f - 1.0f);
        out->y = (1.0f - p.y / static_cast<float>(m_height) * 2.0f);
        out->z = p.z;
        out->colour = p.colour;
        out->u = p.u;
        out->v = p.v;
    }

    // Draws triangles through the fixed-function path (identity transforms) with user memory.
    // A vertex's w is applied by scaling the clip-space position (same screen position).
    int drawTriangles(const std::vector<PixelVertex>& vertices)
    {
        const std::vector<float> data = prepare(vertices);
        return m_device->drawPrimitiveUp(sys::PrimitiveType::triangleList,
                                         static_cast<uint32_t>(vertices.size() / 3), data.data(),
                                         24);
    }

    // The same from a vertex buffer, through an index buffer naming every vertex in turn.
    int drawIndexedTriangles(const std::vector<PixelVertex>& vertices)
    {
        const std::vector<float> data = prepare(vertices);
        const uint32_t count = static_cast<uint32_t>(vertices.size());
        sys::GpuVertexBuffer* vb = nullptr;
        sys::GpuIndexBuffer* ib = nullptr;
        int result = m_device->createVertexBuffer(count * 24, 0, sys::kFvfPositionColourUv,
                                                  sys::Pool::managed, &vb);
        if (result == sys::kGpuOk)
            result = m_device->createIndexBuffer(count * 2, 0, sys::Format::index16,
                                                 sys::Pool::managed, &ib);
        void* bytes = nullptr;
        if (result == sys::kGpuOk && (result = vb->lock(0, 0, &bytes, 0)) == sys::kGpuOk)
        {
            std::memcpy(bytes, data.data(), count * 24);
            vb->unlock();
        }
        if (result == sys::kGpuOk && (result = ib->lock(0, 0, &bytes, 0)) == sys::kGpuOk)
        {
            for (uint32_t i = 0; i < count; ++i)
                static_cast<uint16_t*>(bytes)[i] = static_cast<uint16_t>(i);
            ib->unlock();
        }
        if (result == sys::kGpuOk)
        {
            m_device->setStreamSource(0, vb, 0, 24);
            m_device->setIndices(ib);
            result = m_device->drawIndexedPrimitive(sys::PrimitiveType::triangleList, 0, 0, count,
                                                    0, count / 3);
            m_device->setIndices(nullptr);
            m_device->setStreamSource(0, nullptr, 0, 0);
        }
        if (ib)
            ib->release();
        if (vb)
            vb->release();
        return result;
    }

    void quad(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0.5f)
    {
        drawTriangles({{x0, y0, z, colour, 0, 0},
                       {x1, y0, z, colour, 1, 0},
                       {x0, y1, z, colour, 0, 1},
                       {x1, y0, z, colour, 1, 0},
                       {x1, y1, z, colour, 1, 1},
                       {x0, y1, z, colour, 0, 1}});
    }

    uint32_t pixel(uint32_t x, uint32_t y)
    {
        sys::GpuSurface* target = nullptr;
        m_device->getRenderTarget(0, &target);
        const uint32_t value = target->pixels()[y * target->width() + x] & 0x00FFFFFFu;
        target->release();
        return value;
    }

    // Counts pixels of the render target whose colour (without alpha) equals `colour`.
    int count(uint32_t colour)
    {
        int n = 0;
        for (uint32_t y = 0; y < m_height; ++y)
            for (uint32_t x = 0; x < m_width; ++x)
                n += pixel(x, y) == (colour & 0x00FFFFFFu);
        return n;
    }

    void setBlend(sys::Blend src, sys::Blend dst, sys::BlendOp op = sys::BlendOp::add)
    {
        m_device->setRenderState(sys::RenderState::alphaBlendEnable, 1);
        m_device->setRenderState(sys::RenderState::srcBlend, static_cast<uint32_t>(src));
        m_device->setRenderState(sys::RenderState::destBlend, static_cast<uint32_t>(dst));
        m_device->setRenderState(sys::RenderState::blendOp, static_cast<uint32_t>(op));
    }

    // Stage 0 = diffuse only (no texture), alpha from diffuse.
    void diffuseOnly()
    {
        m_device->setTextureStageState(0, sys::TextureStageState::colorOp,
                                       static_cast<uint32_t>(sys::TextureOp::selectArg2));
        m_device->setTextureStageState(0, sys::TextureStageState::colorArg2, sys::kTaDiffuse);
        m_device->setTextureStageState(0, sys::TextureStageState::alphaOp,
                                       static_cast<uint32_t>(sys::TextureOp::selectArg2));
        m_device->setTextureStageState(0, sys::TextureStageState::alphaArg2, sys::kTaDiffuse);
    }

    uint32_t m_width, m_height;

private:
    // The vertices as the device reads them (24 bytes each), with the projection and vertex
    // format set for them.
    std::vector<float> prepare(const std::vector<PixelVertex>& vertices)
    {
        std::vector<float> data;
        for (const PixelVertex& p : vertices)
        {
            sys::PositionColourUvVertex v;
            toClip(p, &v);
            // Perspective vertices carry w in z; the projection below rebuilds the clip-space
            // position (x w, y w, 0.5 w + 0.25, w), so their depth is 0.5 + 0.25 / w.
            if (p.w != 1.0f)
                data.insert(data.end(), {v.x * p.w, v.y * p.w, p.w});
            else
                data.insert(data.end(), {v.x, v.y, v.z});
            float colourBits;
            std::memcpy(&colourBits, &v.colour, 4);
            data.insert(data.end(), {colourBits, v.u, v.v});
        }
        const bool perspective = !vertices.empty() && vertices[0].w != 1.0f;
        sys::Matrix4 projection = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        if (perspective)
            projection = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.5f, 1}, {0, 0, 0.25f, 0}}};
        m_device->setTransform(sys::TransformType::projection, projection);
        m_device->setFvf(sys::kFvfPositionColourUv);
        return data;
    }


    sys::GpuSystem* m_system = nullptr;
    sys::GpuDevice* m_device = nullptr;
    sys::HeadlessPresenter m_presenter;
    sys::PresentParameters m_parameters;
};

inline uint32_t channel(uint32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

// True when every channel of a and b differs by at most `tolerance`.
inline bool near(uint32_t a, uint32_t b, uint32_t tolerance = 1)
{
    for (int s = 0; s < 32; s += 8)
    {
        const int d = static_cast<int>(channel(a, s)) - static_cast<int>(channel(b, s));
        if (d > static_cast<int>(tolerance) || -d > static_cast<int>(tolerance))
            return false;
    }
    return true;
}

} // namespace gputest
