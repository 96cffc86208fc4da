#include "base/BcEvaluatorLibrary.h"
#include "base/BcResourceManager.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimStateList.h"
#include "objects/GsBrushManager.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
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
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary bytes as a venue's ".geometry" file, beside a sound two-zone ".level" file:
// damaged brushes, unknown kinds and wrong zone counts stop the reading, never read out of
// bounds; the zones of the level file are made whatever the geometry holds. The corpus is
// seeded with a sound geometry file.

namespace
{

void writeFile(const std::string& path, const std::string& bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string floorMesh(float x0, float x1)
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

std::string soundLevel()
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

std::string soundGeometry()
{
    tools::GeometryWriter geometry;
    geometry.beginZone()
        .renderBrush(1, tools::RenderBrush::quads("floor", 2, 50.0f, 0.0f))
        .collisionBrush(2, floorMesh(0.0f, 100.0f));
    geometry.beginZone().collisionBrush(1, floorMesh(100.0f, 200.0f));
    return geometry.bytes();
}

void seedCorpus(int argc, char** argv, const std::string& bytes)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        if (argv[i][0] != '-' && std::filesystem::is_directory(argv[i], error))
        {
            const std::string path = std::string(argv[i]) + "/seed-valid";
            if (!std::filesystem::exists(path, error))
                writeFile(path, bytes);
        }
    }
}

void resetWorld()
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
    seedCorpus(*argc, *argv, soundGeometry());
    writeFile("Level/F/F.level", soundLevel());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile("Level/F/F.geometry", std::string(reinterpret_cast<const char*>(data), size));
    {
        GsLevel level;
        level.setName("F");
        level.load();
        for (int frame = 0; frame < 2; ++frame)
            level.update();
    }
    resetWorld();
    return 0;
}
