// One emitter's particles under gravity, damping and a sideways drift, each carrying a
// sprite: a frame's update of 5,000 live particles on one core (goal: under 1 ms), and the
// draw of 1,000 of them into the freeform batcher (goal: under 0.3 ms).
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcRandom.h"
#include "base/BcResourceManager.h"
#include "bench/BenchRenderer.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsParticleGroupList.h"
#include "models/GsParticleGroupManager.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcFreeformState.h"
#include "render/RcRenderer.h"
#include "scene/GsCamera.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/ParticleScriptWriter.h"
#include "tools/TgaWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

std::string whiteTga()
{
    tools::TgaFile file;
    file.width = 4;
    file.height = 4;
    file.descriptor = 0x28;
    for (int i = 0; i < 16; ++i)
        file.pixelData += std::string("\xFF\xFF\xFF\xFF", 4);
    return tools::writeTga(file);
}

tools::ParticleValueText value(const std::string& generator)
{
    tools::ParticleValueText text;
    text.value = generator;
    return text;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A fountain of `count` sparks, all spawned in its first frame and living for 1000 s.
std::string fountainScript(int count)
{
    const std::vector<std::string> sprite =
        tools::particleValueLines("scale", value("sin 0.2 0.05")) +
        tools::particleValueLines("alpha", value("invsawtooth 0 1")) +
        std::vector<std::string>{"map textures/spark.tga"};
    const std::vector<std::string> spark =
        std::vector<std::string>{"lifetime const 1000", "damping 0.01", "attachment glow"} +
        tools::particleValueLines("gravity", value("const 9.8")) +
        tools::particleValueLines("driftx", value("sin 0 2"));
    return tools::writeParticleScript({{"sprite", "glow", sprite},
                                       {"particle", "spark", spark},
                                       {"emitter",
                                        "fountain",
                                        {"coneangle const 30", "emitvelocity const 8",
                                         "initialparticle spark " + std::to_string(count)}}});
}

// The scratch folder and renderer, a camera 300 units in front of the fountain, the virtual
// clocks and one running fountain. The frame is small: the draw benchmark times the sprites'
// way into the batcher, and the untimed rasterising of each frame must not swamp the run.
class Fountain
{
public:
    explicit Fountain(int count) : m_renderer(64, 48)
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        randomSeed(5);
        BenchRenderer::writeFile("textures/spark.tga", whiteTga());
        BenchRenderer::writeFile("fountain.ps", fountainScript(count));
        BcResourceManager::instance()->pushLevel();
        GsParticleGroupManager::instance()->load("fountain.ps", m_groups);
        BcResourceManager::instance()->loadRequested();
        m_camera.setPerspective(60.0f, 640.0f / 480.0f, 1.0f, 5000.0f);
        BcMatrix4 placement;
        placement.setEulerTranslation({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -300.0f});
        m_camera.setTransform(placement);
        BcDisplaySystem::instance()->setCamera(&m_camera);
        if (GsParticleEmitterDef* def = m_groups.findEmitter("fountain"))
            m_emitter = std::make_unique<GsParticleEmitterInstance>(def);
        if (m_emitter)
            step();
    }
    ~Fountain()
    {
        BcDisplaySystem::instance()->setCamera(nullptr);
        m_emitter.reset();
        m_groups = GsParticleGroupList();
        GsParticleGroupManager::destroyInstance();
        BcResourceManager::destroyInstance();
        BcGraphFactory::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }
    Fountain(const Fountain&) = delete;
    Fountain& operator=(const Fountain&) = delete;

    // One frame of 1/60 s.
    void step()
    {
        sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 60);
        BcFrameClock::instance()->step();
        m_emitter->update();
    }

    // Starts a render frame through the camera: the batcher's buffer is locked and empty.
    void beginDraw()
    {
        RcRenderer::instance()->beginFrame();
        m_camera.apply();
    }
    static void endDraw() { RcRenderer::instance()->endFrame(); }

    GsParticleEmitterInstance* emitter() const { return m_emitter.get(); }

private:
    BenchRenderer m_renderer;
    GsCamera m_camera;
    GsParticleGroupList m_groups;
    std::unique_ptr<GsParticleEmitterInstance> m_emitter;
};

void BM_ParticleUpdate5000(benchmark::State& state)
{
    Fountain fountain(5000);
    if (!fountain.emitter() || fountain.emitter()->liveCount() != 5000)
    {
        state.SkipWithError("the fountain did not start 5,000 particles");
        return;
    }
    for (auto _ : state)
        fountain.step();
    if (fountain.emitter()->liveCount() != 5000)
        state.SkipWithError("particles were lost");
    state.counters["particles"] = fountain.emitter()->liveCount();
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ParticleUpdate5000)->Unit(benchmark::kMillisecond);

void BM_ParticleSpriteDraw1000(benchmark::State& state)
{
    Fountain fountain(1000);
    if (!fountain.emitter() || fountain.emitter()->liveCount() != 1000)
    {
        state.SkipWithError("the fountain did not start 1,000 particles");
        return;
    }
    const RcFreeformState& batch = *RcFreeformBatcher::instance()->state();
    uint32_t vertices = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        fountain.beginDraw();
        const uint32_t before = batch.vertexCount;
        state.ResumeTiming();
        fountain.emitter()->render();
        state.PauseTiming();
        vertices = batch.vertexCount - before;
        Fountain::endDraw();
        state.ResumeTiming();
    }
    // Two triangles a sprite, all within the batcher's frame.
    if (vertices != 6000)
        state.SkipWithError("not every sprite reached the batcher");
    state.counters["vertices"] = vertices;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParticleSpriteDraw1000)->Unit(benchmark::kMicrosecond);

} // namespace
