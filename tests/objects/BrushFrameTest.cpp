#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "models/GsAnimLibrary.h"
#include "objects/Brush.h"
#include "objects/GsBrushManager.h"
#include "objects/GsObjectCollisionShape.h"
#include "scene/GsBrushCollisionTypes.h"
#include "scene/GsBrushRenderTypes.h"
#include "scene/GsCamera.h"
#include "scene/GsDecalProjector.h"
#include "scene/GsLight.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsTimedDecal.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "tests/render/FrameTestSupport.h"
#include "tools/BrushTypesWriter.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/GeometryWriter.h"
#include "tools/LevelWriter.h"
#include "tools/TgaWriter.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsEditorObjectTypeRegistry.h"
#include "world/GsLevel.h"
#include "world/GsMessage.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZone.h"
#include "world/GsZoneTrackingManager.h"

#include <cmath>
#include <functional>
#include <memory>

namespace
{

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

// A square of render brush at height y, `half` to each side of (x, z), one section.
tools::RenderBrush square(const std::string& shader, float x, float y, float z, float half)
{
    tools::RenderBrush brush;
    for (const auto& [dx, dz] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
    {
        tools::RenderBrushVertex v;
        v.position = {x + dx * half, y, z + dz * half};
        brush.vertices.push_back(v);
    }
    brush.triangles = {{0, 1, 2}, {0, 2, 3}};
    brush.sections.push_back({shader, 0, 3, 0, 1});
    return brush;
}

// The collision mesh of a floor over x, z in -half..half at height 0, facing up, in square
// tiles of `tile` (two triangles each).
std::string floorMesh(float half, float tile)
{
    std::vector<tools::CollisionTriangle> triangles;
    const int count = static_cast<int>(std::lround(2.0f * half / tile));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
        {
            const float x0 = -half + tile * static_cast<float>(i), x1 = x0 + tile;
            const float z0 = -half + tile * static_cast<float>(j), z1 = z0 + tile;
            const BcVector3 a(x0, 0.0f, z0), b(x1, 0.0f, z0), c(x1, 0.0f, z1), d(x0, 0.0f, z1);
            triangles.push_back({{a, d, c}, ""});
            triangles.push_back({{a, c, b}, ""});
        }
    return tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
}

// Written venues drawn on the headless 64 x 48 device through a camera 40 units above the
// origin looking straight down: world x runs to the right, world z up the screen.
class BrushFrameTest : public FrameTest
{
protected:
    BrushFrameTest()
    {
        resetWorld();
        GsEditorObjectTypeRegistry::instance();
        write("configure/brushcollisiontypes.cfg",
              tools::writeBrushTypes({{"Lit", {"DynamicLight", "ImpactMark", "CollideWith_ZoneTrace"}},
                                      {"Plain", {"CollideWith_ZoneTrace"}}}));
        write("configure/brushrendertypes.cfg", tools::writeBrushTypes({{"Default", {"Export"}}}));
        // Sections whose shader the level's file lacks draw their image as a prelit default
        // shader: vertex colour times the zone's scene ambient.
        write("level/v/plaster.tga", solidTga(4, 4, 255, 255, 255, 255));
        write("level/v/v.shader",
              tools::writeShaderScript({{"floor", {"cull none"}, {{{"map textures/white.tga"}}}},
                                        {"red", {"cull none"}, {{{"map textures/red.tga"}}}}}));
        camera.setPerspective(90.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
        lookDownFrom(40.0f);
        BcDisplaySystem::instance()->setCamera(&camera);
    }
    ~BrushFrameTest() override
    {
        BcDisplaySystem::instance()->setCamera(nullptr);
        level.reset();
        resetWorld();
    }

    static void resetWorld()
    {
        GsBrushManager::destroyInstance();
        GsVisManager::destroyInstance();
        GsVisWorld::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        GsProximitySet::destroyInstance();
        GsBrushRenderTypes::destroyInstance();
        GsBrushCollisionTypes::destroyInstance();
        BcResourceManager::destroyInstance();
        GsAnimLibrary::destroyInstance();
        GsMessageRegistry::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsValueSamplerManager::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    void lookDownFrom(float height)
    {
        placement.setIdentity();
        placement.setXAxis({1.0f, 0.0f, 0.0f});
        placement.setYAxis({0.0f, 0.0f, 1.0f});
        placement.setZAxis({0.0f, -1.0f, 0.0f});
        placement.setTranslation({0.0f, height, 0.0f});
        camera.setTransform(placement);
    }

    // Writes and loads the venue "V": one zone, the records `add` writes.
    void loadVenue(const std::function<void(tools::LevelWriter&)>& add,
                   const tools::GeometryWriter& geometry)
    {
        tools::LevelWriter writer;
        tools::LevelZone hall;
        hall.name = "Hall";
        writer.addZone(hall);
        add(writer);
        write("Level/V/V.level", writer.bytes());
        write("level/V/V.geometry", geometry.bytes());
        level = std::make_unique<GsLevel>();
        level->setName("V");
        level->load();
        // The load makes the level's own camera the display's; mirrors look from ours.
        BcDisplaySystem::instance()->setCamera(&camera);
        ASSERT_EQ(level->zoneCount(), 1);
    }

    // A "BrushInfo" record.
    static void brushInfo(tools::LevelWriter& writer, const std::string& name, uint32_t mirror,
                          float distance, uint32_t passMode, uint32_t onAtStart = 1)
    {
        writer.addRecord(0, writer.record("BrushInfo", name, {}, {}, 68)
                                .u32(44, mirror)
                                .f32(48, distance)
                                .u32(52, passMode)
                                .u32(56, onAtStart));
    }

    // Sends a scripted message and works it.
    void send(GsMessageTarget* target, const char* name, std::vector<const char*> arguments)
    {
        auto definition =
            std::make_unique<GsMessageDefinition>(GsMessageRegistry::instance()->messageName(name));
        for (const char* text : arguments)
        {
            BcVariant value;
            value.setText(text);
            definition->arguments.push_back(value);
        }
        messages.emplace_back(definition->createMessage(nullptr));
        definitions.push_back(std::move(definition));
        target->postMessage(messages.back().get());
        target->processMessages();
    }

    Brush* brush(const char* name)
    {
        return bcCast<Brush>(
            GsObjectRegistry::instance()->findObject(GsObjectRegistry::instance()->objectName(name)));
    }

    // One frame of the level: its update, then the view through the camera.
    const sys::HeadlessPresenter& drawFrame()
    {
        return frame(
            [&]
            {
                BcFrameClock::instance()->step();
                level->update();
                camera.apply();
                level->renderFrom(&camera);
            });
    }

    // The pixel a world point lands on.
    BcVector2 pixelOf(const BcVector3& p) const
    {
        const BcMatrix4 viewProjection = placement.inverse().multiply(camera.projection());
        const BcVector4 clip = BcVector4(p.x, p.y, p.z, 1.0f).transform(viewProjection);
        return {(clip.x / clip.w + 1.0f) * 0.5f * kWidth, (1.0f - clip.y / clip.w) * 0.5f * kHeight};
    }
    static uint32_t at(const sys::HeadlessPresenter& shown, BcVector2 pixel)
    {
        return shown.pixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }

    // Counts the pixels inside the projection of the square (x, z) +- half at height y, a
    // pixel in from its edge, that differ from `colour`, and the pixels a pixel outside it
    // that equal it.
    struct SquareCheck
    {
        int insideWrong = 0;
        int outsideSame = 0;
        int inside = 0;
    };
    SquareCheck checkSquare(const sys::HeadlessPresenter& shown, float x, float y, float z,
                            float half, uint32_t colour) const
    {
        const BcVector2 a = pixelOf({x - half, y, z + half});
        const BcVector2 b = pixelOf({x + half, y, z - half});
        const int left = static_cast<int>(std::floor(std::min(a.x, b.x)));
        const int right = static_cast<int>(std::ceil(std::max(a.x, b.x)));
        const int top = static_cast<int>(std::floor(std::min(a.y, b.y)));
        const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y)));
        SquareCheck check;
        for (int py = std::max(top - 1, 0); py <= std::min(bottom + 1, kHeight - 1); ++py)
            for (int px = std::max(left - 1, 0); px <= std::min(right + 1, kWidth - 1); ++px)
            {
                const bool inner = px > left && px < right - 1 && py > top && py < bottom - 1;
                const bool ring = px == left - 1 || px == right + 1 || py == top - 1 || py == bottom + 1;
                if (inner)
                {
                    ++check.inside;
                    check.insideWrong += shown.pixel(px, py) != colour;
                }
                else if (ring)
                    check.outsideSame += shown.pixel(px, py) == colour;
            }
        return check;
    }

    GsCamera camera;
    BcMatrix4 placement;
    std::unique_ptr<GsLevel> level;
    std::vector<std::unique_ptr<GsMessageDefinition>> definitions;
    std::vector<std::unique_ptr<GsMessage>> messages;
};

TEST_F(BrushFrameTest, AWrittenBrushCoversItsTrianglesInItsAmbientColourUntilTurnedOff)
{
    tools::GeometryWriter geometry;
    geometry.beginZone().renderBrush(1, square("plaster", 5.0f, 0.0f, -4.0f, 10.0f));
    loadVenue([](tools::LevelWriter& w) { w.addBrush(0, "floor", 1); }, geometry);
    Brush* floor = brush("floor");
    ASSERT_NE(floor, nullptr);
    send(level->zoneAt(0), "sceneambient", {"0", "1", "0"});

    struct Step
    {
        const char* turnOn; // null: no message
        uint32_t colour;
    };
    const Step steps[] = {{nullptr, 0xFF00FF00u}, {"0", kBlack}, {"1", 0xFF00FF00u}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.turnOn ? s.turnOn : "as loaded");
        if (s.turnOn)
            send(floor, "turnOn", {s.turnOn});
        const sys::HeadlessPresenter& shown = drawFrame();
        const SquareCheck check = checkSquare(shown, 5.0f, 0.0f, -4.0f, 10.0f, s.colour);
        EXPECT_GT(check.inside, 100);
        EXPECT_EQ(check.insideWrong, 0) << std::hex << at(shown, pixelOf({5.0f, 0.0f, -4.0f}));
        if (s.colour != kBlack)
        {
            EXPECT_EQ(check.outsideSame, 0);
        }
        // Nothing else of the frame is drawn.
        EXPECT_EQ(at(shown, pixelOf({-20.0f, 0.0f, 15.0f})), kBlack);
    }
}

TEST_F(BrushFrameTest, ALightOverADynamicLightFloorBrightensAPatch)
{
    // White in the middle half, black round it: the light's triangles reach past its square,
    // where the texture repeats, and only the middle of each repeat shows.
    tools::TgaFile glowImage;
    glowImage.width = glowImage.height = 16;
    glowImage.descriptor = 0x28;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const char value = (x >= 4 && x < 12 && y >= 4 && y < 12) ? static_cast<char>(255) : 0;
            glowImage.pixelData += {value, value, value, static_cast<char>(255)};
        }
    write("textures/glow.tga", tools::writeTga(glowImage));
    RcShader* glow = shader({"sort 20", "cull none"}, {{"map textures/glow.tga", "blendfunc add"}});
    ASSERT_NE(glow, nullptr);
    struct Case
    {
        const char* type;
        bool brightened;
    };
    for (const Case& c : {Case{"Lit", true}, Case{"Plain", false}})
    {
        SCOPED_TRACE(c.type);
        tools::GeometryWriter geometry;
        geometry.beginZone()
            .renderBrush(1, square("plaster", 0.0f, 0.0f, 0.0f, 20.0f))
            .collisionBrush(2, floorMesh(20.0f, 4.0f));
        loadVenue(
            [&](tools::LevelWriter& w)
            {
                w.addBrush(0, "floor", 1);
                w.addCollisionHull(0, "floor", 2, {0.0f, 0.0f, 0.0f}, c.type);
            },
            geometry);
        send(level->zoneAt(0), "sceneambient", {"0.25", "0.25", "0.25"});
        GsLight light;
        light.setShader(glow);
        light.position = {-8.0f, 3.0f, 4.0f};
        light.setRadius(6.0f);
        light.updateBounds();
        GsProximitySet::instance()->addItem(&light);
        drawFrame(); // the zone shows its objects from its first visit on
        const sys::HeadlessPresenter& shown = drawFrame();
        const uint32_t floorColour = at(shown, pixelOf({12.0f, 0.0f, -10.0f}));
        EXPECT_NEAR(static_cast<int>(floorColour & 0xFF), 64, 2);
        const uint32_t under = at(shown, pixelOf({-8.0f, 0.0f, 4.0f}));
        if (c.brightened)
        {
            EXPECT_GT(under & 0xFF, (floorColour & 0xFF) + 40) << std::hex << under;
            // Well beyond the light's square the floor keeps its colour: the light draws only
            // the tiles its square reaches.
            EXPECT_EQ(at(shown, pixelOf({-8.0f, 0.0f, 17.0f})), floorColour);
            EXPECT_EQ(at(shown, pixelOf({6.0f, 0.0f, 4.0f})), floorColour);
        }
        else
        {
            EXPECT_EQ(under, floorColour) << std::hex << under;
        }
        GsProximitySet::instance()->removeItem(&light);
        level.reset();
    }
}

TEST_F(BrushFrameTest, AnImpactMarkShowsClippedToTheFloor)
{
    RcShader* mark = shader({"sort 20", "cull none"}, {{"map textures/red.tga", "depthfunc always"}});
    tools::GeometryWriter geometry;
    geometry.beginZone()
        .renderBrush(1, square("plaster", 0.0f, 0.0f, 0.0f, 20.0f))
        .collisionBrush(2, floorMesh(20.0f, 4.0f));
    loadVenue(
        [](tools::LevelWriter& w)
        {
            w.addBrush(0, "floor", 1);
            w.addCollisionHull(0, "floor", 2, {0.0f, 0.0f, 0.0f}, "Lit");
        },
        geometry);
    send(level->zoneAt(0), "sceneambient", {"0.25", "0.25", "0.25"});
    GsObjectCollisionShape* shape = brush("floor")->collisionShapes().at(0);
    GsDecalProjector projector;
    projector.centre = {17.0f, 5.0f, 0.0f};
    projector.radius = 6.0f;
    projector.box = BcBox({-6.0f, -6.0f, -6.0f}, {6.0f, 6.0f, 6.0f});
    projector.setShader(mark);
    GsTimedDecal& decal = shape->addDecal();
    shape->buildDecal(projector, decal.decal(), {0.0f, 1.0f, 0.0f}, 1.0f, 0.0f);
    decal.startTime = static_cast<float>(BcFrameClock::instance()->gameTime());
    decal.setActive(1);
    ASSERT_FALSE(decal.decal().polygons.empty());

    const sys::HeadlessPresenter& shown = drawFrame();
    // Red on the floor within the mark's square; the square's part beyond the floor's
    // edge at x = 20 is not drawn.
    EXPECT_EQ(at(shown, pixelOf({14.0f, 0.0f, 0.0f})), kRed);
    EXPECT_EQ(at(shown, pixelOf({19.0f, 0.0f, 3.0f})), kRed);
    EXPECT_EQ(at(shown, pixelOf({22.0f, 0.0f, 0.0f})), kBlack);
    EXPECT_EQ(at(shown, pixelOf({8.0f, 0.0f, 0.0f})) & 0xFF, at(shown, pixelOf({-10.0f, 0.0f, 0.0f})) & 0xFF);
    EXPECT_NE(at(shown, pixelOf({8.0f, 0.0f, 0.0f})), kRed);
}

TEST_F(BrushFrameTest, AMirrorFloorReflectsABrushWithinItsDistance)
{
    // A red square 10 above a mirror floor, off the middle so that its image (10 below the
    // floor, farther from the camera) lands elsewhere on the screen.
    struct Case
    {
        uint32_t passMode;
        float mirrorDistance;
        bool direct;
        bool reflected;
    };
    const Case cases[] = {
        {0, 100.0f, true, false},
        {1, 100.0f, true, true},
        {2, 100.0f, false, true},
        {1, 30.0f, true, false}, // the camera stands 40 from the mirror
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "mode " << c.passMode << " distance " << c.mirrorDistance);
        tools::GeometryWriter geometry;
        geometry.beginZone()
            .renderBrush(1, square("red", 16.0f, 10.0f, 0.0f, 2.0f))
            .collisionBrush(2, floorMesh(40.0f, 80.0f));
        loadVenue(
            [&](tools::LevelWriter& w)
            {
                w.addBrush(0, "lamp", 1);
                w.addCollisionHull(0, "mirror", 2, {0.0f, 0.0f, 0.0f}, "Plain");
                brushInfo(w, "lamp", 0, 0.0f, c.passMode);
                brushInfo(w, "mirror", 1, c.mirrorDistance, 1);
            },
            geometry);
        ASSERT_EQ(brush("mirror")->isMirror(), 1);
        const sys::HeadlessPresenter& shown = drawFrame();
        EXPECT_EQ(at(shown, pixelOf({16.0f, 10.0f, 0.0f})) == kRed, c.direct);
        EXPECT_EQ(at(shown, pixelOf({16.0f, -10.0f, 0.0f})) == kRed, c.reflected);
        // The image is where the mirror puts it, no larger.
        EXPECT_NE(at(shown, pixelOf({16.0f, -10.0f, 3.5f})), kRed);
        level.reset();
    }
}

} // namespace
