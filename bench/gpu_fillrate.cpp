// Fill rate and a synthetic scene frame of the software graphics device; the argument is the
// number of worker threads besides the caller (0: one core).
#include "sys/gpu/GpuSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{

constexpr uint32_t kWidth = 640, kHeight = 480;

struct Bench
{
    sys::GpuSystem* system = sys::GpuSystem::create();
    sys::GpuDevice* device = nullptr;
    sys::GpuTexture* textures[2] = {};

    Bench()
    {
        sys::PresentParameters p = {};
        p.backBufferWidth = kWidth;
        p.backBufferHeight = kHeight;
        p.backBufferFormat = sys::Format::x8r8g8b8;
        p.enableAutoDepthStencil = 1;
        p.autoDepthStencilFormat = sys::Format::d24s8;
        system->createDevice(0, sys::kCreateHardwareVertexProcessing, &p, &device);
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
        device->beginScene();
        device->setRenderState(sys::RenderState::lighting, 0);
        device->setRenderState(sys::RenderState::cullMode, static_cast<uint32_t>(sys::Cull::none));
        device->setFvf(sys::kFvfPositionColourUv);
        // A perspective projection: clip = (x w, y w, 0.5 w + 0.25, w) from (x w, y w, w).
        const sys::Matrix4 projection = {
            {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.5f, 1}, {0, 0, 0.25f, 0}}};
        device->setTransform(sys::TransformType::projection, projection);
        for (uint32_t s = 0; s < 2; ++s)
        {
            device->setSamplerState(s, sys::SamplerState::minFilter, 2);
            device->setSamplerState(s, sys::SamplerState::magFilter, 2);
            device->setSamplerState(s, sys::SamplerState::mipFilter, 2);
        }
    }
    ~Bench()
    {
        for (sys::GpuTexture* t : textures)
            t->release();
        device->release();
        system->release();
    }

    void stage(uint32_t s, sys::TextureOp op, uint32_t arg2, sys::GpuTexture* texture)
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
        device->setTextureStageState(s, sys::TextureStageState::texCoordIndex, 0);
    }
};

// Pushes a vertex from pixel position, w (perspective) and uv.
void push(std::vector<float>& out, float px, float py, float w, float u, float v, uint32_t colour)
{
    const float x = px / kWidth * 2.0f - 1.0f, y = 1.0f - py / kHeight * 2.0f;
    float c;
    std::memcpy(&c, &colour, 4);
    out.insert(out.end(), {x * w, y * w, w, c, u, v});
}

// Four full-screen layers, front to back, each a little nearer so that each passes LESSEQUAL
// (every pixel is shaded four times). The texture maps about one texel to a pixel, slightly
// minified so the level of detail varies across the quad.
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
    // uv were given multiplied by w; the device divides by w itself, so undo it.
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
    b.device->setWorkerCount(static_cast<uint32_t>(state.range(0)));
    const std::vector<float> layers = overdrawLayers();
    b.stage(0, mode == kFlat ? sys::TextureOp::selectArg2 : sys::TextureOp::modulate,
            sys::kTaDiffuse, mode == kFlat ? nullptr : b.textures[0]);
    b.stage(1, mode == kTwoStage ? sys::TextureOp::modulate : sys::TextureOp::disable,
            sys::kTaCurrent, mode == kTwoStage ? b.textures[1] : nullptr);
    if (mode == kBlended)
    {
        b.device->setRenderState(sys::RenderState::alphaBlendEnable, 1);
        b.device->setRenderState(sys::RenderState::srcBlend,
                                 static_cast<uint32_t>(sys::Blend::srcAlpha));
        b.device->setRenderState(sys::RenderState::destBlend,
                                 static_cast<uint32_t>(sys::Blend::invSrcAlpha));
    }
    for (auto _ : state)
    {
        b.device->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 1.0f, 0);
        b.device->drawPrimitiveUp(sys::PrimitiveType::triangleList, 8, layers.data(), 24);
    }
    state.counters["Mpixels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight * 4 / 1e6,
                           benchmark::Counter::kIsRate);
}

void BM_FillFlat(benchmark::State& s)
{
    fillRate(s, kFlat);
}
void BM_FillTextured(benchmark::State& s)
{
    fillRate(s, kTextured);
}
void BM_FillTexturedBlended(benchmark::State& s)
{
    fillRate(s, kBlended);
}
void BM_FillTwoStage(benchmark::State& s)
{
    fillRate(s, kTwoStage);
}

// About 20,000 textured, depth-tested right triangles whose legs are 5 to 40 pixels (small ones
// far more common) in random order and depth, covering the 640 x 480 target about three times.
std::vector<float> syntheticScene()
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> v;
    const int count = 20000;
    for (int i = 0; i < count; ++i)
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

// Argument: worker threads besides the caller (0: one core).
void syntheticSceneFrame(benchmark::State& state, PixelWork work)
{
    Bench b;
    b.device->setWorkerCount(static_cast<uint32_t>(state.range(0)));
    b.device->setSpecialisedPixelWork(work != PixelWork::general);
    b.device->setWidePixelWork(work == PixelWork::fastest);
    const std::vector<float> scene = syntheticScene();
    double covered = 0.0;
    for (size_t i = 0; i < scene.size(); i += 18)
    {
        const double legX = (scene[i + 6] / scene[i + 8] - scene[i] / scene[i + 2]) * kWidth / 2;
        const double legY =
            (scene[i + 13] / scene[i + 14] - scene[i + 1] / scene[i + 2]) * kHeight / 2;
        covered += std::fabs(legX * legY) / 2;
    }
    state.counters["overdraw"] = covered / (kWidth * kHeight);
    b.stage(0, sys::TextureOp::modulate, sys::kTaDiffuse, b.textures[0]);
    b.stage(1, sys::TextureOp::disable, sys::kTaCurrent, nullptr);
    for (auto _ : state)
    {
        b.device->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0xFF000000u, 1.0f, 0);
        b.device->drawPrimitiveUp(sys::PrimitiveType::triangleList,
                                  static_cast<uint32_t>(scene.size() / 18), scene.data(), 24);
    }
}

void BM_SyntheticSceneFrame(benchmark::State& s)
{
    syntheticSceneFrame(s, PixelWork::fastest);
}
void BM_SyntheticSceneFrameFourWide(benchmark::State& s)
{
    syntheticSceneFrame(s, PixelWork::fourWide);
}
void BM_SyntheticSceneFrameGeneral(benchmark::State& s)
{
    syntheticSceneFrame(s, PixelWork::general);
}

BENCHMARK(BM_FillFlat)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillTextured)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillTexturedBlended)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillTwoStage)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyntheticSceneFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyntheticSceneFrameFourWide)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyntheticSceneFrameGeneral)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
