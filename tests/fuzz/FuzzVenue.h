#pragma once

#include "base/BcEvaluatorLibrary.h"
#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcResourceManager.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimStateList.h"
#include "models/GsParticleGroupManager.h"
#include "objects/CoronaDefinition.h"
#include "objects/GsBrushManager.h"
#include "objects/StaticCamera.h"
#include "render/RcDevice.h"
#include "render/RcRenderer.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzResets.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/AnimWriter.h"
#include "tools/CraftedLevels.h"
#include "tools/CraftedParticleScripts.h"
#include "tools/DispatchScriptWriter.h"
#include "tools/LevelWriter.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A venue "F" whose ".level", ".geometry" or stage haze file holds the fuzzer's bytes while
// the others are sound: a two-zone level with a render brush, three collision hulls and one
// object of every other editor type (two emitters of the stage haze among them), loaded and
// drawn for some frames.

// One record of every editor object type beside the brushes, linked to each other by name,
// so that inputs grown from this venue reach every type's description.
inline void addEveryObjectType(tools::LevelWriter& level)
{
    auto add = [&level](tools::LevelRecord record) { level.addRecord(0, record); };
    tools::LevelRecord model = level.object("AnimatingModel", "model", {1, 0, 1});
    model.text("model", "Scripts/BonedModels/arm").text("animation0", "Anims/still.anim");
    for (const char* slot :
         {"animation1", "animation2", "animation3", "animation4", "animation5", "animation6"})
        model.text(slot, "none");
    add(model.text("animation7", "").u32("render", 1));
    add(level.object("Atmosphere", "haze").f32("firstDistance", 10).u32("count", 3).u32("on", 1));
    add(level.object("AtmosphereBlims", "motes")
            .f32("boxX", 4)
            .f32("boxY", 4)
            .f32("boxZ", 4)
            .u32("count", 4)
            .u32("spawnInterval", 2)
            .text("bitmap", "Fx/mote"));
    add(level.object("BonePos", "hand").text("model", "model").text("bone", "Elbow"));
    add(level.object("BoxMoveTest", "box"));
    add(level.object("BrushInfo", "hallFloor").u32("onAtStart", 1).text("audioScript", "door"));
    add(level.object("Cloth", "flag")
            .u32("strands", 2)
            .f32("strandSpacing", 1)
            .u32("pointsPerStrand", 3)
            .f32("segmentLength", 1)
            .u32("iterations", 2)
            .text("firstEndA", "a")
            .text("firstEndB", "b")
            .text("firstEndPins", "1 2")
            .text("secondEndA", "a")
            .text("windStrength", "1"));
    add(level.object("ClothObstruction", "snag")
            .f32("sizeX", 1)
            .f32("sizeY", 1)
            .f32("sizeZ", 1)
            .text("cloth", "flag"));
    add(level.object("Corona", "glow").text("definition", "Lamp").u32("on", 1));
    add(level.object("DynamicOmniLight", "lamp", {0, 5, 0})
            .f32("lightColourR", 1)
            .f32("lightScale", 1)
            .f32("fullRadius", 10)
            .text("brightness", "1")
            .u32("on", 1));
    add(level.object("DynamicPlaneLight", "panel").f32("fullRadius", 10).u32("on", 1));
    add(level.object("Lensflare", "flare").text("bitmap", "Fx/flare").f32("size", 2));
    add(level.object("Lightning", "bolt")
            .text("visibility", "1")
            .u32("boltCount", 2)
            .f32("piecesPer100", 5)
            .text("width", "1")
            .text("startObject", "a")
            .text("endObject", "b")
            .u32("on", 1));
    add(level.object("MessageDispatcher", "dispatcher").text("script", "Dispatch/lamp.dsp lamp"));
    add(level.object("Offset", "nudge", {1, 1, 1}).text("target", "a"));
    // The stage haze: one emitter on the model's surface, one in the hall.
    add(level.object("ParticleEmitter", "sparks")
            .text("particleScript", tools::kCraftedHazeScript)
            .text("emitter", tools::kCraftedHazeEmitter)
            .text("attachTo", "model")
            .text("alpha", "1")
            .text("emitRate", "1")
            .u32("on", 1));
    add(level.object("ParticleEmitter", "haze", {0, 1, 2})
            .text("particleScript", tools::kCraftedHazeScript)
            .text("emitter", tools::kCraftedLampEmitter)
            .text("alpha", "1")
            .text("emitRate", "1")
            .u32("on", 1));
    add(level.object("Path", "route").text("points", "a b,x c").u32("interpolation", 1));
    add(level.object("PickupContainer", "crate")
            .text("model", "Scripts/BonedModels/arm")
            .text("animation0", "Anims/still.anim")
            .text("pickupModel0", "Scripts/BonedModels/arm")
            .text("pickupName0", "prize"));
    add(level.object("PlayerStub", "stub").u32("value", 1));
    add(level.object("Portal", "door")
            .f32("halfHeight", 1)
            .f32("halfWidth", 1)
            .text("targetZone", "Bar")
            .u32("open", 1));
    add(level.object("SoundFX", "hum").text("effect", "Sounds/hum").u32("on", 1));
    add(level.object("SoundTrack", "music").text("stream", "Music/theme").u32("on", 1));
    add(level.object("StaticCamera", "view", {0, 2, -5}).f32("fieldOfView", 60));
    add(level.object("Trigger_AxisBox", "zoneTrigger").f32("sizeX", 2).u32("on", 1));
    add(level.object("Trigger_DamageBox", "target").f32("health", 10).u32("on", 1));
    for (const char* name : {"a", "b", "c"})
        add(level.object("WorldPos", name, {name[0] - 'a' + 0.5f, 1, 0}));
}

inline std::string soundVenueLevel()
{
    tools::LevelWriter level;
    tools::LevelZone hall;
    hall.name = "Hall";
    hall.fogNear = "1";
    hall.fogFar = "2";
    tools::LevelZone bar;
    bar.name = "Bar";
    level.addZone(hall);
    level.addZone(bar);
    level.addBrush(0, "hallFloor", 1);
    level.addCollisionHull(0, "hallFloor", 2);
    level.addCollisionHull(1, "barFloor", 1);
    addEveryObjectType(level);
    return level.bytes();
}

// One of the venue's two files: where it lies and its sound contents.
struct FuzzVenueFile
{
    const char* path;
    std::string (*sound)();
};

inline constexpr FuzzVenueFile kVenueLevel{"Level/F/F.level", soundVenueLevel};
// The crafted venues' geometry: the same two zones.
inline constexpr FuzzVenueFile kVenueGeometry{"Level/F/F.geometry", tools::craftedVenueGeometry};
// The particle script the venue's emitters run.
inline constexpr FuzzVenueFile kVenueHaze{tools::kCraftedHazeScript, tools::craftedPlainHazeScript};
inline constexpr FuzzVenueFile kVenueFiles[] = {kVenueLevel, kVenueGeometry, kVenueHaze};

// Frames the venue is drawn after its load, a tenth of a second each: the emitters spawn and
// their particles move, the lens flare and the lightning draw.
inline constexpr int kVenueFrames = 12;

// A venue load allocates and frees thousands of blocks: with the sanitizer's usual 256 MB
// quarantine every input reaches fresh pages, and the page faults cost more than the load.
// A smaller quarantine still catches a use after free within the few inputs before it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

// Enters the scratch folder, seeds the corpus with the sound form of the fuzzed file, writes
// the venue's other files sound and starts a small headless renderer on the virtual clock.
// Two libFuzzer defaults (the command line overrides them): inputs reach thousands of coverage
// features, and the entropic schedule's bookkeeping over them took more time than the load
// itself; the leak search after each input scanned the heap for a quarter of the run. Leaks
// are found by the unit tests, which load venues under ASan with leak detection on.
inline void enterVenueFuzzer(int* argc, char*** argv, const FuzzVenueFile& fuzzed)
{
    enterFuzzScratchFolder(argc, argv, {"-entropic=0", "-detect_leaks=0"});
    seedFuzzCorpus(*argc, *argv, fuzzed.sound());
    for (const FuzzVenueFile& other : kVenueFiles)
        if (std::string_view(other.path) != fuzzed.path)
            writeFuzzFile(other.path, other.sound());
    sys::HighResolutionClock::setVirtual(true);
    RcRenderer::instance()->init(nullptr, 64, 48, 0, 0, 1, 0, 0);
    RcDevice::instance()->device()->setWorkerCount(0);
    // What the venue's objects load: an animation and a dispatch script.
    tools::AnimFile still;
    still.endTime = 1000;
    writeFuzzFile("Anims/still.anim", tools::writeAnim(still));
    writeFuzzFile("Dispatch/lamp.dsp",
                  tools::writeDispatchScript(
                      {{"messagebatch", "", {}, {{"#parameter1", {"switch 0"}}}, {}}}));
}

// Everything a loaded level registered, released before the next input. The render
// managers go too: the texture manager keeps every texture name it refused, and reporting
// them after each load would grow slower over the run.
inline void resetVenueWorld()
{
    StaticCamera::destroyInstance();
    CoronaDefinitionTable::destroyInstance();
    GsParticleGroupManager::destroyInstance();
    GsBrushManager::destroyInstance();
    GsVisManager::destroyInstance();
    GsVisWorld::destroyInstance();
    GsCollisionBroadPhase::destroyInstance();
    GsProximitySet::destroyInstance();
    BcResourceManager::destroyInstance();
    GsAnimLibrary::destroyInstance();
    GsMessageRegistry::destroyInstance();
    GsMessageTargetRegistry::destroyInstance();
    GsWorldObjectManager::destroyInstance();
    GsZoneTrackingManager::destroyInstance();
    GsValueSamplerManager::destroyInstance();
    GsObjectRegistry::destroyInstance();
    resetFuzzRenderManagers();
}

// One frame of a tenth of a second: the maps, the level's update and its drawing.
inline void runVenueFrame(GsLevel& level)
{
    sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 10);
    BcFrameClock::instance()->step();
    BcGraphFactory::instance()->updateDisplacementMaps(
        static_cast<float>(BcFrameClock::instance()->gameTime()));
    level.update();
    RcRenderer* render = RcRenderer::instance();
    render->beginFrame();
    level.render();
    render->endFrame();
}

// Writes the input as the fuzzed file, loads the venue, runs it kVenueFrames frames and
// resets.
inline void loadFuzzedVenue(const FuzzVenueFile& fuzzed, const uint8_t* data, size_t size)
{
    writeFuzzFile(fuzzed.path, data, size);
    {
        GsLevel level;
        level.setName("F");
        level.load();
        for (int frame = 0; frame < kVenueFrames; ++frame)
            runVenueFrame(level);
    }
    resetVenueWorld();
}
