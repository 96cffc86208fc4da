/*
 * Builds level, geometry, animation, evaluator, script, shader and picture files as strings in
 * memory, most of them asking a reader for much work and a few plain ones to compare against. The
 * level builders start from one shared two-zone venue, add records or zones through a LevelWriter
 * and return its bytes; cloth and lightning records refer to their posts by name. The overlapping
 * levels also patch the finished bytes so that many records share storage. The other builders join
 * text lines or fill a structure for a writer. Nothing is kept between calls.
 */
#include "tools/CraftedLevels.h"

#include "tools/AnimWriter.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/GeometryWriter.h"
#include "tools/LevelWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tools
{

namespace
{

// Zone order and brush numbers must agree with craftedVenueGeometry: the zone added first is index
// 0 and takes render brush 1 and collision brush 2, the second is index 1 with collision brush 1.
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
    // The letter gives the place: 'a' stands at x 0.5 and 'b' at 0.5 + 1 = 1.5. The lightning
    // builders' piece counts rest on this distance of one unit.
    for (const char* name : {"a", "b"})
        level.addRecord(0, level.object("WorldPos", name, {name[0] - 'a' + 0.5f, 1, 0}));
}

// Calls `make` once per record in index order, with the writer that already holds the venue. A
// count of zero or less leaves the bare venue.
std::string venueOfRecords(int count, const std::function<LevelRecord(LevelWriter&, int)>& make)
{
    LevelWriter level;
    addVenue(level);
    for (int i = 0; i < count; ++i)
        level.addRecord(0, make(level, i));
    return level.bytes();
}

// Callers chain further fields onto the returned record; giving "iterations" again replaces the
// two set here.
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

// The venue with a third zone whose object list holds `count` records of `type` lying over
// each other four bytes apart: one run of equal words, each the string reference of `type`,
// so that every record reads the type, its name and every field as that word. `padding`
// characters of string table before the type's name set how large the word is.
std::string overlappingRecordsLevel(const std::string& type, int count, std::size_t padding,
                                    uint32_t recordSize)
{
    LevelWriter level;
    // The padding and the type's name are stored before addVenue adds strings of its own, so
    // `word` depends on `padding` alone for a given type.
    level.text(std::string(padding, 'x'));
    const uint32_t word = level.text(type);
    addVenue(level);
    LevelZone stack;
    stack.name = "Stack";
    const std::size_t zone = level.addZone(stack);
    // Each record starts one word after the one before, so the last needs 4 * (count - 1) bytes
    // beyond a single record: three of 156 bytes fit in 156 + 8 = 164.
    const uint32_t runSize = recordSize + 4 * static_cast<uint32_t>(count - 1);
    LevelRecord run = level.record(type, type, {0, 0, 0}, {0, 0, 0}, runSize);
    // Starts at offset 0 to overwrite the type, name and vectors that record() wrote; with one
    // differing word the shifted records would no longer read alike.
    for (uint32_t offset = 0; offset < runSize; offset += 4)
        run.u32(offset, word);
    level.addRecord(zone, run);
    std::string bytes = level.bytes();
    // The zone's list named the run once: a new list at the end names it at every word.
    const uint32_t zoneTable = LevelWriter::wordAt(bytes, LevelWriter::wordAt(bytes, 8));
    // The word at byte 8 leads to the zone table, a count followed by one offset per zone. `entry`
    // is where the zone's block starts, and the first word there is the offset of its object list.
    const uint32_t entry =
        LevelWriter::wordAt(bytes, zoneTable + 4 + 4 * static_cast<uint32_t>(zone));
    const uint32_t first = LevelWriter::wordAt(bytes, LevelWriter::wordAt(bytes, entry) + 4);
    // Rounds the size up to a whole word, 1,001 bytes to 1,004, so that the new list is aligned.
    // Appending moves nothing, so the offsets already in the file still hold.
    bytes.resize((bytes.size() + 3) / 4 * 4);
    const uint32_t list = static_cast<uint32_t>(bytes.size());
    bytes.resize(bytes.size() + 4 + 4 * static_cast<std::size_t>(count));
    LevelWriter::putWord(bytes, list, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i)
        LevelWriter::putWord(bytes, list + 4 + 4 * static_cast<uint32_t>(i),
                             first + 4 * static_cast<uint32_t>(i));
    // Only now does the zone switch to the new list; the old one stays in the bytes, but the zone
    // no longer leads to it.
    LevelWriter::putWord(bytes, entry, list);
    return bytes;
}

// An animation of a second whose `count` tracks each hold two keys.
std::string animOfTracks(std::size_t count)
{
    AnimFile anim;
    anim.endTime = 1000;
    AnimKey last;
    last.time = 1000;
    anim.tracks.assign(count, {AnimKey(), last});
    return writeAnim(anim);
}

} // namespace

std::string craftedVenueGeometry()
{
    GeometryWriter geometry;
    geometry.beginZone()
        .renderBrush(1, RenderBrush::quads("floor", 2, 50.0f, 0.0f))
        .collisionBrush(2, writeFloorMesh(0.0f, 100.0f));
    geometry.beginZone().collisionBrush(1, writeFloorMesh(100.0f, 200.0f));
    return geometry.bytes();
}

std::string craftedVenueOfRecords(int count,
                                  const std::function<LevelRecord(LevelWriter&, int)>& make)
{
    return venueOfRecords(count, make);
}

std::string craftedWideClothLevel()
{
    LevelWriter level;
    addVenue(level);
    // As many points as a cloth of 256 by 256, but with one point to a strand there is no segment
    // at all.
    level.addRecord(0, cloth(level, 65536, 1));
    return level.bytes();
}

std::string craftedManyZonesLevel()
{
    LevelWriter level;
    addVenue(level);
    // Starts at 2 because the hall and the bar are zones 0 and 1, which makes the total 30,000.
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
    // 100,000 digits and 99,999 spaces between them make 199,999 characters, so the string does
    // not grow again.
    pins.reserve(100000 * 2);
    for (int i = 0; i < 100000; ++i)
    {
        if (i > 0)
            pins += ' ';
        // Cycles through 1 to 9, so each pin names one of the 1,024 strands and the length comes
        // from repeats.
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
            // Fifty boxes run from x 0.5 to 1.48, then the next row lies 0.25 lower. Box 1,000
            // opens row 20 at y -4 and box 1,999 ends row 39 at y -8.75, so the two calls cover
            // the upper and the lower half.
            const float x = 0.5f + 0.02f * static_cast<float>(i % 50);
            const float y = 1.0f - 0.25f * static_cast<float>((i / 50) % 40);
            // The "cloth" field must match the name that cloth() gives its record, "flag".
            LevelRecord box = level.object("ClothObstruction", "", {x, y, 0.0f});
            level.addRecord(
                0,
                box.f32("sizeX", 0.5f).f32("sizeY", 0.5f).f32("sizeZ", 0.5f).text("cloth", "flag"));
        }
    };
    addBoxes(0, 1000);
    // 95 points 0.1 apart reach 9.4 units down from the posts at y 1, to about y -8.4, which lies
    // within the rows of boxes.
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
    // 3.0e38 is still a finite float, the largest being about 3.4e38, but the 6.0e38 between the
    // two far posts overflows to infinity.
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
    // The top hangs between the venue's own posts, so the extreme value enters through the second
    // end alone.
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

std::string craftedManyClothsLevel(int count)
{
    const auto record = [](LevelWriter& level, int i)
    {
        // The index keeps the names apart while all the cloths hang in one place. Each has 100 *
        // 95 = 9,500 points, so 100 cloths ask for 950,000 a step.
        return level.object("Cloth", "flag" + std::to_string(i), {0, 2, 0})
            .u32("strands", 100)
            .f32("strandSpacing", 0.01f)
            .u32("pointsPerStrand", 95)
            .f32("segmentLength", 0.1f)
            .u32("iterations", 1)
            .text("firstEndA", "a")
            .text("firstEndB", "b")
            .text("firstEndPins", "1 25 50 75 100")
            .f32("limitsMinX", -50.0f)
            .f32("limitsMinY", -50.0f)
            .f32("limitsMinZ", -50.0f)
            .f32("limitsMaxX", 50.0f)
            .f32("limitsMaxY", 50.0f)
            .f32("limitsMaxZ", 50.0f)
            .f32("gravity", -980.0f);
    };
    return venueOfRecords(count, record);
}

std::string craftedOverlappingClothsLevel(int count)
{
    // Read as strands, points and iterations, a word of about 200 asks for some 200 * 200 * 200 =
    // 8,000,000 point updates a step, while a further record adds only four bytes to the run and
    // four to the list.
    return overlappingRecordsLevel("Cloth", count, 200, 156);
}

std::string craftedManyLightningLevel(int count)
{
    const auto record = [](LevelWriter& level, int i)
    {
        // A million pieces per 100 units is 10,000 over the one unit between the posts, so the cap
        // of 1,024 decides: 64 * 1,024 = 65,536 pieces a record.
        return level.object("Lightning", "bolt" + std::to_string(i), {1, 1, 0})
            .text("visibility", "1")
            .u32("kind", 0)
            .u32("boltCount", 64)
            .f32("piecesPer100", 1.0e6f)
            .f32("jitter", 0.1f)
            .text("width", "0.05")
            .f32("pointsPer100", 1.0e6f)
            .f32("displacement", 0.1f)
            .f32("morphBase", 1.0f)
            .text("bitmap", "Fx/bolt")
            .text("brightness", "1")
            .text("startObject", "a")
            .text("endObject", "b")
            .u32("on", 1);
    };
    return venueOfRecords(count, record);
}

std::string craftedManyBlimsLevel(int count)
{
    const auto record = [](LevelWriter& level, int i)
    {
        return level.object("AtmosphereBlims", "motes" + std::to_string(i), {0, 1, 0})
            .f32("boxX", 100.0f)
            .f32("boxY", 100.0f)
            .f32("boxZ", 100.0f)
            .u32("count", 4096)
            .f32("blimSize", 0.05f)
            .u32("spawnInterval", 1)
            .text("bitmap", "Fx/mote");
    };
    return venueOfRecords(count, record);
}

std::string craftedOverlappingBlimsLevel(int count)
{
    // The padding has to exceed 4,096 here, because the reference of the type's name is also read
    // as the record's "count".
    return overlappingRecordsLevel("AtmosphereBlims", count, 4200, 72);
}

std::string craftedTrophyStandsLevel(int count)
{
    const auto record = [](LevelWriter& level, int i)
    {
        // Forty stands to a row, five units apart: stand 41 is at x 5, z 5.
        const std::array<float, 3> at{static_cast<float>(i % 40) * 5.0f, 0.0f,
                                      static_cast<float>(i / 40) * 5.0f};
        LevelRecord stand = level.object("PickupContainer", "stand" + std::to_string(i), at);
        stand.text("model", "Scripts/BonedModels/figure")
            .text("animation0", "Anims/figure_rest.anim");
        for (int k = 1; k < 4; ++k)
            stand.text("animation" + std::to_string(k), "none");
        stand.text("pickupModel0", "Scripts/BonedModels/figure").text("pickupName0", "Elbow");
        for (int k = 1; k < 4; ++k)
            stand.text("pickupModel" + std::to_string(k), "none");
        return stand;
    };
    return venueOfRecords(count, record);
}

std::string craftedDisplacementMapsEvaluator(int count)
{
    std::string text;
    // Another map costs one short block of text but asks for 1,024 * 1,024 = 1,048,576 cells.
    for (int i = 0; i < count; ++i)
        text += "displacementmap m" + std::to_string(i) +
                "\n{\ncreate noise 1024 1024 1 1 99\nmanip sin 0 9\n}\n";
    return text;
}

std::string craftedManyTracksAnim()
{
    return animOfTracks(65535);
}

std::string craftedOverlappingPickupsLevel()
{
    const auto record = [](LevelWriter& level, int i)
    {
        // With all crates at one point, a test of each against each meets 3,000 * 2,999 / 2 =
        // 4,498,500 overlapping pairs.
        return level.object("PickupContainer", "crate" + std::to_string(i), {1, 0, 1})
            .text("model", "Scripts/BonedModels/arm")
            .text("animation0", "Anims/still.anim")
            .text("pickupModel0", "Scripts/BonedModels/arm")
            .text("pickupName0", "prize");
    };
    return venueOfRecords(3000, record);
}

std::string craftedManyPortalsLevel()
{
    // The ring closes at zone 9,999: its i + 1 equals kZones, so its portal leads to "ZONE2".
    // Zones 0 and 1 stay outside the ring.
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

std::string craftedIncludeTreeIni(const std::string& settings)
{
    // A missing line end is added, or the first include would run on from the last setting. Empty
    // settings need none and have no last character to test.
    std::string text = settings;
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    // Two includes a file make 2^n reads n levels down, 1,024 at level 10, unless the reader sets
    // a limit.
    return text + "#include Game.ini\n#include Game.ini\n";
}

std::string craftedDoublingAliasText(const std::string& text, int lines)
{
    std::string out = text;
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    // The replacement holds the alias's own name twice, so one word becomes 2, 4, 8 and after
    // twenty rounds 1,048,576.
    out += "#alias a a a\n";
    for (int i = 0; i < lines; ++i)
        out += "a\n";
    return out;
}

std::string craftedSelfIncludeScript()
{
    return "#include #a\n#include #a\n";
}

std::string craftedManyLayersShader(int layers, const std::string& map)
{
    // A negative `layers` counts as 0; cast directly to an unsigned size, -1 would become a huge
    // count.
    std::vector<ShaderLayerText> blocks(static_cast<std::size_t>(std::max(layers, 0)),
                                        ShaderLayerText{{"map " + map, "prelit"}});
    return writeShaderScript({{"plaster", {"cull none", "sort 0"}, blocks}});
}

std::string craftedShaderPicture()
{
    TgaFile picture;
    picture.width = 4;
    picture.height = 4;
    picture.descriptor = 0x28;
    // Sixteen equal pixels of four bytes give the 64 bytes that 4 x 4 needs.
    for (int i = 0; i < 16; ++i)
        picture.pixelData += std::string("\x60\x70\x80\xff", 4);
    return writeTga(picture);
}

std::string plainVenueLevel()
{
    return craftedManyClothsLevel(0);
}

std::string plainDisplacementMapEvaluator()
{
    // 64 * 64 = 4,096 cells, a 256th of one crafted map, through the same two commands.
    return "displacementmap m0\n{\ncreate noise 64 64 1 1 99\nmanip sin 0 9\n}\n";
}

std::string plainAnim()
{
    // Shares its helper with craftedManyTracksAnim, so the two files differ only in their number
    // of tracks.
    return animOfTracks(24);
}

} // namespace tools
