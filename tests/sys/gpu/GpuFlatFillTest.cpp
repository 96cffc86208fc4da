#include "GpuTestDevice.h"

#include "sys/gpu/GpuFlatFill.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

using gputest::TestDevice;

namespace
{

constexpr uint32_t kWidth = 150, kHeight = 100; // several tiles
constexpr uint32_t kShadowGrey = 0x33333333u;

struct Mesh
{
    std::vector<sys::EngineVertex> vertices;
    std::vector<uint16_t> indices;
};

sys::EngineVertex corner(float x, float y, float z, uint32_t colour)
{
    sys::EngineVertex v = {};
    v.x = x;
    v.y = y;
    v.z = z;
    v.colour = colour;
    return v;
}

// A jittered grid of small triangles sharing their corners and reaching past the target's
// edges (some on a half-pixel grid and every other row straight, so that edges run through
// pixel centres), plus triangles
// larger than the edge functions hold, slivers, repeated corners, and triangles crossing the
// near plane and the guard band.
Mesh shadowLikeMesh(uint32_t seed, uint32_t colour)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    Mesh m;
    constexpr int kColumns = 34, kRows = 26;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
        {
            float x = -1.2f + 2.4f * (static_cast<float>(c) + jitter(random)) / (kColumns - 1);
            float y = -1.2f + 2.4f * (static_cast<float>(r) + jitter(random)) / (kRows - 1);
            if (r % 2 == 0)
            {
                // Even rows straight, on pixel centres: horizontal edges the top-left rule
                // decides.
                y = -1.2f + 2.4f * static_cast<float>(r) / (kRows - 1);
                y = std::round((y + 1.0f) * kHeight / 2.0f) / kHeight * 2.0f - 1.0f;
            }
            else if ((r + c) % 3 == 0)
            {
                // Half-pixel positions.
                x = (std::round((x + 1.0f) * kWidth) / 2.0f) / kWidth * 2.0f - 1.0f;
                y = (std::round((y + 1.0f) * kHeight) / 2.0f) / kHeight * 2.0f - 1.0f;
            }
            m.vertices.push_back(corner(x, y, 0.5f, colour));
        }
    const auto at = [](int r, int c) { return static_cast<uint16_t>(r * kColumns + c); };
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c)
        {
            m.indices.insert(m.indices.end(), {at(r, c), at(r + 1, c), at(r, c + 1)});
            m.indices.insert(m.indices.end(), {at(r, c + 1), at(r + 1, c), at(r + 1, c + 1)});
        }
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    const sys::EngineVertex extra[] = {
        corner(-0.9f, -0.9f, 0.5f, colour), corner(0.9f, -0.8f, 0.5f, colour),  // large
        corner(-0.7f, 0.9f, 0.5f, colour),  corner(-0.2f, 0.1f, -0.5f, colour), // near plane
        corner(0.3f, 0.2f, 0.5f, colour),   corner(6.0f, 0.4f, 0.5f, colour),   // guard band
        corner(0.1f, -0.3f, 0.5f, colour),  corner(0.6f, -0.29f, 0.5f, colour), // sliver
    };
    m.vertices.insert(m.vertices.end(), std::begin(extra), std::end(extra));
    const auto e = [first](int i) { return static_cast<uint16_t>(first + i); };
    m.indices.insert(m.indices.end(), {e(0), e(1), e(2), e(3), e(4), e(2), e(4), e(5), e(1),
                                       e(6), e(7), e(4), e(6), e(6), e(7), e(0), e(2), e(1)});
    // Lone right triangles on pixel centres, their horizontal and vertical edges shared with
    // nothing: the top-left rule alone decides those edges' pixels.
    const auto pixel = [colour](float x, float y)
    { return corner(x / kWidth * 2.0f - 1.0f, 1.0f - y / kHeight * 2.0f, 0.5f, colour); };
    for (int i = 0; i < 12; ++i)
    {
        const float x = 10.0f + 11.0f * static_cast<float>(i), y = 20.0f + 5.0f * (i % 4);
        const float size = 3.0f + static_cast<float>(i % 5);
        const uint16_t at = static_cast<uint16_t>(m.vertices.size());
        const float flip = i % 2 ? -1.0f : 1.0f;
        for (const sys::EngineVertex& v : {pixel(x, y), pixel(x + size, y),
                                            pixel(x, y + flip * size)})
            m.vertices.push_back(v);
        m.indices.insert(m.indices.end(), {at, static_cast<uint16_t>(at + 1),
                                           static_cast<uint16_t>(at + 2)});
    }
    return m;
}

struct Frame
{
    std::vector<uint32_t> colour;
    uint64_t written;
};

// Draws the mesh indexed with the states the shadow pass uses (stage 0 reading a texture
// that is not bound, no blending, depth always passing and not written) changed by `change`;
// `specialised` false sends every pixel through the general path, which the flat fill never
// takes.
Frame draw(const Mesh& mesh, bool specialised, const std::function<void(TestDevice&)>& change)
{
    TestDevice d(kWidth, kHeight);
    d->setSpecialisedPixelWork(specialised);
    d->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 0.25f, 0);
    d->setRenderState(sys::RenderState::zFunc, static_cast<uint32_t>(sys::Compare::always));
    d->setRenderState(sys::RenderState::zWriteEnable, 0);
    d->setTextureStageState(0, sys::TextureStageState::alphaOp,
                            static_cast<uint32_t>(sys::TextureOp::disable));
    change(d);
    sys::GpuVertexBuffer* vb = nullptr;
    const auto vertexBytes = static_cast<uint32_t>(mesh.vertices.size() * sizeof(sys::EngineVertex));
    EXPECT_EQ(sys::kGpuOk, d->createVertexBuffer(vertexBytes, sys::kUsageWriteOnly, 0,
                                                 sys::Pool::managed, &vb));
    void* bytes = nullptr;
    vb->lock(0, 0, &bytes, 0);
    std::memcpy(bytes, mesh.vertices.data(), vertexBytes);
    vb->unlock();
    sys::GpuIndexBuffer* ib = nullptr;
    const auto indexBytes = static_cast<uint32_t>(mesh.indices.size() * 2);
    EXPECT_EQ(sys::kGpuOk, d->createIndexBuffer(indexBytes, sys::kUsageWriteOnly,
                                                sys::Format::index16, sys::Pool::managed, &ib));
    ib->lock(0, 0, &bytes, 0);
    std::memcpy(bytes, mesh.indices.data(), indexBytes);
    ib->unlock();
    d->setStreamSource(0, vb, 0, sizeof(sys::EngineVertex));
    d->setIndices(ib);
    d->setFvf(sys::kFvfEngineVertex);
    const uint64_t before = d->fragmentsWritten();
    EXPECT_EQ(sys::kGpuOk, d->drawIndexedPrimitive(
                               sys::PrimitiveType::triangleList, 0, 0,
                               static_cast<uint32_t>(mesh.vertices.size()), 0,
                               static_cast<uint32_t>(mesh.indices.size() / 3)));
    Frame frame;
    frame.written = d->fragmentsWritten() - before;
    sys::GpuSurface* target = nullptr;
    d->getRenderTarget(0, &target);
    frame.colour.assign(target->pixels(), target->pixels() + kWidth * kHeight);
    target->release();
    vb->release();
    ib->release();
    return frame;
}

// The flat fill meets exactly the pixels the general path meets, and counts them alike,
// whatever the culling and whether or not the depth test is on; draws it does not suit
// (shaded vertices, blending, depth writes) draw the same too.
TEST(GpuFlatFill, DrawsExactlyWhatTheGeneralPathDraws)
{
    struct Case
    {
        const char* name;
        bool shaded;
        std::function<void(TestDevice&)> change;
    };
    const auto cull = [](sys::Cull c)
    {
        return [c](TestDevice& d)
        { d->setRenderState(sys::RenderState::cullMode, static_cast<uint32_t>(c)); };
    };
    const Case cases[] = {
        {"shadow pass", false, [](TestDevice&) {}},
        {"clockwise culled", false, cull(sys::Cull::clockwise)},
        {"counter-clockwise culled", false, cull(sys::Cull::counterClockwise)},
        {"no depth test", false,
         [](TestDevice& d) { d->setRenderState(sys::RenderState::zEnable, 0); }},
        {"shaded", true, [](TestDevice&) {}},
        {"blended", false,
         [](TestDevice& d) { d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha); }},
        {"depth written", false,
         [](TestDevice& d) { d->setRenderState(sys::RenderState::zWriteEnable, 1); }},
    };
    for (uint32_t seed : {5u, 77u})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Mesh mesh = shadowLikeMesh(seed, kShadowGrey);
            if (c.shaded)
                for (size_t i = 0; i < mesh.vertices.size(); i += 7)
                    mesh.vertices[i].colour = 0xFF80C040u;
            const Frame general = draw(mesh, false, c.change);
            const Frame flat = draw(mesh, true, c.change);
            int drawn = 0, differences = 0;
            for (size_t i = 0; i < general.colour.size(); ++i)
            {
                drawn += (general.colour[i] & 0xFFFFFFu) != 0;
                differences += general.colour[i] != flat.colour[i];
            }
            EXPECT_GT(drawn, static_cast<int>(kWidth * kHeight / 4));
            EXPECT_EQ(0, differences);
            EXPECT_EQ(general.written, flat.written);
        }
}

// Which draws the flat fill takes: one colour and pixel work that cannot tell its triangles
// apart; triangles it cannot draw exactly go back to the general path.
TEST(GpuFlatFill, TakesOnlyDrawsWhoseOrderCannotShow)
{
    TestDevice d(8, 8);
    sys::GpuTexture* texture = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createTexture(4, 4, 1, 0, sys::Format::a8r8g8b8, sys::Pool::managed,
                                            &texture));
    sys::PixelConfig shadow = {};
    shadow.stageCount = 1;
    // Stage 0 as the shadow pass leaves it: texture times diffuse (the texture not bound), no
    // alpha operation.
    shadow.stages[0] = {sys::TextureOp::modulate, sys::TextureOp::disable, sys::kTaTexture,
                        sys::kTaCurrent, sys::kTaTexture, sys::kTaCurrent, 0, true};
    shadow.depthTest = true;
    shadow.depthFunc = sys::Compare::always;
    std::vector<uint32_t> colour(64, 0);
    std::vector<float> depth(64, 1.0f);
    shadow.colour = colour.data();
    shadow.colourPitch = 8;
    shadow.depth = depth.data();
    shadow.depthPitch = 8;
    EXPECT_TRUE(sys::GpuFlatFill::suits(shadow));
    struct Other
    {
        const char* name;
        std::function<void(sys::PixelConfig&)> change;
    } others[] = {
        {"fog", [](sys::PixelConfig& c) { c.fog = true; }},
        {"blending", [](sys::PixelConfig& c) { c.blend = true; }},
        {"alpha test", [](sys::PixelConfig& c) { c.alphaTest = true; }},
        {"depth write", [](sys::PixelConfig& c) { c.depthWrite = true; }},
        {"depth compared", [](sys::PixelConfig& c) { c.depthFunc = sys::Compare::lessEqual; }},
        {"texture bound", [&](sys::PixelConfig& c) { c.samplers[0].bind(texture); }},
    };
    for (const Other& other : others)
    {
        sys::PixelConfig c = shadow;
        other.change(c);
        EXPECT_FALSE(sys::GpuFlatFill::suits(c)) << other.name;
    }

    sys::GpuVertexOut v[5] = {};
    const float positions[5][4] = {
        {-0.5f, -0.5f, 0.5f, 1}, {0.5f, -0.5f, 0.5f, 1}, {0, 0.5f, 0.5f, 1}, // small, inside
        {0, 0, -0.5f, 1},                                                   // behind the near plane
        {-100, 0, 0.5f, 1}};                                                // past the guard band
    for (int i = 0; i < 5; ++i)
    {
        std::copy(positions[i], positions[i] + 4, v[i].position);
        v[i].colour[0] = v[i].colour[3] = 1.0f;
    }
    sys::GpuFlatFill fill;
    const sys::Viewport viewport = {0, 0, 8, 8, 0.0f, 1.0f};
    const sys::Rect scissor = {0, 0, 8, 8};
    ASSERT_TRUE(fill.prepare(viewport, scissor, sys::Cull::none, shadow, v, 5));
    EXPECT_TRUE(fill.drawTriangle(0, 1, 2));
    EXPECT_GT(fill.fragmentsWritten(), 0u);
    EXPECT_EQ(fill.fragmentsWritten(),
              static_cast<uint64_t>(std::count(colour.begin(), colour.end(), 0xFFFF0000u)));
    EXPECT_FALSE(fill.drawTriangle(0, 1, 3));
    EXPECT_FALSE(fill.drawTriangle(0, 4, 2));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 3, 0, 4, 2}), fill.leftOver());
    v[2].colour[1] = 0.5f;
    EXPECT_FALSE(fill.prepare(viewport, scissor, sys::Cull::none, shadow, v, 5));
    texture->release();
}

} // namespace
