// Fill rate of the software graphics device.
//
// The anchor_* cases draw the fill-rate anchor's workload (AnchorWorkload.h), which
// bench/anchor/llvmpipe_fill.cpp draws on Mesa's llvmpipe: the same 640 x 480 target, the same
// vertices, the same two 256 x 256 textures with every level down to 1 x 1, the same states. Each reports items_per_second as
// the fragments that passed the depth test, counted once against the device's own count of
// written fragments. They run with the device's default tile workers (one fewer than the
// processors the process may use; ZEZOV_GPU_WORKERS overrides), so pinning the process to one
// processor measures one core.
//
// The device_* cases are the device's own: the argument is the number of tile workers.
#include "bench/AnchorWorkload.h"
#include "sys/gpu/GpuSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kWidth = AnchorWorkload::kWidth, kHeight = AnchorWorkload::kHeight;
constexpr uint32_t kTextureSize = AnchorWorkload::kTextureSize;

// ---------------------------------------------------------------------------------------------
// The anchor's workload on the device.

// The anchor's vertex as the device reads it: position, diffuse colour, two coordinate sets.
struct AnchorVertex
{
    float x, y, z;
    uint32_t colour; // 0xAARRGGBB
    float u0, v0, u1, v1;
};
constexpr uint32_t kAnchorFvf = sys::kFvfXyz | sys::kFvfDiffuse | sys::kFvfTex2;
static_assert(sizeof(AnchorVertex) == 32, "packed as the device reads it");

using AnchorTexel = AnchorWorkload::Texel;

// OpenGL's vertex in the device's conventions: depth 0..1 rather than -1..1, and pixel centres
// on whole coordinates rather than halves (half a pixel left and up), so that both sample the
// same points.
AnchorVertex deviceVertex(const AnchorWorkload::Vertex& v)
{
    AnchorVertex out;
    out.x = v.x - 1.0f / kWidth;
    out.y = v.y + 1.0f / kHeight;
    out.z = v.z * 0.5f + 0.5f;
    out.u0 = v.u0;
    out.v0 = v.v0;
    out.u1 = v.u1;
    out.v1 = v.v1;
    out.colour = static_cast<uint32_t>(v.a) << 24 | static_cast<uint32_t>(v.r) << 16 |
                 static_cast<uint32_t>(v.g) << 8 | v.b;
    return out;
}

// Each case's vertices for the device, made once. The flat case takes each triangle's colour
// from its last vertex (OpenGL's provoking vertex): every corner gets that colour.
const std::vector<AnchorVertex>& deviceVertices(AnchorWorkload::Case which)
{
    static const auto all = []
    {
        std::vector<std::vector<AnchorVertex>> cases(AnchorWorkload::kCaseCount);
        for (int c = 0; c < AnchorWorkload::kCaseCount; ++c)
            for (const AnchorWorkload::Vertex& v : AnchorWorkload::get().vertices[c])
                cases[c].push_back(deviceVertex(v));
        std::vector<AnchorVertex>& flat = cases[AnchorWorkload::kFlat];
        for (size_t i = 0; i + 2 < flat.size(); i += 3)
            flat[i].colour = flat[i + 1].colour = flat[i + 2].colour;
        return cases;
    }();
    return all[which];
}

// The fragments of a case counted apart from the device: each pixel centre inside a triangle
// (edge ties, rare with these coordinates, count as inside), its depth interpolated in double
// precision and tested LESSEQUAL against a depth buffer of its own.
struct ReferenceCount
{
    uint64_t rasterised = 0, passed = 0;
};

ReferenceCount referenceCount(const std::vector<AnchorVertex>& vertices)
{
    std::vector<double> depth(kWidth * kHeight, 1.0);
    ReferenceCount count;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3)
    {
        double x[3], y[3], z[3];
        for (int k = 0; k < 3; ++k)
        {
            const AnchorVertex& v = vertices[i + k];
            x[k] = (static_cast<double>(v.x) + 1.0) * kWidth / 2;
            y[k] = (1.0 - static_cast<double>(v.y)) * kHeight / 2;
            z[k] = v.z;
        }
        const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        if (area == 0.0)
            continue;
        const int left = std::max(0, static_cast<int>(std::ceil(std::min({x[0], x[1], x[2]}))));
        const int right = std::min(static_cast<int>(kWidth) - 1,
                                   static_cast<int>(std::floor(std::max({x[0], x[1], x[2]}))));
        const int top = std::max(0, static_cast<int>(std::ceil(std::min({y[0], y[1], y[2]}))));
        const int bottom = std::min(static_cast<int>(kHeight) - 1,
                                    static_cast<int>(std::floor(std::max({y[0], y[1], y[2]}))));
        for (int py = top; py <= bottom; ++py)
            for (int px = left; px <= right; ++px)
            {
                double w[3];
                for (int k = 0; k < 3; ++k)
                {
                    const int a = (k + 1) % 3, b = (k + 2) % 3;
                    w[k] = ((x[b] - x[a]) * (py - y[a]) - (y[b] - y[a]) * (px - x[a])) / area;
                }
                if (w[0] < 0 || w[1] < 0 || w[2] < 0)
                    continue;
                ++count.rasterised;
                const double pz = w[0] * z[0] + w[1] * z[1] + w[2] * z[2];
                double& d = depth[py * kWidth + px];
                if (pz <= d)
                {
                    d = pz;
                    ++count.passed;
                }
            }
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// A device with a 640 x 480 target.

struct Bench
{
    sys::GpuSystem* system = sys::GpuSystem::create();
    sys::GpuDevice* device = nullptr;

    explicit Bench(sys::Format format = sys::Format::x8r8g8b8)
    {
        sys::PresentParameters p = {};
        p.backBufferWidth = kWidth;
        p.backBufferHeight = kHeight;
        p.backBufferFormat = format;
        p.enableAutoDepthStencil = 1;
        p.autoDepthStencilFormat = sys::Format::d24s8;
        system->createDevice(0, sys::kCreateHardwareVertexProcessing, &p, &device);
        device->beginScene();
        device->setRenderState(sys::RenderState::lighting, 0);
        device->setRenderState(sys::RenderState::cullMode, static_cast<uint32_t>(sys::Cull::none));
        for (uint32_t s = 0; s < 2; ++s)
        {
            device->setSamplerState(s, sys::SamplerState::minFilter, 2);
            device->setSamplerState(s, sys::SamplerState::magFilter, 2);
            device->setSamplerState(s, sys::SamplerState::mipFilter, 2);
        }
    }
    ~Bench()
    {
        device->release();
        system->release();
    }

    void stage(uint32_t s, sys::TextureOp op, uint32_t arg2, sys::GpuTexture* texture,
               uint32_t texCoordSet)
    {
        device->setTexture(s, texture);
        device->setTextureStageState(s, sys::TextureStageState::colorOp, static_cast<uint32_t>(op));
        device->setTextureStageState(s, sys::TextureStageState::colorArg1, sys::kTaTexture);
        device->setTextureStageState(s, sys::TextureStageState::colorArg2, arg2);
        device->setTextureStageState(s, sys::TextureStageState::alphaOp,
                                     static_cast<uint32_t>(op == sys::TextureOp::disable
                                                               ? sys::TextureOp::disable
                                                               : sys::TextureOp::modulate));
        device->setTextureStageState(s, sys::TextureStageState::alphaArg1, sys::kTaTexture);
        device->setTextureStageState(s, sys::TextureStageState::alphaArg2, arg2);
        device->setTextureStageState(s, sys::TextureStageState::texCoordIndex, texCoordSet);
    }

    void blendSourceAlpha()
    {
        device->setRenderState(sys::RenderState::alphaBlendEnable, 1);
        device->setRenderState(sys::RenderState::srcBlend,
                               static_cast<uint32_t>(sys::Blend::srcAlpha));
        device->setRenderState(sys::RenderState::destBlend,
                               static_cast<uint32_t>(sys::Blend::invSrcAlpha));
    }
};

// A texture of the anchor's image with every level, each level the rounded mean of 2 x 2
// texels of the one above (as the anchor's generated mipmaps).
sys::GpuTexture* makeAnchorTexture(sys::GpuDevice* device, const std::vector<AnchorTexel>& image)
{
    sys::GpuTexture* texture = nullptr;
    device->createTexture(kTextureSize, kTextureSize, 0, 0, sys::Format::a8r8g8b8,
                          sys::Pool::managed, &texture);
    std::vector<AnchorTexel> level = image;
    uint32_t size = kTextureSize;
    for (uint32_t l = 0; l < texture->levelCount(); ++l)
    {
        sys::GpuSurface* s = texture->level(l);
        for (uint32_t i = 0; i < size * size; ++i)
        {
            const AnchorTexel& t = level[i];
            s->pixels()[i] = static_cast<uint32_t>(t.a) << 24 | static_cast<uint32_t>(t.r) << 16 |
                             static_cast<uint32_t>(t.g) << 8 | t.b;
        }
        if (size == 1)
            break;
        const uint32_t half = size / 2;
        std::vector<AnchorTexel> next(half * half);
        for (uint32_t y = 0; y < half; ++y)
            for (uint32_t x = 0; x < half; ++x)
            {
                const AnchorTexel* q[4] = {
                    &level[2 * y * size + 2 * x], &level[2 * y * size + 2 * x + 1],
                    &level[(2 * y + 1) * size + 2 * x], &level[(2 * y + 1) * size + 2 * x + 1]};
                auto mean = [&](uint8_t AnchorTexel::*c) {
                    return static_cast<uint8_t>((q[0]->*c + q[1]->*c + q[2]->*c + q[3]->*c + 2) /
                                                4);
                };
                next[y * half + x] = {mean(&AnchorTexel::r), mean(&AnchorTexel::g),
                                      mean(&AnchorTexel::b), mean(&AnchorTexel::a)};
            }
        level.swap(next);
        size = half;
    }
    return texture;
}

// sixteenLanes: the pixel work may run sixteen lanes at a time where the processor can (the
// device's default); off, the same frames eight lanes at a time, to compare in one process.
void anchorCase(benchmark::State& state, AnchorWorkload::Case which, bool sixteenLanes = true)
{
    const AnchorWorkload& workload = AnchorWorkload::get();
    const std::vector<AnchorVertex>& vertices = deviceVertices(which);
    // RGBA8 target as the anchor's, cleared to its colour.
    Bench b(sys::Format::a8r8g8b8);
    sys::GpuDevice* d = b.device;
    d->setSixteenLanePixelWork(sixteenLanes);
    sys::GpuTexture* textures[2] = {makeAnchorTexture(d, workload.textures[0]),
                                    makeAnchorTexture(d, workload.textures[1])};
    sys::GpuVertexBuffer* buffer = nullptr;
    const uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(AnchorVertex));
    d->createVertexBuffer(bytes, 0, kAnchorFvf, sys::Pool::managed, &buffer);
    void* data = nullptr;
    buffer->lock(0, bytes, &data, 0);
    std::memcpy(data, vertices.data(), bytes);
    buffer->unlock();
    d->setFvf(kAnchorFvf);
    d->setStreamSource(0, buffer, 0, sizeof(AnchorVertex));

    const bool flat = which == AnchorWorkload::kFlat, two = which == AnchorWorkload::kTwoTextures;
    b.stage(0, flat ? sys::TextureOp::selectArg2 : sys::TextureOp::modulate, sys::kTaDiffuse,
            flat ? nullptr : textures[0], 0);
    b.stage(1, two ? sys::TextureOp::modulate : sys::TextureOp::disable, sys::kTaCurrent,
            two ? textures[1] : nullptr, 1);
    if (which == AnchorWorkload::kBlend)
        b.blendSourceAlpha();
    const uint32_t triangles = static_cast<uint32_t>(vertices.size() / 3);
    auto frame = [&]
    {
        d->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF1A334Du, 1.0f, 0);
        d->drawPrimitive(sys::PrimitiveType::triangleList, 0, triangles);
    };

    // Once: the fragments rasterised (depth test ALWAYS) and those that pass LESSEQUAL, by the
    // device's count, against the count made apart from it.
    auto deviceCount = [&](sys::Compare function)
    {
        d->setRenderState(sys::RenderState::zFunc, static_cast<uint32_t>(function));
        const uint64_t before = d->fragmentsWritten();
        frame();
        return d->fragmentsWritten() - before;
    };
    const uint64_t rasterised = deviceCount(sys::Compare::always);
    const uint64_t passed = deviceCount(sys::Compare::lessEqual);
    const ReferenceCount reference = referenceCount(vertices);
    // Pixel centres exactly on an edge may fall either way: a few in a million.
    auto near = [](uint64_t a, uint64_t b)
    { return std::llabs(static_cast<long long>(a - b)) * 10000 <= static_cast<long long>(b); };
    if (!near(rasterised, reference.rasterised) || !near(passed, reference.passed) ||
        (which != AnchorWorkload::kScene && passed != 4ull * kWidth * kHeight))
    {
        state.SkipWithError(("fragment counts differ: device " + std::to_string(rasterised) + "/" +
                             std::to_string(passed) + ", reference " +
                             std::to_string(reference.rasterised) + "/" +
                             std::to_string(reference.passed))
                                .c_str());
    }
    for (int warm = 0; warm < 3; ++warm)
        frame();
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * passed));
    state.counters["fragments"] = static_cast<double>(rasterised);
    state.counters["passed"] = static_cast<double>(passed);
    state.counters["workers"] = d->workerCount();
    buffer->release();
    for (sys::GpuTexture* t : textures)
        t->release();
}

void anchor_flat(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kFlat);
}
void anchor_textured(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kTextured);
}
void anchor_blend(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kBlend);
}
void anchor_two_textures(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kTwoTextures);
}
void anchor_scene(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kScene);
}

BENCHMARK(anchor_flat)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(anchor_textured)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(anchor_blend)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(anchor_two_textures)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(anchor_scene)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The textured cases eight lanes at a time (the same frames), beside the cases above.
void anchor_textured_eight_lanes(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kTextured, false);
}
void anchor_blend_eight_lanes(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kBlend, false);
}
void anchor_two_textures_eight_lanes(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kTwoTextures, false);
}
void anchor_scene_eight_lanes(benchmark::State& s)
{
    anchorCase(s, AnchorWorkload::kScene, false);
}

BENCHMARK(anchor_textured_eight_lanes)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(anchor_blend_eight_lanes)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(anchor_two_textures_eight_lanes)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(anchor_scene_eight_lanes)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// ---------------------------------------------------------------------------------------------
// The device's own cases: perspective layers and right triangles with the 24-byte vertex.

struct DeviceTextures
{
    sys::GpuTexture* textures[2] = {};

    explicit DeviceTextures(sys::GpuDevice* device)
    {
        for (int t = 0; t < 2; ++t)
        {
            device->createTexture(256, 256, 0, 0, sys::Format::a8r8g8b8, sys::Pool::managed,
                                  &textures[t]);
            for (uint32_t level = 0; level < textures[t]->levelCount(); ++level)
            {
                sys::GpuSurface* s = textures[t]->level(level);
                for (uint32_t i = 0; i < s->width() * s->height(); ++i)
                    s->pixels()[i] = 0x80000000u | ((i * 2654435761u) >> 8 & 0xFFFFFF) | (t << 30);
            }
        }
    }
    ~DeviceTextures()
    {
        for (sys::GpuTexture* t : textures)
            t->release();
    }
};

void perspective(Bench& b)
{
    b.device->setFvf(sys::kFvfPositionColourUv);
    // clip = (x w, y w, 0.5 w + 0.25, w) from (x w, y w, w).
    const sys::Matrix4 projection = {
        {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.5f, 1}, {0, 0, 0.25f, 0}}};
    b.device->setTransform(sys::TransformType::projection, projection);
}

// Pushes a vertex from pixel position, w (perspective) and uv.
void push(std::vector<float>& out, float px, float py, float w, float u, float v, uint32_t colour)
{
    const float x = px / kWidth * 2.0f - 1.0f, y = 1.0f - py / kHeight * 2.0f;
    float c;
    std::memcpy(&c, &colour, 4);
    out.insert(out.end(), {x * w, y * w, w, c, u, v});
}

// Four full-screen layers in perspective, each nearer one drawn first: the later ones mostly
// fail the depth test (the counter counts the fragments written).
std::vector<float> overdrawLayers()
{
    std::vector<float> v;
    for (int layer = 0; layer < 4; ++layer)
    {
        const float w0 = 2.0f - layer * 0.1f, w1 = 1.5f - layer * 0.1f;
        const uint32_t c = 0xC0FFFFFFu;
        push(v, 0, 0, w0, 0, 0, c);
        push(v, kWidth, 0, w0, 2.5f * w0, 0, c);
        push(v, 0, kHeight, w1, 0, 1.9f * w1, c);
        push(v, kWidth, 0, w0, 2.5f * w0, 0, c);
        push(v, kWidth, kHeight, w1, 2.5f * w1, 1.9f * w1, c);
        push(v, 0, kHeight, w1, 0, 1.9f * w1, c);
    }
    for (size_t i = 0; i < v.size(); i += 6)
    {
        v[i + 4] /= v[i + 2];
        v[i + 5] /= v[i + 2];
    }
    return v;
}

enum Mode
{
    kFlat,
    kTextured,
    kBlended,
    kTwoStage
};

void fillRate(benchmark::State& state, Mode mode)
{
    Bench b;
    DeviceTextures t(b.device);
    perspective(b);
    b.device->setWorkerCount(static_cast<uint32_t>(state.range(0)));
    const std::vector<float> layers = overdrawLayers();
    b.stage(0, mode == kFlat ? sys::TextureOp::selectArg2 : sys::TextureOp::modulate,
            sys::kTaDiffuse, mode == kFlat ? nullptr : t.textures[0], 0);
    b.stage(1, mode == kTwoStage ? sys::TextureOp::modulate : sys::TextureOp::disable,
            sys::kTaCurrent, mode == kTwoStage ? t.textures[1] : nullptr, 0);
    if (mode == kBlended)
        b.blendSourceAlpha();
    const uint64_t before = b.device->fragmentsWritten();
    for (auto _ : state)
    {
        b.device->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 1.0f, 0);
        b.device->drawPrimitiveUp(sys::PrimitiveType::triangleList, 8, layers.data(), 24);
    }
    state.SetItemsProcessed(static_cast<int64_t>(b.device->fragmentsWritten() - before));
}

void device_fill_flat(benchmark::State& s)
{
    fillRate(s, kFlat);
}
void device_fill_textured(benchmark::State& s)
{
    fillRate(s, kTextured);
}
void device_fill_blended(benchmark::State& s)
{
    fillRate(s, kBlended);
}
void device_fill_two_stage(benchmark::State& s)
{
    fillRate(s, kTwoStage);
}

// About 20,000 textured, depth-tested right triangles whose legs are 5 to 40 pixels (small ones
// far more common) in random order and depth, in perspective, with one white colour.
std::vector<float> syntheticScene()
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> v;
    for (int i = 0; i < 20000; ++i)
    {
        const float size = 5.0f + 35.0f * std::pow(unit(random), 14.0f);
        const float x = unit(random) * (kWidth - size), y = unit(random) * (kHeight - size);
        const float w = 1.0f + 3.0f * unit(random);
        const float u = unit(random), t = unit(random);
        const float texels = size / 256.0f;
        push(v, x, y, w, u, t, 0xFFFFFFFFu);
        push(v, x + size, y, w * 1.05f, u + texels, t, 0xFFFFFFFFu);
        push(v, x, y + size, w * 0.95f, u, t + texels, 0xFFFFFFFFu);
    }
    return v;
}

enum class PixelWork
{
    fastest,  // eight pixels at a time where the processor can
    fourWide, // four at a time, as on processors without AVX2
    general   // the general pixel work, for comparison
};

void syntheticSceneFrame(benchmark::State& state, PixelWork work)
{
    Bench b;
    DeviceTextures t(b.device);
    perspective(b);
    b.device->setWorkerCount(static_cast<uint32_t>(state.range(0)));
    b.device->setSpecialisedPixelWork(work != PixelWork::general);
    b.device->setWidePixelWork(work == PixelWork::fastest);
    const std::vector<float> scene = syntheticScene();
    b.stage(0, sys::TextureOp::modulate, sys::kTaDiffuse, t.textures[0], 0);
    b.stage(1, sys::TextureOp::disable, sys::kTaCurrent, nullptr, 0);
    const uint64_t before = b.device->fragmentsWritten();
    for (auto _ : state)
    {
        b.device->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 1.0f, 0);
        b.device->drawPrimitiveUp(sys::PrimitiveType::triangleList,
                                  static_cast<uint32_t>(scene.size() / 18), scene.data(), 24);
    }
    state.SetItemsProcessed(static_cast<int64_t>(b.device->fragmentsWritten() - before));
}

void device_scene(benchmark::State& s)
{
    syntheticSceneFrame(s, PixelWork::fastest);
}
void device_scene_four_wide(benchmark::State& s)
{
    syntheticSceneFrame(s, PixelWork::fourWide);
}
void device_scene_general(benchmark::State& s)
{
    syntheticSceneFrame(s, PixelWork::general);
}

BENCHMARK(device_fill_flat)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(device_fill_textured)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(device_fill_blended)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(device_fill_two_stage)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(device_scene)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(device_scene_four_wide)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(device_scene_general)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
