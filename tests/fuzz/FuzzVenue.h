#pragma once

#include "base/BcEvaluatorLibrary.h"
#include "base/BcResourceManager.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimStateList.h"
#include "objects/GsBrushManager.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/GeometryWriter.h"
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
#include <vector>

// A venue "F" whose ".level" or ".geometry" file holds the fuzzer's bytes while the other
// file is sound: a two-zone level with a render brush and three collision hulls.

// A flat floor of two triangles from x0 to x1, as a collision-mesh block.
inline std::string venueFloorMesh(float x0, float x1)
{
    std::vector<tools::CollisionTriangle> triangles(2);
    triangles[0].corners[0] = {x0, 0.0f, -50.0f};
    triangles[0].corners[1] = {x0, 0.0f, 50.0f};
    triangles[0].corners[2] = {x1, 0.0f, 50.0f};
    triangles[1].corners[0] = {x0, 0.0f, -50.0f};
    triangles[1].corners[1] = {x1, 0.0f, 50.0f};
    triangles[1].corners[2] = {x1, 0.0f, -50.0f};
    return tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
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
    return level.bytes();
}

inline std::string soundVenueGeometry()
{
    tools::GeometryWriter geometry;
    geometry.beginZone()
        .renderBrush(1, tools::RenderBrush::quads("floor", 2, 50.0f, 0.0f))
        .collisionBrush(2, venueFloorMesh(0.0f, 100.0f));
    geometry.beginZone().collisionBrush(1, venueFloorMesh(100.0f, 200.0f));
    return geometry.bytes();
}

// One of the venue's two files: where it lies and its sound contents.
struct FuzzVenueFile
{
    const char* path;
    std::string (*sound)();
};

inline constexpr FuzzVenueFile kVenueLevel{"Level/F/F.level", soundVenueLevel};
inline constexpr FuzzVenueFile kVenueGeometry{"Level/F/F.geometry", soundVenueGeometry};

// Enters the scratch folder, seeds the corpus with the sound form of the fuzzed file and
// writes the other file sound.
inline void enterVenueFuzzer(int* argc, char*** argv, const FuzzVenueFile& fuzzed,
                             const FuzzVenueFile& other)
{
    enterFuzzScratchFolder(argc, argv);
    seedFuzzCorpus(*argc, *argv, fuzzed.sound());
    writeFuzzFile(other.path, other.sound());
}

// Everything a loaded level registered, released before the next input.
inline void resetVenueWorld()
{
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
}

// Writes the input as the fuzzed file, loads the venue, runs it two frames and resets.
inline void loadFuzzedVenue(const FuzzVenueFile& fuzzed, const uint8_t* data, size_t size)
{
    writeFuzzFile(fuzzed.path, data, size);
    {
        GsLevel level;
        level.setName("F");
        level.load();
        for (int frame = 0; frame < 2; ++frame)
            level.update();
    }
    resetVenueWorld();
}
