#include "tools/CraftedLevels.h"

#include "tools/LevelWriter.h"

#include <cstdint>
#include <string>

namespace tools
{

namespace
{

void addVenue(LevelWriter& level)
{
    LevelZone hall;
    hall.name = "Hall";
    LevelZone bar;
    bar.name = "Bar";
    level.addZone(hall);
    level.addZone(bar);
    level.addBrush(0, "hallFloor", 1);
    level.addCollisionHull(0, "hallFloor", 2);
    level.addCollisionHull(1, "barFloor", 1);
    for (const char* name : {"a", "b"})
        level.addRecord(0, level.object("WorldPos", name, {name[0] - 'a' + 0.5f, 1, 0}));
}

LevelRecord cloth(LevelWriter& level, uint32_t strands, uint32_t points)
{
    return level.object("Cloth", "flag", {0, 2, 0})
        .u32("strands", strands)
        .f32("strandSpacing", 0.01f)
        .u32("pointsPerStrand", points)
        .f32("segmentLength", 0.1f)
        .u32("iterations", 2)
        .text("firstEndA", "a")
        .text("firstEndB", "b");
}

} // namespace

std::string craftedWideClothLevel()
{
    LevelWriter level;
    addVenue(level);
    level.addRecord(0, cloth(level, 65536, 1));
    return level.bytes();
}

std::string craftedManyZonesLevel()
{
    LevelWriter level;
    addVenue(level);
    for (int i = 2; i < 30000; ++i)
    {
        LevelZone zone;
        zone.name = std::to_string(i);
        level.addZone(zone);
    }
    return level.bytes();
}

std::string craftedLongPinListLevel()
{
    LevelWriter level;
    addVenue(level);
    std::string pins;
    pins.reserve(100000 * 2);
    for (int i = 0; i < 100000; ++i)
    {
        if (i > 0)
            pins += ' ';
        pins += static_cast<char>('1' + i % 9);
    }
    level.addRecord(0, cloth(level, 1024, 2).text("firstEndPins", pins));
    return level.bytes();
}

} // namespace tools
