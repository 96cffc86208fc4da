#include "tools/CraftedLevels.h"

#include "tools/LevelWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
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

std::string craftedClothObstructionsLevel()
{
    LevelWriter level;
    addVenue(level);
    // Boxes half a unit across on a 50 x 40 grid over the hanging cloth, so that its points
    // lie in them.
    const auto addBoxes = [&level](int from, int to)
    {
        for (int i = from; i < to; ++i)
        {
            const float x = 0.5f + 0.02f * static_cast<float>(i % 50);
            const float y = 1.0f - 0.25f * static_cast<float>((i / 50) % 40);
            LevelRecord box = level.object("ClothObstruction", "", {x, y, 0.0f});
            level.addRecord(
                0,
                box.f32("sizeX", 0.5f).f32("sizeY", 0.5f).f32("sizeZ", 0.5f).text("cloth", "flag"));
        }
    };
    addBoxes(0, 1000);
    level.addRecord(0, cloth(level, 100, 95)
                           .u32("iterations", 1)
                           .text("firstEndPins", "1 25 50 75 100")
                           .f32("limitsMinX", -50.0f)
                           .f32("limitsMinY", -50.0f)
                           .f32("limitsMinZ", -50.0f)
                           .f32("limitsMaxX", 50.0f)
                           .f32("limitsMaxY", 50.0f)
                           .f32("limitsMaxZ", 50.0f)
                           .f32("gravity", -980.0f));
    addBoxes(1000, 2000);
    return level.bytes();
}

std::string craftedFarPostsLevel()
{
    LevelWriter level;
    addVenue(level);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        std::array<float, 3> at;
    } posts[] = {{"nanPost", {nan, 1.0f, 0.0f}},
                 {"farPost", {3.0e38f, 1.0f, 0.0f}},
                 {"farBackPost", {-3.0e38f, 1.0f, 0.0f}},
                 {"deepPost", {0.0f, -3.0e38f, 0.0f}}};
    for (const auto& post : posts)
        level.addRecord(0, level.object("WorldPos", post.name, post.at));
    // Limits far enough out that nothing but the posts could make a point no number.
    const auto hanging = [&level](const char* name, uint32_t strands)
    {
        return level.object("Cloth", name, {0.0f, 2.0f, 0.0f})
            .u32("strands", strands)
            .f32("strandSpacing", 1.0f)
            .u32("pointsPerStrand", 8)
            .f32("segmentLength", 1.0f)
            .u32("iterations", 2)
            .f32("gravity", -980.0f)
            .f32("limitsMinX", -1.0e30f)
            .f32("limitsMinY", -1.0e30f)
            .f32("limitsMinZ", -1.0e30f)
            .f32("limitsMaxX", 1.0e30f)
            .f32("limitsMaxY", 1.0e30f)
            .f32("limitsMaxZ", 1.0e30f);
    };
    level.addRecord(0, hanging("loneOnNaN", 1).text("firstEndA", "nanPost"));
    level.addRecord(0, hanging("acrossTheWorld", 64)
                           .text("firstEndA", "farBackPost")
                           .text("firstEndB", "farPost")
                           .text("firstEndPins", "1 32 64"));
    level.addRecord(0, hanging("footInTheDeep", 16)
                           .text("firstEndA", "a")
                           .text("firstEndB", "b")
                           .text("firstEndPins", "1 16")
                           .text("secondEndA", "a")
                           .text("secondEndB", "deepPost")
                           .text("secondEndPins", "1 2 3"));
    level.addRecord(0, hanging("sound", 16)
                           .text("firstEndA", "a")
                           .text("firstEndB", "b")
                           .text("firstEndPins", "1 16"));
    return level.bytes();
}

std::string craftedOverlappingPickupsLevel()
{
    LevelWriter level;
    addVenue(level);
    for (int i = 0; i < 3000; ++i)
    {
        LevelRecord pickup = level.object("PickupContainer", "crate" + std::to_string(i), {1, 0, 1});
        pickup.text("model", "Scripts/BonedModels/arm").text("animation0", "Anims/still.anim");
        level.addRecord(0, pickup.text("pickupModel0", "Scripts/BonedModels/arm")
                               .text("pickupName0", "prize"));
    }
    return level.bytes();
}

std::string craftedManyPortalsLevel()
{
    constexpr int kZones = 10000;
    LevelWriter level;
    addVenue(level);
    for (int i = 2; i < kZones; ++i)
    {
        LevelZone zone;
        zone.name = "zone" + std::to_string(i);
        level.addZone(zone);
    }
    // The added zones in a ring: each one's portal leads into the next.
    for (int i = 2; i < kZones; ++i)
        level.addRecord(static_cast<std::size_t>(i),
                        level.object("Portal", "door" + std::to_string(i))
                            .f32("halfHeight", 1)
                            .f32("halfWidth", 1)
                            .text("targetZone", "ZONE" + std::to_string(i + 1 < kZones ? i + 1 : 2))
                            .u32("open", 1));
    return level.bytes();
}

} // namespace tools
