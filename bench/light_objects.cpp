// The venue's light objects in one frame: 16 omni lights fading in and out, 4 lightning
// objects of 3 spline bolts over 500 units, 2 boxes of 64 atmosphere motes and 20 coronas
// hidden behind a wall, each updated and drawn into the freeform batcher as its zone would.
// Goal: under 0.3 ms a frame on one core.
#include "BenchRenderer.h"

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMatrix4.h"
#include "base/BcRandom.h"
#include "objects/AtmosphereBlims.h"
#include "objects/Corona.h"
#include "objects/CoronaDefinition.h"
#include "objects/DynamicOmniLight.h"
#include "objects/Lightning.h"
#include "objects/WorldPos.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcShaderGroup.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "scene/GsMeshCollisionShape.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"
#include "world/GsCollidable.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsLevel.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZone.h"
#include "world/GsZoneTrackingManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Also the number of leading entries of m_objects that updateAndDraw() casts to Lightning.
constexpr int kLightnings = 4;
constexpr int kBoltsEach = 3;
constexpr int kCoronas = 20;
constexpr int kOmniLights = 16;
constexpr int kBlimBoxes = 2;
constexpr uint32_t kBlimsEach = 64;

// Sixteen pixels of four bytes, all 255, so the texture leaves the colours drawn with it unchanged
// where the two are multiplied.
std::string whiteTga()
{
    tools::TgaFile file;
    file.width = 4;
    file.height = 4;
    file.descriptor = 0x28;
    file.pixelData.assign(4 * 4 * 4, static_cast<char>(255));
    return tools::writeTga(file);
}

// Sets up the renderer, one shader, a level with one zone and the light objects, then lets the
// benchmark run them frame by frame through updateAndDraw(). Call ready() first, since the
// constructor doesn't report a shader that failed to load. Objects are made with new and released
// through GsObjectRegistry; the wall and its volume are owned here.
class LightFrame
{
public:
    LightFrame() : m_renderer(64, 48)
    {
        // The frame clock is destroyed after the switch to virtual time, so the new instance
        // begins on the virtual clock and carries nothing over from an earlier benchmark.
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->step();
        // A fixed seed gives the random parts of the scene the same sequence on each run, so
        // timings can be compared.
        randomSeed(3);
        // Both files must be written before find() looks for the shader, and the map path in the
        // script has to match the name of the texture written here.
        BenchRenderer::writeFile("textures/white.tga", whiteTga());
        BenchRenderer::writeFile(
            "glow.shader",
            tools::writeShaderScript({{"glow", {"cull none"}, {{{"map textures/white.tga"}}}}}));
        RcShaderManager::instance()->find("glow.shader", m_group);
        m_bitmap.setShaderGroup(m_group);

        // The 4:3 aspect matches the 64 by 48 target. With an identity transform the eye is at the
        // origin, and the scene is laid out along positive z, well inside the far distance of
        // 10000.
        m_camera.setPerspective(60.0f, 4.0f / 3.0f, 1.0f, 10000.0f);
        m_camera.setTransform(BcMatrix4::identity());
        BcDisplaySystem::instance()->setCamera(&m_camera);
        m_level = std::make_unique<GsLevel>();
        m_level->addZone(new GsZone("zone0"));

        // Bolts 500 units long across the view, 3 spline bolts each.
        Lightning::Shape shape;
        shape.kind = 0;
        shape.boltCount = kBoltsEach;
        // Together with the bolt length this fixes the segment count that the benchmark checks: 4
        // pieces per 100 units over 500 units make 20 per bolt. Changing it, or the end points
        // below, means changing that check.
        shape.piecesPer100 = 4.0f;
        shape.pointsPer100 = 1.0f;
        shape.displacement = 30.0f;
        shape.jitter = 8.0f;
        shape.jitterBoostChance = 10.0f;
        shape.jitterBoostMax = 1.0f;
        shape.morphBase = 2.0f;
        shape.morphRandom = 1.0f;
        for (int i = 0; i < kLightnings; ++i)
        {
            // The bolts lie at heights -150, -50, 50 and 150.
            const float y = -150.0f + 100.0f * static_cast<float>(i);
            const std::string from = "from" + std::to_string(i);
            const std::string to = "to" + std::to_string(i);
            // The two end points are created before the Lightning, which is given their registered
            // names rather than pointers to them.
            new WorldPos(from.c_str(), {-250.0f, y, 800.0f}, {0, 0, 0});
            new WorldPos(to.c_str(), {250.0f, y, 800.0f}, {0, 0, 0});
            // The lightnings must be the first objects added to m_objects, because updateAndDraw()
            // picks them out by index.
            m_objects.push_back(
                new Lightning(("bolt" + std::to_string(i)).c_str(), 0, {0, 0, 0},
                              GsScriptValue(1.0f), shape, GsScriptValue(0.2f), GsScriptValue(0.8f),
                              GsObjectRegistry::instance()->objectName(from.c_str()),
                              GsObjectRegistry::instance()->objectName(to.c_str()), 1, &m_bitmap));
        }

        // Omni lights, half of them on (fading in, then lit) and half off.
        for (int i = 0; i < kOmniLights; ++i)
        {
            const float x = -400.0f + 50.0f * static_cast<float>(i);
            // i % 2 alternates the start state, giving eight lights of each kind. They are kept
            // apart from m_objects because a frame only updates them and doesn't draw them.
            auto* light = new DynamicOmniLight(
                ("omni" + std::to_string(i)).c_str(), {x, 100.0f, 600.0f}, 300.0f, 0,
                {1.0f, 0.9f, 0.8f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}, 1,
                0.5f, 0.5f, 0.25f, 0.25f, GsScriptValue(1.0f), i % 2, BcString(), 0);
            light->applyStartState();
            m_lights.push_back(light);
        }
        // The two boxes are centred on x = -300 and x = 300, with 128 motes between them.
        for (int i = 0; i < kBlimBoxes; ++i)
            m_objects.push_back(
                new AtmosphereBlims(("blims" + std::to_string(i)).c_str(), 0,
                                    {-300.0f + 600.0f * static_cast<float>(i), 0.0f, 900.0f},
                                    {400.0f, 300.0f, 400.0f}, kBlimsEach, 0.05f, 10, &m_bitmap));

        // Coronas behind a wall that hides them from the eye.
        const float h = 2000.0f;
        // The wall spans 4000 units each way at z = 1000, between the eye and the coronas at z =
        // 1500. A line from the eye to a corona crosses it at two thirds of the way: for x = -500,
        // y = 200 that is about (-333, 133), far from any edge.
        const BcVector3 a(-h, -h, 1000.0f), b(h, -h, 1000.0f), c(h, h, 1000.0f), d(-h, h, 1000.0f);
        // The same two triangles are given in both windings, so the wall has a face towards either
        // side.
        m_wall = tools::buildCollisionMesh(
            {{{a, b, c}, ""}, {{a, c, d}, ""}, {{a, c, b}, ""}, {{a, d, c}, ""}});
        // The mesh is flat, so the box is given one unit of depth on each side of it. The volume
        // takes plain pointers to the mesh and m_owner, so both must outlive it.
        m_volume = std::make_unique<GsCollisionVolume>(m_wall.get(), &m_owner, 1, 32,
                                                       BcMatrix4::identity(),
                                                       BcBox({-h, -h, 999.0f}, {h, h, 1001.0f}));
        CoronaDefinition* def = findCoronaDefinition("lamp");
        for (int i = 0; i < kCoronas; ++i)
        {
            const float x = -500.0f + 50.0f * static_cast<float>(i);
            // Each corona goes into two lists: m_objects to be updated and drawn with the others,
            // and m_coronas so that coronasHidden() can read its fade level.
            m_coronas.push_back(new Corona(("corona" + std::to_string(i)).c_str(), 0,
                                           {x, 200.0f, 1500.0f}, 1, def, &m_bitmap));
            m_objects.push_back(m_coronas.back());
        }
    }

    // The order matters. The zone's typed lists are emptied before the objects are released, the
    // objects go before the zones, and the volume goes before the collision broad phase. The
    // singletons are destroyed last so that the next benchmark starts with new ones.
    ~LightFrame()
    {
        BcDisplaySystem::instance()->setCamera(nullptr);
        m_level->zoneAt(0)->clearTypedLists();
        GsObjectRegistry::instance()->releaseObjects();
        m_level->releaseZones();
        m_level.reset();
        m_volume.reset();
        GsCollisionBroadPhase::destroyInstance();
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
        CoronaDefinitionTable::destroyInstance();
        // The shader references are dropped here, while m_renderer still exists; it is destroyed
        // only after this body has finished.
        m_bitmap.releaseShaders();
        m_group.assign(nullptr);
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    bool ready() const { return m_group && m_bitmap.currentShader(); }

    // Every object's render hook and draw into the batcher; the batch is closed at the end.
    int64_t updateAndDraw()
    {
        // Advances time by a sixtieth of a second, then steps the frame clock, so the objects
        // below see the new frame time.
        sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 60);
        BcFrameClock::instance()->step();
        m_camera.apply();
        int64_t segments = 0;
        for (DynamicOmniLight* light : m_lights)
            light->frameUpdate();
        for (GsVisibleObject* object : m_objects)
        {
            object->updateRenderItems();
            object->draw();
        }
        // The counts are read after the draws above, so they belong to this frame. The cast is
        // unchecked and relies on the lightnings being first in the list.
        for (int i = 0; i < kLightnings; ++i)
            segments +=
                static_cast<Lightning*>(m_objects[static_cast<std::size_t>(i)])->lastSegmentCount();
        // Flushing here keeps the cost of closing the batch inside the measured time.
        RcFreeformBatcher::instance()->flush();
        return segments;
    }

    // Compares with exactly zero, so even one faintly visible corona makes the result false.
    bool coronasHidden() const
    {
        for (const Corona* corona : m_coronas)
            if (corona->fadeLevel() != 0.0f)
                return false;
        return true;
    }

private:
    // Declared first, so it is built before the other members and destroyed after them.
    BenchRenderer m_renderer;
    RcResourcePointer m_group;
    GsBitmap m_bitmap;
    GsCamera m_camera;
    std::unique_ptr<GsLevel> m_level;
    GsCollidable m_owner;
    std::unique_ptr<GsMeshCollisionShape> m_wall;
    std::unique_ptr<GsCollisionVolume> m_volume;
    std::vector<GsVisibleObject*> m_objects;
    std::vector<Corona*> m_coronas;
    std::vector<DynamicOmniLight*> m_lights;
};

void lightObjectsFrame(benchmark::State& state)
{
    LightFrame scene;
    // Returns before the loop, so nothing is timed or drawn without a shader.
    if (!scene.ready())
    {
        state.SkipWithError("the glow shader did not load");
        return;
    }
    RcRenderer* renderer = RcRenderer::instance();
    int64_t segments = 0;
    for (auto _ : state)
    {
        renderer->beginFrame();
        segments += scene.updateAndDraw();
        // Presenting the frame is the rasteriser's work, not the objects'.
        state.PauseTiming();
        renderer->endFrame();
        state.ResumeTiming();
    }
    // 500 units at 4 pieces per 100: 20 segments a bolt.
    if (segments != static_cast<int64_t>(state.iterations()) * kLightnings * kBoltsEach * 20)
        state.SkipWithError("the bolts did not all draw their segments");
    if (!scene.coronasHidden())
        state.SkipWithError("a corona behind the wall showed");
    // Items here are bolt segments, not frames, so the reported rate is segments per second.
    state.SetItemsProcessed(segments);
}
BENCHMARK(lightObjectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
