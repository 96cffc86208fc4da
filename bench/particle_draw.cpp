// One emitter's sprite particles drawn into the freeform batcher through a perspective
// camera: a frame's draw of 1,000 camera-facing sprites, 6,000 vertices, within the batcher's
// frame capacity (goal: under 0.3 ms).
#include "bench/BenchRenderer.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcRandom.h"
#include "base/BcResourceManager.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsParticleGroupList.h"
#include "models/GsParticleGroupManager.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcFreeformState.h"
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

// The script, the start check and the vertex check follow this count, while the benchmark's name
// and its error texts spell out 1,000 by hand.
constexpr int kParticles = 1000;

std::string whiteTga()
{
    tools::TgaFile file;
    file.width = 4;
    file.height = 4;
    file.descriptor = 0x28;
    // One white texel of four bytes a turn: 16 turns fill the 4 x 4 picture with 64 bytes, so the
    // count must follow width times height.
    for (int i = 0; i < 16; ++i)
        file.pixelData += std::string("\xFF\xFF\xFF\xFF", 4);
    return tools::writeTga(file);
}

std::vector<std::string> valueLines(const std::string& keyword, const std::string& generator)
{
    tools::ParticleValueText text;
    text.value = generator;
    return tools::particleValueLines(keyword, text);
}

// `count` spinning, fading sprites spread over a cone in the first frame, living 1000 s.
std::string sprayScript(int count)
{
    std::vector<std::string> sprite = {"map textures/spark.tga"};
    for (const auto& [keyword, generator] :
         std::vector<std::pair<std::string, std::string>>{{"scale", "sin 0.05 0.02"},
                                                          {"alpha", "invsawtooth 0 1"},
                                                          {"spinrate", "const 45"}})
    {
        const std::vector<std::string> lines = valueLines(keyword, generator);
        // One value can give several script lines, so the whole range is appended.
        sprite.insert(sprite.end(), lines.begin(), lines.end());
    }
    // The blocks are linked by name: the emitter starts "spark" particles and each spark attaches
    // the "glow" sprite, so a rename must be made on both sides.
    return tools::writeParticleScript(
        {{"sprite", "glow", sprite},
         {"particle", "spark", {"lifetime const 1000", "attachment glow"}},
         {"emitter", "spray",
          {"coneangle random 0 60", "emitvelocity const 40",
           "initialparticle spark " + std::to_string(count)}}});
}

// The renderer, the virtual clocks, a camera 300 units back and one spray, stepped once so
// that its particles have spread out.
class Spray
{
public:
    explicit Spray(int count) : m_renderer(640, 480)
    {
        // Virtual time is switched on before the old frame clock is dropped, so the next one is
        // created on virtual time.
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        // A fixed seed starts each run's random sequence at the same point.
        randomSeed(7);
        // The texture and the script must be on disk before the load below reads them.
        BenchRenderer::writeFile("textures/spark.tga", whiteTga());
        BenchRenderer::writeFile("spray.ps", sprayScript(count));
        BcResourceManager::instance()->pushLevel();
        GsParticleGroupManager::instance()->load("spray.ps", m_groups);
        BcResourceManager::instance()->loadRequested();
        m_camera.setPerspective(60.0f, 640.0f / 480.0f, 1.0f, 5000.0f);
        BcMatrix4 placement;
        placement.setEulerTranslation({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -300.0f});
        m_camera.setTransform(placement);
        BcDisplaySystem::instance()->setCamera(&m_camera);
        // Without the emitter definition m_emitter stays null and the constructor returns early,
        // so callers check emitter() before draw(), which dereferences it unchecked.
        if (GsParticleEmitterDef* def = m_groups.findEmitter("spray"))
            m_emitter = std::make_unique<GsParticleEmitterInstance>(def);
        if (!m_emitter)
            return;
        // Half a second of virtual time; it has to pass before the frame clock steps, and that
        // step has to come before the emitter's update.
        sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 2);
        BcFrameClock::instance()->step();
        m_emitter->update();
    }
    ~Spray()
    {
        // The display system holds a pointer to the member camera, so it is cleared first. The
        // emitter goes before the groups that hold its definition, and the groups before their
        // manager.
        BcDisplaySystem::instance()->setCamera(nullptr);
        m_emitter.reset();
        m_groups = GsParticleGroupList();
        GsParticleGroupManager::destroyInstance();
        BcResourceManager::destroyInstance();
        BcGraphFactory::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }
    Spray(const Spray&) = delete;
    Spray& operator=(const Spray&) = delete;

    // Draws every particle; returns the vertices the batcher received.
    uint32_t draw()
    {
        m_camera.apply();
        RcFreeformState& batch = *RcFreeformBatcher::instance()->state();
        // Taken just before the render, so the difference leaves out vertices already in the
        // batch.
        const uint32_t first = batch.vertexCount;
        m_emitter->render();
        return batch.vertexCount - first;
    }

    GsParticleEmitterInstance* emitter() const { return m_emitter.get(); }

private:
    // Declared first, so destroyed last: the other members and the destructor's body still have a
    // renderer.
    BenchRenderer m_renderer;
    GsCamera m_camera;
    GsParticleGroupList m_groups;
    std::unique_ptr<GsParticleEmitterInstance> m_emitter;
};

void BM_ParticleSpriteDraw1000(benchmark::State& state)
{
    Spray spray(kParticles);
    if (!spray.emitter() || spray.emitter()->liveCount() != kParticles)
    {
        state.SkipWithError("the spray did not start 1,000 particles");
        return;
    }
    RcRenderer* rc = RcRenderer::instance();
    uint64_t vertices = 0;
    for (auto _ : state)
    {
        // Opening and closing the frame is not timed. Neither the clock nor the emitter advances
        // in the loop, so each iteration draws the same particle state.
        state.PauseTiming();
        rc->beginFrame();
        state.ResumeTiming();
        vertices += spray.draw();
        state.PauseTiming();
        rc->endFrame();
        state.ResumeTiming();
    }
    const double perFrame = static_cast<double>(vertices) / static_cast<double>(state.iterations());
    // Two triangles a sprite make six vertices: 1,000 sprites give 6,000 a frame. The comparison
    // can be exact because whole frames of 6,000 divide without a remainder.
    if (perFrame != 6.0 * kParticles)
        state.SkipWithError("not every sprite reached the batcher");
    state.counters["vertices/frame"] = perFrame;
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ParticleSpriteDraw1000)->Unit(benchmark::kMillisecond);

} // namespace
