#include "base/BcConsole.h"
#include "base/BcDiskFile.h"
#include "base/BcFile.h"
#include "base/BcFrameClock.h"
#include "base/BcMemoryStream.h"
#include "base/BcResourceManager.h"
#include "base/BcTokeniser.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "objects/Brush.h"
#include "objects/GsBrushManager.h"
#include "objects/GsCameraObject.h"
#include "objects/GsObjectCollisionShape.h"
#include "objects/GsRenderBrush.h"
#include "render/RcRenderer.h"
#include "scene/GsBrushCollisionTypes.h"
#include "scene/GsBrushRenderTypes.h"
#include "scene/GsCamera.h"
#include "scene/GsCullable.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "tests/support/TempDirectory.h"
#include "tests/world/WorldTestSupport.h"
#include "tools/AnimWriter.h"
#include "tools/BrushTypesWriter.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/GeometryWriter.h"
#include "tools/LevelWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsEditorObjectTypeRegistry.h"
#include "world/GsObjectDescription.h"
#include "world/GsProximitySet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace
{

// The two-zone venue: zone "Hall" (x 0..100) and zone "Bar" (x 100..200), each with a floor
// hull and a render brush joined in one Brush per zone.
struct Venue
{
    tools::LevelWriter level;
    tools::GeometryWriter geometry;

    Venue()
    {
        tools::LevelZone hall;
        hall.name = "Hall";
        hall.environment = "hall_env";
        hall.ambient = {0.5f, 0.25f, 1.0f};
        hall.ambientIntensity = 2.0f;
        hall.light = {1.0f, 1.0f, 0.5f};
        hall.lightIntensity = 0.5f;
        hall.direction = {0.0f, 0.0f, 0.0001f};
        hall.fogColour = {0.1f, 0.2f, 0.3f};
        hall.fogNear = "10";
        hall.fogFar = "20";
        hall.soundLayers = {3, 4};
        hall.values = {7, 8};
        hall.extra = 9;
        tools::LevelZone bar;
        bar.name = "Bar";
        bar.direction = {0.0f, 0.0f, 0.001f};
        bar.sound = "jukebox";
        bar.soundLayers = {5, 6};
        level.addZone(hall);
        level.addZone(bar);
        level.addBrush(0, "hallFloor", 1);
        level.addCollisionHull(0, "hallFloor", 2);
        level.addCollisionHull(1, "barFloor", 1);

        geometry.beginZone()
            .renderBrush(1, tools::RenderBrush::quads("floor", 2, 50.0f, 0.0f))
            .collisionBrush(2, tools::writeFloorMesh(0.0f, 100.0f, 0.0f));
        geometry.beginZone().collisionBrush(1, tools::writeFloorMesh(100.0f, 200.0f, 0.0f));
    }
};

class LevelTest : public WorldTest
{
protected:
    LevelTest() : m_cwd(m_dir.path())
    {
        GsEditorObjectTypeRegistry::instance();
        // The type tables read their files on first use: each test reads its own.
        GsBrushRenderTypes::destroyInstance();
        GsBrushCollisionTypes::destroyInstance();
    }
    ~LevelTest() override
    {
        m_loaded.reset();
        GsBrushManager::destroyInstance();
        GsBrushRenderTypes::destroyInstance();
        GsBrushCollisionTypes::destroyInstance();
    }

    void write(const std::string& name, const std::string& levelBytes,
               const std::string* geometryBytes)
    {
        m_dir.write("Level/" + name + "/" + name + ".level", levelBytes);
        if (geometryBytes)
            m_dir.write("level/" + name + "/" + name + ".geometry", *geometryBytes);
    }

    // Loads the level (a second load of the same GsLevel reloads).
    GsLevel& load(const std::string& name)
    {
        if (!m_loaded)
            m_loaded = std::make_unique<GsLevel>();
        m_loaded->setName(name.c_str());
        m_loaded->load();
        return *m_loaded;
    }

    GsNamedObject* find(const char* name)
    {
        return GsObjectRegistry::instance()->findObject(objectId(name));
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_cwd;
    std::unique_ptr<GsLevel> m_loaded;
};

TEST_F(LevelTest, ATwoZoneVenueLoadsEndToEnd)
{
    Venue venue;
    const std::string level = venue.level.bytes();
    const std::string geometry = venue.geometry.bytes();
    write("Club", level, &geometry);
    GsLevel& club = load("Club");

    ASSERT_EQ(club.zoneCount(), 2);
    GsZone* hall = club.zoneAt(0);
    GsZone* bar = club.zoneAt(1);
    EXPECT_EQ(club.findZone("hALL"), hall);
    EXPECT_EQ(club.findZone("Hal"), nullptr);
    EXPECT_EQ(hall->renderBrushCount(), 1);
    EXPECT_EQ(hall->collisionBrushCount(), 1);
    EXPECT_EQ(bar->collisionBrushCount(), 1);

    // Zone settings from the records.
    EXPECT_FLOAT_EQ(hall->ambientColour.x, 1.0f);
    EXPECT_FLOAT_EQ(hall->ambientColour.y, 0.5f);
    EXPECT_FLOAT_EQ(hall->ambientColour.z, 2.0f);
    EXPECT_FLOAT_EQ(hall->lightColour.z, 0.25f);
    EXPECT_EQ(hall->lightDirection, BcVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(bar->lightDirection, BcVector3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(hall->fogColour.y, 0.2f);
    EXPECT_FLOAT_EQ(hall->fogFar.value(), 20.0f);
    EXPECT_STREQ(hall->soundName.c_str(), "silent");
    EXPECT_STREQ(bar->soundName.c_str(), "jukebox");
    EXPECT_STREQ(hall->environmentName.c_str(), "hall_env");
    EXPECT_EQ(hall->soundLayers[1], 4u);
    EXPECT_EQ(hall->recordValues[0], 7u);
    EXPECT_EQ(hall->extraValue, 9u);

    // The Brush and CollisionHull records of "hallFloor" made one brush with both parts.
    Brush* hallFloor = bcCast<Brush>(find("hallFloor"));
    ASSERT_NE(hallFloor, nullptr);
    EXPECT_EQ(hallFloor->renderBrushes().size(), 1u);
    EXPECT_EQ(hallFloor->collisionShapes().size(), 1u);
    EXPECT_EQ(hall->brushes(), std::vector<Brush*>{hallFloor});
    EXPECT_TRUE(GsEditorObjectTypeRegistry::instance().descriptions().empty());

    // Far distances: the bar's box is its floor mesh's box, a cube of 102 (the mesh's octree
    // reaches one unit past the triangles), and its fog is off; the hall's fog (10 < 20)
    // limits its far distance to 30.
    EXPECT_NEAR(bar->farDistance(), std::sqrt(3.0f) * 102.0f * 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(hall->farDistance(), 30.0f);

    // Objects find their zone by the downward cast onto the collision brushes.
    BcVector3 hit;
    int32_t index = -1;
    EXPECT_EQ(GsZone::findZoneAt({150.0f, 10.0f, 0.0f}, 200.0f, hit, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(hit.y, 0.0f, 0.001f);
    EXPECT_EQ(GsZone::findZoneAt({50.0f, 10.0f, 0.0f}, 200.0f, hit, index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(GsZone::findZoneAt({500.0f, 10.0f, 0.0f}, 200.0f, hit, index), 0);

    // The default objects, and the level's folder as "#leveldir".
    for (const char* name : {"camera", "activecamera", "origin", "global", "world"})
        EXPECT_NE(find(name), nullptr) << name;
    m_dir.write("probe.txt", "#leveldirx\n");
    BcTokeniser tokeniser("probe.txt", true);
    BcString token;
    tokeniser.token(0, token);
    EXPECT_STREQ(token.c_str(), "level/Club/x");
    EXPECT_NE(club.camera(), nullptr);

    // Another venue replaces the alias (a stale first entry would still expand).
    write("Pub", level, &geometry);
    load("Pub");
    BcTokeniser again("probe.txt", true);
    again.token(0, token);
    EXPECT_STREQ(token.c_str(), "level/Pub/x");
}

// The records' type names go through the brush type tables: a render type that names back
// to "sky box" makes a sky box, whose zone widens every zone's far distance; collision type
// names give the hull's flags, and a name not listed gives every flag.
TEST_F(LevelTest, BrushTypeNamesComeFromTheTypeTablesAndSkyBoxesWidenFarDistances)
{
    m_dir.write("configure/brushrendertypes.cfg",
                tools::writeBrushTypes({{"Default", {"Export"}},
                                        {"Sky Box", {"Translate", "Lightmap"}},
                                        {"Sky Boxes", {"Lightmap"}}}));
    m_dir.write("configure/brushcollisiontypes.cfg",
                tools::writeBrushTypes(
                    {{"Floor", {"CollideWith_Camera", "CollideWith_ZoneTrace", "ImpactMark"}}}));
    tools::LevelWriter level;
    level.addZone({});
    level.addZone({});
    level.addZone({});
    // The hall's record also names a bitmap, which its render brush keeps.
    level.addRecord(0, level.record("Brush", "hall", {}, {}, 76)
                           .u32(56, level.text("Default"))
                           .u32(64, level.text("pics/sign.tga"))
                           .u32(72, 1));
    m_dir.write("pics/sign.shader", tools::writeShaderScript({{"sign", {}, {}}}));
    level.addBrush(0, "almostSky", 2, {0.0f, 0.0f, 0.0f}, "sky boxes");
    level.addBrush(1, "sky", 1, {100.0f, 0.0f, 0.0f}, "sKY bOX");
    level.addCollisionHull(2, "floor", 1, {0.0f, 0.0f, 0.0f}, "floor");
    level.addCollisionHull(2, "mystery", 2, {0.0f, 0.0f, 0.0f}, "Mystery");
    tools::GeometryWriter geometry;
    // Zone 0 spans (0, 0, 0)..(10, 0, 10); the sky zone (100, 0, 0)..(110, 0, 10).
    geometry.beginZone()
        .renderBrush(1, tools::RenderBrush::quads("hall", 1, 10.0f, 0.0f))
        .renderBrush(2, tools::RenderBrush::quads("hall", 1, 5.0f, 0.0f));
    geometry.beginZone().renderBrush(1, tools::RenderBrush::quads("sky", 1, 10.0f, 0.0f));
    geometry.beginZone()
        .collisionBrush(1, tools::writeFloorMesh(300.0f, 310.0f, 0.0f))
        .collisionBrush(2, tools::writeFloorMesh(300.0f, 310.0f, -5.0f));
    const std::string bytes = geometry.bytes();
    write("Sky", level.bytes(), &bytes);
    GsLevel& loaded = load("Sky");
    ASSERT_EQ(loaded.zoneCount(), 3);

    struct Case
    {
        const char* name;
        uint32_t renderFlags;
        bool skyBox;
    };
    const Case cases[] = {
        {"hall", GsBrushRenderTypes::kExport, false},
        {"almostSky", GsBrushRenderTypes::kLightmap, false},
        {"sky", GsBrushRenderTypes::kTranslate | GsBrushRenderTypes::kLightmap, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Brush* brush = bcCast<Brush>(find(c.name));
        ASSERT_NE(brush, nullptr);
        ASSERT_EQ(brush->renderBrushes().size(), 1u);
        EXPECT_EQ(static_cast<uint32_t>(brush->renderBrushes()[0]->renderFlags), c.renderFlags);
        EXPECT_EQ(brush->isSkyBox(), c.skyBox);
        // Only the hall's record names a bitmap.
        EXPECT_EQ(brush->renderBrushes()[0]->bitmap != nullptr, std::string(c.name) == "hall");
    }

    EXPECT_FALSE(loaded.zoneAt(0)->hasSky());
    EXPECT_TRUE(loaded.zoneAt(1)->hasSky());
    // A zone without a sky box sees as far as the farthest corners of itself and the sky
    // zone: (0, 0, 0) to (110, 0, 10). The sky zone has only its own diagonal.
    EXPECT_NEAR(loaded.zoneAt(0)->farDistance(), std::sqrt(110.0f * 110.0f + 100.0f) * 1.5f,
                0.001f);
    EXPECT_NEAR(loaded.zoneAt(1)->farDistance(), std::sqrt(200.0f) * 1.5f, 0.001f);

    // "floor" is listed (any case): camera and zone-trace queries only. "Mystery" is not.
    Brush* floor = bcCast<Brush>(find("floor"));
    Brush* mystery = bcCast<Brush>(find("mystery"));
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(mystery, nullptr);
    ASSERT_EQ(floor->collisionShapes().size(), 1u);
    ASSERT_EQ(mystery->collisionShapes().size(), 1u);
    EXPECT_EQ(floor->collisionShapes()[0]->flags(), 0x124u);
    EXPECT_EQ(floor->collisionShapes()[0]->volume()->categoryBits(), 0x108u);
    EXPECT_EQ(mystery->collisionShapes()[0]->flags(), 0xFFFFFFFFu);
    EXPECT_EQ(mystery->collisionShapes()[0]->volume()->categoryBits(), 0x1BEu);
}

// A disk file that notes the name of every file opened.
class NotingFile : public BcDiskFile
{
public:
    bool open(const char* name, int mode) override
    {
        opened().push_back(name);
        return BcDiskFile::open(name, mode);
    }
    static std::vector<std::string>& opened()
    {
        static std::vector<std::string> names;
        return names;
    }
    static BcFileStream* make() { return new NotingFile(); }
};

TEST_F(LevelTest, TheLevelsFilesAreOpenedInOrder)
{
    Venue venue;
    const std::string geometry = venue.geometry.bytes();
    write("FrontEnd", venue.level.bytes(), &geometry);
    NotingFile::opened().clear();
    setFileFactory(&NotingFile::make);
    load("FrontEnd");
    setFileFactory(nullptr);
    // The first opening of each of the level's own files, by extension.
    std::vector<std::string> order;
    for (std::string name : NotingFile::opened())
    {
        for (char& c : name)
            c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* extension : {".level", ".geometry", ".shader", ".evaluator"})
            if (name.find(std::string("level/frontend/frontend") + extension) != std::string::npos &&
                std::find(order.begin(), order.end(), extension) == order.end())
                order.push_back(extension);
    }
    EXPECT_EQ(order, (std::vector<std::string>{".level", ".geometry", ".shader", ".evaluator"}));
}

TEST_F(LevelTest, EmptyZonesGetTheSmallFarDistanceAndHugeOnesTheCap)
{
    tools::LevelWriter level;
    level.addZone({});
    level.addZone({});
    level.addCollisionHull(1, "huge", 1);
    tools::GeometryWriter geometry;
    geometry.beginZone();
    geometry.beginZone().collisionBrush(1, tools::writeFloorMesh(-60000.0f, 60000.0f, 0.0f));
    const std::string bytes = geometry.bytes();
    write("Far", level.bytes(), &bytes);
    GsLevel& far = load("Far");
    ASSERT_EQ(far.zoneCount(), 2);
    EXPECT_FLOAT_EQ(far.zoneAt(0)->farDistance(), 7.5f);
    EXPECT_FLOAT_EQ(far.zoneAt(1)->farDistance(), GsZone::kFarDistanceLimit);
}

// Two zones whose floors overlap at one height, both wholly below x = -1: the downward cast
// of findZoneAt meets the floors as its query volume, registered at the unit box and moved
// down x, meets them, the floor of the higher x maximum first; of the two equal distances the
// later, the first zone's floor, wins.
TEST_F(LevelTest, OfTwoFloorsAtOneHeightTheCastFindsTheZoneItMeetsLast)
{
    tools::LevelWriter level;
    level.addZone({});
    level.addZone({});
    level.addCollisionHull(0, "westFloor", 1);
    level.addCollisionHull(1, "eastFloor", 1);
    tools::GeometryWriter geometry;
    geometry.beginZone().collisionBrush(1, tools::writeFloorMesh(-300.0f, -150.0f, 0.0f));
    geometry.beginZone().collisionBrush(1, tools::writeFloorMesh(-250.0f, -100.0f, 0.0f));
    const std::string bytes = geometry.bytes();
    write("Overlap", level.bytes(), &bytes);
    ASSERT_EQ(load("Overlap").zoneCount(), 2);
    BcVector3 hit;
    int32_t index = -1;
    EXPECT_EQ(GsZone::findZoneAt({-200.0f, 10.0f, 0.0f}, 200.0f, hit, index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_NEAR(hit.y, 0.0f, 0.001f);
    // Where only one floor lies, its zone.
    EXPECT_EQ(GsZone::findZoneAt({-120.0f, 10.0f, 0.0f}, 200.0f, hit, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(GsZone::findZoneAt({-280.0f, 10.0f, 0.0f}, 200.0f, hit, index), 1);
    EXPECT_EQ(index, 0);
}

// Damaged ".level" files are refused: logged, and the level has no zones or objects of its
// own (the default objects are still made).
TEST_F(LevelTest, DamagedLevelFilesLoadWithoutZonesOrRecords)
{
    Venue venue;
    const std::string good = venue.level.bytes();
    const std::string geometry = venue.geometry.bytes();
    auto put = [](std::string bytes, std::size_t at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    uint32_t zoneTable = 0;
    std::memcpy(&zoneTable, good.data() + 12, 4);
    uint32_t entry0 = 0;
    std::memcpy(&entry0, good.data() + zoneTable + 4, 4);
    uint32_t list0 = 0;
    std::memcpy(&list0, good.data() + entry0, 4);
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", std::string()},
        {"header only", good.substr(0, 8)},
        {"cut inside the records", good.substr(0, list0 + 10)},
        {"level header past the end", put(good, 8, 0xFFFFFFF0u)},
        {"zone table past the end", put(good, 12, static_cast<uint32_t>(good.size()))},
        {"zone count too large", put(good, zoneTable, 0x40000000u)},
        {"zone entry past the end", put(good, zoneTable + 4, static_cast<uint32_t>(good.size() - 8))},
        {"record count too large", put(good, list0, 0xFFFFFFFFu)},
        {"record offset past the end", put(good, list0 + 4, static_cast<uint32_t>(good.size() - 4))},
        {"string table past the end", put(good, 0, static_cast<uint32_t>(good.size() + 1))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        write("Bad", c.bytes, &geometry);
        GsLevel& bad = load("Bad");
        EXPECT_EQ(bad.zoneCount(), 0);
        EXPECT_FALSE(bad.hasBlock());
        EXPECT_EQ(find("hallFloor"), nullptr);
        EXPECT_NE(find("camera"), nullptr);
    }
    // A string reference outside the table reads as empty text; the rest loads.
    write("Bad", put(good, entry0 + 4 + 12, 0x7FFFFFFFu), &geometry);
    GsLevel& named = load("Bad");
    ASSERT_EQ(named.zoneCount(), 2);
    EXPECT_STREQ(named.zoneAt(0)->nameId().string().c_str(), "");
    // A missing file loads the same way.
    GsLevel& missing = load("Nowhere");
    EXPECT_EQ(missing.zoneCount(), 0);
}

TEST_F(LevelTest, GeometryFaultsKeepTheLevelsZones)
{
    Venue venue;
    const std::string level = venue.level.bytes();
    struct Case
    {
        const char* what;
        std::function<std::string()> geometry;
        int hallBrushes;
        int barBrushes;
    };
    const Case cases[] = {
        {"missing file", nullptr, 0, 0},
        {"more geometry zones than level zones",
         [] {
             Venue v;
             v.geometry.beginZone().rawBrush('x', 1, "junk");
             return v.geometry.bytes();
         },
         2, 1},
        {"unknown kind stops the reading",
         [] {
             tools::GeometryWriter g;
             g.beginZone()
                 .collisionBrush(2, tools::writeFloorMesh(0.0f, 100.0f, 0.0f))
                 .rawBrush('q', 3, "????")
                 .renderBrush(1, tools::RenderBrush::quads("floor", 1, 1.0f, 0.0f));
             g.beginZone().collisionBrush(1, tools::writeFloorMesh(100.0f, 200.0f, 0.0f));
             return g.bytes();
         },
         1, 0},
        {"zone count beyond the file",
         [] {
             tools::GeometryWriter g;
             g.zoneCount(0xFFFFFFFFu);
             return g.bytes();
         },
         0, 0},
        {"truncated brush",
         [] {
             Venue v;
             const std::string all = v.geometry.bytes();
             return all.substr(0, all.size() - 40);
         },
         2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string geometry = c.geometry ? c.geometry() : std::string();
        m_dir.write("Level/Geo/Geo.level", level);
        std::filesystem::remove(m_dir.path() + "/level/Geo/Geo.geometry");
        if (c.geometry)
            m_dir.write("level/Geo/Geo.geometry", geometry);
        GsLevel& geo = load("Geo");
        ASSERT_EQ(geo.zoneCount(), 2);
        EXPECT_EQ(geo.zoneAt(0)->renderBrushCount() + geo.zoneAt(0)->collisionBrushCount(),
                  c.hallBrushes);
        EXPECT_EQ(geo.zoneAt(1)->renderBrushCount() + geo.zoneAt(1)->collisionBrushCount(),
                  c.barBrushes);
    }
}

TEST_F(LevelTest, TypeNamesAreExactAndShortRecordsAreSkipped)
{
    Venue venue;
    venue.level.addRecord(1, venue.level.record("collisionhull", "lowerCase", {}, {}, 64));
    venue.level.addRecord(1, venue.level.record("", "untyped", {}, {}, 64));
    venue.level.addRecord(1, venue.level.record("CollisionHull", "short", {}, {}, 60));
    const std::string geometry = venue.geometry.bytes();
    // With the strings first the short record ends the file, so its missing bytes really lie
    // past the block's end.
    venue.level.setStringsFirst(true);
    std::string level = venue.level.bytes();
    write("Types", level, &geometry);
    load("Types");
    EXPECT_EQ(find("lowerCase"), nullptr);
    EXPECT_EQ(find("untyped"), nullptr);
    EXPECT_NE(find("barFloor"), nullptr);
    // A hull read whole would have made (or found) the brush of its name.
    EXPECT_EQ(find("short"), nullptr);
    std::ifstream errors(m_dir.path() + "/error.log");
    const std::string log((std::istreambuf_iterator<char>(errors)), {});
    EXPECT_NE(log.find("Level record of type CollisionHull is cut short: 60 of 64 bytes; skipped"),
              std::string::npos);
}

// Zones may share an object list and a list may name a record again: each record makes one
// object, and the file is named once in the log however many listings repeat.
TEST_F(LevelTest, RecordsListedMoreThanOnceMakeOneObject)
{
    // Zone 0 lists p0, p1 and p2; zone 1 lists q and zone 2 lists r0 and r1 until patched.
    auto venue = [](bool others)
    {
        tools::LevelWriter level;
        for (const char* name : {"A", "B", "C"})
        {
            tools::LevelZone zone;
            zone.name = name;
            level.addZone(zone);
        }
        for (const char* name : {"p0", "p1", "p2"})
            level.addRecord(0, level.object("WorldPos", name));
        if (others)
        {
            level.addRecord(1, level.object("WorldPos", "q"));
            level.addRecord(2, level.object("WorldPos", "r0"));
            level.addRecord(2, level.object("WorldPos", "r1"));
        }
        return level.bytes();
    };
    tools::GeometryWriter geometry;
    geometry.beginZone().beginZone().beginZone();
    const std::string geometryBytes = geometry.bytes();

    write("Single", venue(false), &geometryBytes);
    load("Single");
    const int32_t single = GsObjectRegistry::instance()->objectCount();
    ASSERT_NE(find("p1"), nullptr);

    constexpr auto wordAt = &tools::LevelWriter::wordAt;
    constexpr auto putWord = &tools::LevelWriter::putWord;
    std::string shared = venue(true);
    const uint32_t zoneTable = wordAt(shared, wordAt(shared, 8));
    auto listOf = [&](uint32_t zone)
    { return wordAt(shared, wordAt(shared, zoneTable + 4 + 4 * zone)); };
    const uint32_t list0 = listOf(0);
    const uint32_t p1 = wordAt(shared, list0 + 8);
    // Zone 1 takes zone 0's list; zone 2 lists p1 twice.
    putWord(shared, wordAt(shared, zoneTable + 8), list0);
    const uint32_t list2 = listOf(2);
    putWord(shared, list2 + 4, p1);
    putWord(shared, list2 + 8, p1);
    write("Shared", shared, &geometryBytes);
    GsLevel& level = load("Shared");
    EXPECT_EQ(level.zoneCount(), 3);
    EXPECT_EQ(GsObjectRegistry::instance()->objectCount(), single);
    for (const char* name : {"p0", "p1", "p2"})
        EXPECT_NE(find(name), nullptr) << name;
    for (const char* name : {"q", "r0", "r1"})
        EXPECT_EQ(find(name), nullptr) << name;

    std::ifstream errors(m_dir.path() + "/error.log");
    std::string line;
    int naming = 0;
    while (std::getline(errors, line))
        if (line.find("Level\\Shared\\Shared.level") != std::string::npos)
        {
            ++naming;
            EXPECT_NE(line.find("5 later listings"), std::string::npos) << line;
        }
    EXPECT_EQ(naming, 1);
}

// Object lists laid over each other let a small file list one record without end (every
// word of the overlap reads as both a count and a record offset): such a file is refused.
TEST_F(LevelTest, ObjectListsLyingOverEachOtherAreRefused)
{
    constexpr uint32_t kZones = 64;
    constexpr uint32_t kRecord = 12 + 4 + 4 + 4 * kZones; // after the header and zone table
    constexpr uint32_t kEntries = kRecord + GsLevel::kRecordHeaderSize;
    constexpr uint32_t kLists = kEntries + 4 * kZones + GsLevel::kZoneRecordSize;
    // Every list holds kRecord entries, each the record at kRecord.
    constexpr uint32_t kStrings = kLists + 4 * (kZones + kRecord);
    constexpr auto putWord = &tools::LevelWriter::putWord;
    std::string bytes(kStrings + 1, '\0');
    putWord(bytes, 0, kStrings);
    putWord(bytes, 8, 12);
    putWord(bytes, 12, 16);
    putWord(bytes, 16, kZones);
    for (uint32_t i = 0; i < kZones; ++i)
    {
        putWord(bytes, 20 + 4 * i, kEntries + 4 * i);
        putWord(bytes, kEntries + 4 * i, kLists + 4 * i);
    }
    for (uint32_t at = kLists; at < kStrings; at += 4)
        putWord(bytes, at, kRecord);
    write("Overlap", bytes, nullptr);
    GsLevel& level = load("Overlap");
    EXPECT_FALSE(level.hasBlock());
    EXPECT_EQ(level.zoneCount(), 0);
}

// The teardown: a reload frees the first load's objects, zones and resource level, and the
// level's destructor unloads what is loaded.
TEST_F(LevelTest, ReloadAndDestructionFreeEverything)
{
    Venue venue;
    const std::string level = venue.level.bytes();
    const std::string geometry = venue.geometry.bytes();
    write("Club", level, &geometry);
    const std::size_t levelsBefore = BcResourceManager::instance()->levelCount();
    load("Club");
    const int32_t objects = GsObjectRegistry::instance()->objectCount();
    const std::size_t volumes = GsCollisionBroadPhase::instance()->volumeCount();
    // The two floors and the camera manager's collision sphere.
    EXPECT_EQ(volumes, 3u);
    load("Club");
    EXPECT_EQ(GsObjectRegistry::instance()->objectCount(), objects);
    EXPECT_EQ(GsCollisionBroadPhase::instance()->volumeCount(), volumes);
    EXPECT_EQ(BcResourceManager::instance()->levelCount(), levelsBefore + 1);
    // After the reload the globals are back at 0.
    m_loaded.reset();
    EXPECT_EQ(BcResourceManager::instance()->levelCount(), levelsBefore);
    // The camera manager's sphere outlives the level: the manager is the game's, not the level's.
    EXPECT_EQ(GsCollisionBroadPhase::instance()->volumeCount(), 1u);
    EXPECT_EQ(GsObjectRegistry::instance()->objectCount(), 0);
    EXPECT_EQ(GsLevel::current(), nullptr);
}

// A record type whose description registers an animation, as the dispatch scripts of a
// level's objects do while their records are read.
class AnimProbeDescription : public GsObjectDescription
{
public:
    AnimProbeDescription(int32_t zone, const uint8_t* record) : GsObjectDescription(zone, record)
    {
        GsAnimLibrary::instance()->registerAnim("wave", "anims/wave.anim", 0,
                                                GsAnimState::hold());
    }
    void createInstance() override {}
    static GsObjectDescription* create(const uint8_t* record, int32_t zone)
    {
        return new AnimProbeDescription(zone, record);
    }
};

// The animations the records register are loaded by the load's resource pass and only then
// made into states; an unload forgets them.
TEST_F(LevelTest, AnimationStatesAreBuiltAfterTheLoadPassAndForgottenByTheUnload)
{
    GsEditorObjectTypeRegistry& types = GsEditorObjectTypeRegistry::instance();
    if (!types.findEntry("AnimProbe"))
        types.registerType("AnimProbe", &AnimProbeDescription::create, 44);
    tools::AnimFile wave;
    wave.endTime = 1000;
    wave.tracks.push_back({tools::AnimKey{}, tools::AnimKey{}});
    wave.tracks[0][1].time = 1000;
    wave.tracks[0][1].position[0] = 1.0f;
    const std::string anim = tools::writeAnim(wave);
    ASSERT_FALSE(anim.empty()) << tools::animFileProblem(wave);
    m_dir.write("anims/wave.anim", anim);

    Venue venue;
    venue.level.addRecord(0, venue.level.record("AnimProbe", "probe"));
    const std::string geometry = venue.geometry.bytes();
    write("Anim", venue.level.bytes(), &geometry);
    GsLevel& level = load("Anim");
    GsAnimLibrary* library = GsAnimLibrary::instance();
    ASSERT_EQ(library->entryCount(), 1u);
    EXPECT_NE(library->set(0), nullptr);
    EXPECT_TRUE(library->isBuilt());
    EXPECT_NE(library->findState("wave"), nullptr);

    level.unload();
    EXPECT_EQ(library->entryCount(), 0u);
    EXPECT_FALSE(library->isBuilt());
    EXPECT_EQ(library->findState("wave"), nullptr);
}

TEST_F(LevelTest, TheFirstUnloadOfALevelDoesNothing)
{
    GsLevel level;
    // Without zones there is no current zone.
    EXPECT_EQ(level.refreshCurrentZone(), nullptr);
    EXPECT_EQ(level.currentZoneIndex(), -1);
    auto* kept = new GsMessageTarget("kept");
    level.unload();
    EXPECT_EQ(find("kept"), kept);
    level.unload();
    EXPECT_EQ(GsObjectRegistry::instance()->objectCount(), 0);
}

// A visible object that records what its zone tells it.
class Watched : public GsVisibleObject
{
public:
    Watched(const char* name, int32_t zone, std::vector<std::string>* log)
        : GsVisibleObject(name, &m_placement, zone, 1), log(log)
    {
    }
    void setZoneHidden(bool hidden) override { log->push_back(hidden ? "hidden" : "shown"); }
    void updateRenderItems() override
    {
        log->push_back("update");
        if (onUpdate)
            onUpdate(*this);
    }
    void draw() override {}
    std::function<void(Watched&)> onUpdate;
    GsTransform m_placement;
    std::vector<std::string>* log;
};

TEST_F(LevelTest, ZonesHideTheirObjectsAFrameAfterTheLastVisitAndDeferRemovals)
{
    StripLevel& level = makeLevel(1);
    GsZone* zone = level.zoneAt(0);
    std::vector<std::string> log;
    auto* watched = new Watched("watched", 0, &log);
    // Frame n: visited, then the end-of-frame step.
    zone->visit();
    zone->setRendered(0);
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "update"}));
    // Frame n+1: not visited; hidden at its end.
    zone->setRendered(0);
    EXPECT_EQ(log.back(), "hidden");

    // Leaving the zone during a visit: still listed until the visit ends.
    bool listedDuringVisit = false;
    watched->addRef();
    watched->onUpdate = [&](Watched& self) {
        self.onUpdate = nullptr;
        zone->removeObject(&self);
        listedDuringVisit = zone->containsObject(&self);
    };
    zone->visit();
    EXPECT_TRUE(listedDuringVisit);
    EXPECT_FALSE(zone->containsObject(watched));
    EXPECT_TRUE(zone->visibleObjects().empty());
    watched->release();
}

TEST_F(LevelTest, ObjectsStepOnceAFrameHoweverManyViewsVisitTheirZone)
{
    StripLevel& level = makeLevel(1);
    GsZone* zone = level.zoneAt(0);
    std::vector<std::string> log;
    new Watched("counted", 0, &log);
    GsCamera camera;
    camera.setPerspective(90.0f, 1.0f, 1.0f, 1000.0f);
    camera.apply();
    const auto updates = [&log]
    { return std::count(log.begin(), log.end(), std::string("update")); };
    BcFrameClock* clock = BcFrameClock::instance();
    // Two views in one frame (a split view, or the main view drawn twice), over two frames.
    for (int frame = 1; frame <= 2; ++frame)
    {
        clock->step();
        GsVisManager::instance()->beginView(0, zone, &camera);
        GsVisManager::instance()->beginView(0, zone, &camera);
        EXPECT_EQ(updates(), frame);
    }
    GsVisManager::destroyInstance();
}

// Zones are found by name through an index; it answers as a walk of the zones in order
// would: the first zone of the name ignoring case, a name of another length never.
TEST_F(LevelTest, FindZoneTakesTheFirstZoneOfANameIgnoringCase)
{
    StripLevel& level = makeLevel(0);
    const char* names[] = {"Hall", "HALL", "bar", "Bar ", "", "ba", "hall"};
    for (const char* name : names)
        level.addZone(new GsZone(BcString(name)));
    const struct
    {
        const char* name;
        int32_t zone; // -1: none
    } cases[] = {{"hall", 0}, {"HALL", 0}, {"hAlL", 0}, {"BAR", 2},  {"bar ", 3},
                 {"", 4},     {"BA", 5},   {"b", -1},   {"halls", -1}, {"hal", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(level.findZone(BcString(c.name)), level.zoneAt(c.zone));
    }
    // Zones added later are found too; a released level finds none.
    level.addZone(new GsZone(BcString("Cellar")));
    EXPECT_EQ(level.findZone(BcString("CELLAR")), level.zoneAt(7));
    level.releaseZones();
    EXPECT_EQ(level.findZone(BcString("hall")), nullptr);
    EXPECT_EQ(level.findZone(BcString("cellar")), nullptr);
}

TEST_F(LevelTest, ClearTypedListsDropsOneReferenceEach)
{
    StripLevel& level = makeLevel(1);
    GsZone* zone = level.zoneAt(0);
    auto* held = new GsZoneObject("held", nullptr, 0, 1);
    held->addRef();
    auto* light = new GsWorldObject("light", nullptr);
    light->addRef();
    zone->addOmniLight(light);
    const int32_t heldReferences = held->references();
    const int32_t lightReferences = light->references();
    zone->clearTypedLists();
    EXPECT_EQ(held->references(), heldReferences - 1);
    EXPECT_EQ(light->references(), lightReferences - 1);
    EXPECT_TRUE(zone->objects().empty());
    held->release();
    light->release();
}

// Every entry of a zone list is counted on its object, so that an object that dies after
// the zones let it go is forgotten without a look through every zone's lists.
TEST_F(LevelTest, ZoneListEntriesAreCountedOnTheirObjects)
{
    StripLevel& level = makeLevel(2);
    GsZone* hall = level.zoneAt(0);
    GsZone* bar = level.zoneAt(1);
    auto* roamer = new GsZoneObject("roamer", nullptr, 0, 1);
    roamer->addRef();
    EXPECT_EQ(roamer->zoneListings, 1);
    bar->addOmniLight(roamer);
    EXPECT_EQ(roamer->zoneListings, 2);
    hall->visiting = 1;
    hall->removeObject(roamer); // deferred: objects list and pending list
    EXPECT_EQ(roamer->zoneListings, 3);
    EXPECT_TRUE(hall->containsObject(roamer));
    hall->visiting = 0;
    hall->flushRemovals();
    EXPECT_EQ(roamer->zoneListings, 1);
    EXPECT_FALSE(hall->containsObject(roamer));
    EXPECT_TRUE(hall->pendingRemovals().empty());

    // An object still listed when it goes is taken out of every zone.
    auto* stray = new GsZoneObject("stray", nullptr, 1, 1);
    stray->addRef();
    hall->addAtmosphere(stray);
    hall->addObject(stray);
    EXPECT_EQ(stray->zoneListings, 3);
    const int32_t references = stray->references();
    GsZone::forgetEverywhere(stray);
    EXPECT_EQ(stray->zoneListings, 0);
    EXPECT_FALSE(bar->containsObject(stray));
    EXPECT_FALSE(hall->containsObject(stray));
    EXPECT_EQ(stray->references(), references); // the counts are the caller's to settle
    for (int i = 0; i < 4; ++i) // the two zones' three and this test's own
        stray->release();

    // Emptying the lists leaves no entry counted.
    bar->clearTypedLists();
    EXPECT_EQ(roamer->zoneListings, 0);
    roamer->release();
}

// A camera object whose zone index is set from outside, as a damaged probe might leave it.
class StrayCamera : public GsCameraObject
{
public:
    StrayCamera() : GsCameraObject("camera") {}
    void setZone(int32_t index) { m_zoneIndex = index; }
};

TEST_F(LevelTest, TheCameraObjectsZoneChoosesTheCurrentZoneAndOutOfRangeMeansZoneZero)
{
    StripLevel& level = makeLevel(2);
    EXPECT_EQ(level.currentZone(1), level.zoneAt(0)); // no camera object: zone 0
    auto* camera = new StrayCamera();
    for (const auto& [index, expected] : {std::pair{1, 1}, {-1, 0}, {2, 0}, {1, 1}, {99, 0}})
    {
        camera->setZone(index);
        EXPECT_EQ(level.refreshCurrentZone(), level.zoneAt(expected)) << index;
        EXPECT_EQ(level.zoneAt(expected)->current, 1);
        EXPECT_EQ(level.zoneAt(1 - expected)->current, 0);
    }
}

// A world object that moves the camera over zone 1 during its frame update.
class CameraMover : public GsWorldObject
{
public:
    explicit CameraMover(StrayCamera* camera) : GsWorldObject("mover", nullptr), camera(camera)
    {
        GsWorldObjectManager::instance()->add(this);
    }
    ~CameraMover() override { GsWorldObjectManager::instance()->remove(this); }
    void frameUpdate() override
    {
        seenAtUpdate = GsLevel::current()->currentZoneIndex();
        // Over zone 1 of the strip level; the zone tracking finds it later in the frame.
        camera->transform()->position = {150.0f, 0.0f, 0.0f};
    }
    StrayCamera* camera;
    int32_t seenAtUpdate = -2;
};

TEST_F(LevelTest, UpdateChoosesTheZoneAgainAfterTheObjectsMoved)
{
    StripLevel& level = makeLevel(2);
    auto* camera = new StrayCamera();
    camera->setZone(0);
    auto* mover = new CameraMover(camera);
    level.update();
    EXPECT_EQ(mover->seenAtUpdate, 0);
    EXPECT_EQ(level.currentZoneIndex(), 1);
    EXPECT_EQ(level.zoneAt(1)->current, 1);
}

TEST_F(LevelTest, SceneAmbientChangesFromTheNextFrameAndFogColourAtOnce)
{
    StripLevel& level = makeLevel(1);
    GsZone* zone = level.zoneAt(0);
    BcFrameClock* clock = BcFrameClock::instance();
    clock->reset();
    clock->step();
    zone->postMessage(message(definition("sceneambient", {"1", "0", "0"})));
    zone->postMessage(message(definition("fogcolour", {"0.5", "0.25", "0"})));
    zone->processMessages();
    EXPECT_EQ(zone->queue()->count(), 0);
    EXPECT_FLOAT_EQ(zone->fogColour.y, 0.25f);
    // In the frame of the message the start colour still shows.
    zone->visit();
    EXPECT_FLOAT_EQ(zone->sceneAmbient().y, 1.0f);
    clock->step(); // a frame lasts at least a millisecond
    zone->visit();
    EXPECT_FLOAT_EQ(zone->sceneAmbient().x, 1.0f);
    EXPECT_FLOAT_EQ(zone->sceneAmbient().y, 0.0f);
}

// Records, at each draw, the reflection plane being drawn (or none) and whether what the
// previous pass queued (a debug line) was flushed before this one.
class PlaneProbe : public GsCullable
{
public:
    void draw() override
    {
        const BcPlane* plane = GsLevel::current()->currentReflectionPlane();
        seen.push_back(plane ? plane->d : -1.0f);
        RcRenderer* renderer = RcRenderer::instance();
        flushedBefore.push_back(renderer->debugLineVertexCount() == 0);
        const RcColour white(1.0f, 1.0f, 1.0f, 1.0f);
        renderer->addDebugLine({0.0f, 0.0f, 0.0f}, white, {1.0f, 0.0f, 0.0f}, white);
    }
    std::vector<float> seen;
    std::vector<bool> flushedBefore;
};

TEST_F(LevelTest, ReflectionPlanesAreDrawnLastQueuedFirstAndOnce)
{
    StripLevel& level = makeLevel(1);
    PlaneProbe probe;
    GsVisManager::instance()->addAlwaysVisible(&probe);
    GsCamera camera;
    BcMatrix4 eye;
    eye.setIdentity();
    camera.setTransform(eye);
    level.pushReflectionPlane({0.0f, 1.0f, 0.0f, 1.0f});
    level.pushReflectionPlane({0.0f, 1.0f, 0.0f, 2.0f});
    level.pushReflectionPlane({0.0f, 1.0f, 0.0f, 1.0f});
    level.pushReflectionPlane({0.0f, 1.0f, 0.0f, 0.0f});  // camera on it: drawn
    level.pushReflectionPlane({0.0f, 1.0f, 0.0f, -3.0f}); // camera behind it: dropped
    EXPECT_EQ(level.reflectionPlanes().size(), 4u);
    level.renderFrom(&camera);
    EXPECT_EQ(probe.seen, (std::vector<float>{0.0f, 2.0f, 1.0f, -1.0f}));
    // Each reflected pass was flushed before the next pass drew.
    EXPECT_EQ(probe.flushedBefore, (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(level.reflectionPlanes().empty());
    EXPECT_EQ(level.currentReflectionPlane(), nullptr);
    GsVisManager::instance()->removeAlwaysVisible(&probe);
    RcRenderer::instance()->flushNow();
}

} // namespace
