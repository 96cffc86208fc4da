#include "base/BcMatrix4.h"
#include "base/BcMemoryStream.h"
#include "scene/GsBoxCollisionShape.h"
#include "scene/GsCollisionHit.h"
#include "scene/GsCollisionQueries.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsSphereCollisionShape.h"
#include "scene/GsVisWorld.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/CollisionMeshBuilder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary bytes as a collision-mesh block: counts, capacities, indices and octree nesting
// that lie must give an empty mesh, never a read out of bounds or a recursion without end.
// An accepted mesh answers casts and pair tests (numbers in it may be anything) and writes
// back to a block that reads again.

namespace
{

void seedCorpus(int argc, char** argv)
{
    GsVisWorld::instance()->addGroup("floor");
    std::vector<tools::CollisionTriangle> triangles;
    for (int i = 0; i < 40; ++i)
    {
        const float x = float(i % 8) * 3.0f;
        const float z = float(i / 8) * 3.0f;
        triangles.push_back(
            {{{x, 0, z}, {x, float(i % 3), z + 3}, {x + 3, 1, z}}, i % 2 ? "floor" : ""});
    }
    const std::string bytes = tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
    seedFuzzCorpus(argc, argv, bytes);
}

void exercise(GsMeshCollisionShape& mesh)
{
    const BcVector3 points[] = {{0, 50, 0},    {10, -50, 10}, {1, 1, 1},   {1, 1, 1},
                                {-1e9f, 0, 0}, {1e9f, 3, 2},  {NAN, 0, 0}, {5, 5, 5}};
    for (const BcVector3& s : points)
        for (const BcVector3& e : points)
        {
            GsCollisionHit hit;
            castSegmentAgainstShape(&mesh, s, e, &hit, true);
            castSegmentAgainstShape(&mesh, s, e, nullptr, false);
        }
    GsBoxCollisionShape box({3, 3, 3});
    GsSphereCollisionShape sphere(2.0f);
    BcMatrix4 place = BcMatrix4::identity();
    for (const BcVector3& p : points)
    {
        place.setTranslation(p);
        testShapePair(&box, place, &mesh, BcMatrix4::identity());
        testShapePair(&mesh, BcMatrix4::identity(), &sphere, place);
    }
    BcBox world;
    mesh.worldBox(place, world);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedCorpus(*argc, *argv);
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BcMemoryStream stream(data, size);
    GsMeshCollisionShape mesh;
    if (mesh.read(stream))
    {
        exercise(mesh);
        const std::string bytes = tools::writeCollisionMesh(mesh);
        BcMemoryStream again(bytes.data(), bytes.size());
        GsMeshCollisionShape copy;
        if (!copy.read(again))
            std::abort();
    }
    std::remove("error.log");
    return 0;
}
