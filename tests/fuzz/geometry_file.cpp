#include "tests/fuzz/FuzzVenue.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/GeometryWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Arbitrary bytes as a venue's ".geometry" file, beside a sound two-zone ".level" file:
// damaged brushes, unknown kinds and wrong zone counts stop the reading, never read out of
// bounds; the zones of the level file are made whatever the geometry holds. The corpus is
// seeded with a sound geometry file and with render brushes whose sections leave their
// lists, whose triangles leave their section, and whose last name runs past the end.

namespace
{
std::vector<std::string> damagedRenderBrushes()
{
    std::vector<std::string> seeds;
    for (int damage = 0; damage < 3; ++damage)
    {
        tools::RenderBrush brush = tools::RenderBrush::quads("floor", 2, 50.0f, 0.0f);
        brush.sections.push_back(brush.sections[0]);
        brush.sections[1].shader = "wall";
        if (damage == 0)
            brush.sections[1].lastVertex = 40;
        else if (damage == 1)
            brush.triangles[3][2] = 9;
        std::string body = brush.body();
        if (damage == 2)
        {
            // The second name's length word claims more than the body holds.
            const std::size_t at = body.find("wall") - 4;
            body[at] = static_cast<char>(0xF0);
            body.resize(at + 8);
        }
        tools::GeometryWriter geometry;
        geometry.beginZone()
            .rawBrush('r', 1, body)
            .collisionBrush(2, tools::writeFloorMesh(0.0f, 100.0f));
        geometry.beginZone().collisionBrush(1, tools::writeFloorMesh(100.0f, 200.0f));
        seeds.push_back(geometry.bytes());
    }
    return seeds;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterVenueFuzzer(argc, argv, kVenueGeometry);
    seedFuzzCorpus(*argc, *argv, damagedRenderBrushes());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    loadFuzzedVenue(kVenueGeometry, data, size);
    return 0;
}
