#include "tools/VenueWriter.h"

#include "scene/GsMeshCollisionShape.h"
#include "tools/BonedModelScriptWriter.h"
#include "tools/BrushTypesWriter.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/DispatchScriptWriter.h"
#include "tools/LevelWriter.h"
#include "tools/ParticleScriptWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace tools
{
namespace
{

// Record sizes of the object types the venue places.
constexpr uint32_t kAnimatingModelSize = 124;
constexpr uint32_t kStaticCameraSize = 80;
constexpr uint32_t kOmniLightSize = 136;
constexpr uint32_t kDispatcherSize = 48;

constexpr uint32_t kFloorBrush = 1;
constexpr uint32_t kWallBrush = 2;
constexpr uint32_t kFloorHull = 3;
// Collision tiles of the lit floor: small enough that a light draws only near itself.
constexpr float kFloorTile = 4.0f;

uint8_t colourByte(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

// A true-colour TGA, top row first; `texel` gives each texel's bytes r, g, b, a.
template <class Texel> std::string tga(uint16_t width, uint16_t height, Texel texel)
{
    TgaFile file;
    file.width = width;
    file.height = height;
    file.descriptor = 0x28;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::array<uint8_t, 4> c = texel(x, y);
            file.pixelData += static_cast<char>(c[2]);
            file.pixelData += static_cast<char>(c[1]);
            file.pixelData += static_cast<char>(c[0]);
            file.pixelData += static_cast<char>(c[3]);
        }
    return writeTga(file);
}

std::string solidTga(uint8_t r, uint8_t g, uint8_t b)
{
    return tga(4, 4, [&](int, int) { return std::array<uint8_t, 4>{r, g, b, 255}; });
}

// A quad of four corners wound so that its face looks at the viewer for whom the corners
// run clockwise, as one render brush section of `shader`.
RenderBrush quad(const std::string& shader, const std::array<std::array<float, 3>, 4>& corners,
                 std::array<float, 3> normal, uint32_t colour)
{
    RenderBrush brush;
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        RenderBrushVertex v;
        v.position = corners[static_cast<std::size_t>(i)];
        v.normal = normal;
        v.colour = colour;
        v.u = uv[i][0];
        v.v = uv[i][1];
        brush.vertices.push_back(v);
    }
    brush.triangles = {{0, 1, 2}, {0, 2, 3}};
    brush.sections.push_back({shader, 0, 3, 0, 1});
    return brush;
}

// The floor's collision: square tiles facing up, two triangles each.
std::string floorCollision(float half)
{
    std::vector<CollisionTriangle> triangles;
    const int count = static_cast<int>(std::lround(2.0f * half / kFloorTile));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
        {
            const float x0 = -half + kFloorTile * static_cast<float>(i), x1 = x0 + kFloorTile;
            const float z0 = -half + kFloorTile * static_cast<float>(j), z1 = z0 + kFloorTile;
            const BcVector3 a(x0, 0.0f, z0), b(x1, 0.0f, z0), c(x1, 0.0f, z1), d(x0, 0.0f, z1);
            triangles.push_back({{a, d, c}, ""});
            triangles.push_back({{a, c, b}, ""});
        }
    return writeCollisionMesh(*buildCollisionMesh(triangles));
}

BonedModelVertex armVertex(float x, float y, uint8_t bone)
{
    BonedModelVertex v;
    v.position[0] = x;
    v.position[1] = y;
    v.normal[2] = -1.0f;
    v.texCoord[0] = 0.5f;
    v.texCoord[1] = 0.5f;
    v.bones[0] = bone;
    v.weights[0] = 1.0f;
    return v;
}

std::string modelScriptPath() { return "Scripts/BonedModels/figure"; }
std::string dispatchPath(const VenueOptions& options)
{
    return "scripts/dispatch/" + options.name + ".dsp";
}
// The particle script of the emitter that a venue with every type holds.
constexpr const char* kSparksScript = "fx/sparks.ps";
// The light's shader: the file "lights/glow.shader" holding the shader "lights/glow".
constexpr const char* kLightShader = "Lights\\Glow";

void writeFile(const std::filesystem::path& folder, const std::string& relative,
               const std::string& bytes, std::vector<std::string>& written)
{
    const std::filesystem::path path = folder / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    written.push_back(relative);
}

// One object of each type the venue does not need for its show, placed behind the back
// wall (z beyond floorHalf) so that none of them stands in the view of the venue's camera
// points: markers, a cloth hung between two of them with an obstruction, a path, lights,
// atmosphere, a corona, a lens flare, a bolt, an emitter, a pickup container, a player
// stub, a closed portal, sounds and triggers.
void addEveryOtherType(LevelWriter& level, std::size_t zone, const VenueOptions& o)
{
    const float back = o.floorHalf + 20.0f;
    const auto at = [&](float x, float y) { return std::array<float, 3>{x, y, back}; };
    const std::array<float, 3> still{0.0f, 0.0f, 0.0f};
    const auto add = [&](const LevelRecord& record) { level.addRecord(zone, record); };

    add(level.record("WorldPos", "post1", at(-8.0f, 10.0f), still, 44));
    add(level.record("WorldPos", "post2", at(8.0f, 10.0f), still, 44));

    LevelRecord haze = level.record("Atmosphere", "haze", at(0.0f, 20.0f), still, 112);
    haze.f32(44, 100.0f).f32(48, 4096.0f).f32(52, 512.0f).f32(56, 1.0f);
    for (uint32_t k = 0; k < 6; ++k)
        haze.f32(64 + 4 * k, 0.5f);
    haze.u32(88, 0).u32(92, 4).f32(96, 0.1f).f32(100, 0.0f).f32(104, 0.4f).u32(108, 1);
    add(haze);

    LevelRecord motes = level.record("AtmosphereBlims", "motes", at(0.0f, 8.0f), still, 72);
    motes.f32(44, 20.0f).f32(48, 10.0f).f32(52, 10.0f).u32(56, 16).f32(60, 0.5f).u32(64, 1);
    motes.u32(68, level.text("lights/glow"));
    add(motes);

    LevelRecord hand = level.record("BonePos", "hand", still, still, 52, "1.2");
    hand.u32(44, level.text(VenueNames::kModel)).u32(48, level.text("Elbow"));
    add(hand);

    add(level.record("BoxMoveTest", "box", at(0.0f, 1.0f), still, 44));

    // The wall: drawn in the main view only, no mirror, on.
    LevelRecord info = level.record("BrushInfo", VenueNames::kWall, still, still, 68);
    info.u32(44, 0).f32(48, 0.0f).u32(52, 0).u32(56, 1);
    add(info);

    // A banner of four strands of six points hung between the posts.
    LevelRecord banner = level.record("Cloth", "banner", at(0.0f, 10.0f), still, 156);
    banner.u32(44, 0).f32(56, 0.0f);
    banner.u32(60, level.text("post1")).u32(64, level.text("post2"));
    banner.u32(76, 4).f32(80, 1.0f).u32(84, 6).f32(88, 1.0f);
    banner.u32(92, level.text("1 2 3 4")).f32(100, 0.1f);
    const float limits[6] = {-1000.0f, -1000.0f, -1000.0f, 1000.0f, 1000.0f, 1000.0f};
    for (uint32_t k = 0; k < 6; ++k)
        banner.f32(104 + 4 * k, limits[k]);
    banner.f32(128, 1.0f).f32(132, 0.0f).f32(136, 0.0f);
    banner.u32(144, level.text("0.5")).f32(148, -9.8f).u32(152, 2);
    add(banner);
    LevelRecord obstruction = level.record("ClothObstruction", "post", at(0.0f, 6.0f), still, 60, "1.1");
    obstruction.f32(44, 2.0f).f32(48, 2.0f).f32(52, 2.0f).u32(56, level.text("banner"));
    add(obstruction);

    LevelRecord glint = level.record("Corona", "glint", at(4.0f, 12.0f), still, 52);
    glint.u32(44, level.text("glint")).u32(48, 1);
    add(glint);

    LevelRecord sheet = level.record("DynamicPlaneLight", "sheet", at(0.0f, 4.0f), still, 124);
    sheet.f32(44, 10.0f).f32(48, 1.0f).f32(52, 1.0f).f32(56, 1.0f);
    sheet.f32(60, 0.1f).f32(64, 0.1f).f32(68, 0.1f).f32(72, 1.0f);
    for (uint32_t k = 0; k < 5; ++k)
        sheet.f32(80 + 4 * k, 1.0f);
    sheet.f32(100, 0.5f).f32(104, 0.5f).f32(108, 0.0f).f32(112, 1.0f).f32(116, 0.0f).u32(120, 1);
    add(sheet);

    LevelRecord flare = level.record("Lensflare", "flare", at(-4.0f, 12.0f), still, 100);
    flare.u32(44, level.text("lights/glow"));
    for (uint32_t k = 0; k < 3; ++k)
        flare.f32(48 + 4 * k, 1.0f);
    for (uint32_t k = 0; k < 9; ++k)
        flare.f32(60 + 4 * k, 0.5f);
    add(flare);

    LevelRecord bolt = level.record("Lightning", "bolt", at(0.0f, 10.0f), still, 148);
    bolt.u32(48, level.text("1")).u32(60, 1).u32(64, 1).f32(68, 5.0f).f32(96, 2.0f);
    bolt.u32(92, level.text("0.25")).f32(116, 3.0f).u32(124, level.text("lights/glow"));
    bolt.u32(132, level.text("1")).u32(136, level.text("post1")).u32(140, level.text("post2"));
    bolt.u32(144, 1);
    add(bolt);

    LevelRecord holder = level.record("Offset", "holder", {1.0f, 2.0f, 0.0f}, still, 48);
    holder.u32(44, level.text(VenueNames::kModel));
    add(holder);

    LevelRecord sparks = level.record("ParticleEmitter", "sparks", at(0.0f, 2.0f), still, 76);
    sparks.u32(44, level.text(kSparksScript)).u32(48, level.text("sparks"));
    sparks.u32(60, level.text("1")).u32(68, level.text("1")).u32(72, 1);
    add(sparks);

    LevelRecord route = level.record("Path", "route", still, still, 52);
    route.u32(44, level.text("post1 post2,ahead")).u32(48, 0);
    add(route);

    LevelRecord crate = level.record("PickupContainer", "crate", at(6.0f, 0.0f), still, 96);
    crate.u32(44, level.text(modelScriptPath()));
    crate.u32(48, level.text("Anims/figure_rest.anim"));
    for (uint32_t k = 1; k < 4; ++k)
        crate.u32(48 + 4 * k, level.text("none"));
    // One pickup: the figure again, held at the container's elbow bone.
    crate.u32(64, level.text(modelScriptPath())).u32(68, level.text("Elbow"));
    for (uint32_t k = 1; k < 4; ++k)
        crate.u32(64 + 8 * k, level.text("none"));
    add(crate);

    LevelRecord stub = level.record("PlayerStub", "stub", at(-6.0f, 0.0f), {0.0f, 1.0f, 0.0f}, 48);
    stub.u32(44, 1);
    add(stub);

    // Closed: the view never walks through it.
    LevelRecord door = level.record("Portal", "door", at(0.0f, 4.0f), still, 68);
    door.f32(48, 0.04f).f32(52, 0.04f).u32(56, level.text("Hall")).u32(60, 0).u32(64, 0);
    add(door);

    LevelRecord hum = level.record("SoundFX", "hum", at(0.0f, 2.0f), still, 88);
    hum.f32(44, 5.0f).f32(48, 5.0f).f32(52, 5.0f).u32(56, level.text("hum")).f32(60, 1.0f);
    hum.u32(64, 1).u32(68, 50).u32(72, 0).f32(76, 0.0f).u32(80, 0).u32(84, 0);
    add(hum);

    LevelRecord music = level.record("SoundTrack", "music", still, still, 64);
    music.u32(44, level.text("music")).f32(48, 1.0f).u32(52, 0).f32(56, 0.0f).u32(60, 0);
    add(music);

    LevelRecord gate = level.record("Trigger_AxisBox", "gate", at(0.0f, 2.0f), still, 68);
    gate.u32(44, 0).f32(48, 4.0f).f32(52, 4.0f).f32(56, 4.0f).u32(60, 1).u32(64, 0);
    add(gate);

    LevelRecord hazard = level.record("Trigger_DamageBox", "hazard", at(4.0f, 2.0f), still, 72);
    hazard.f32(44, 2.0f).f32(48, 2.0f).f32(52, 2.0f).f32(56, 10.0f).u32(60, 1).u32(64, 1);
    hazard.u32(68, level.text(VenueNames::kModel));
    add(hazard);
}

} // namespace

VenueWriter::VenueWriter(VenueOptions options) : m_options(std::move(options)) {}

std::vector<RenderBrush> VenueWriter::brushes() const
{
    const VenueOptions& o = m_options;
    const float h = o.floorHalf;
    const uint32_t prelit = 0xFF000000u | (uint32_t{colourByte(o.ambient[0])} << 16) |
                            (uint32_t{colourByte(o.ambient[1])} << 8) | colourByte(o.ambient[2]);
    return {quad("plaster", {{{-h, 0.0f, -h}, {-h, 0.0f, h}, {h, 0.0f, h}, {h, 0.0f, -h}}},
                 {0.0f, 1.0f, 0.0f}, prelit),
            quad("plaster",
                 {{{-h, 0.0f, h}, {-h, o.wallHeight, h}, {h, o.wallHeight, h}, {h, 0.0f, h}}},
                 {0.0f, 0.0f, -1.0f}, prelit)};
}

BonedModelFile VenueWriter::model() const
{
    const float length = m_options.armLength;
    const float half = m_options.armThickness * 0.5f;
    BonedModelFile file;
    file.header = 7;
    file.bones.resize(2);
    file.bones[0].name = "Shoulder";
    file.bones[1].name = "Elbow";
    file.bones[1].position[0] = length * 0.5f;
    file.bones[1].parent = 0;
    BonedModelSection section;
    section.shaderName = "Models\\Figure";
    const float xs[3] = {0.0f, length * 0.5f, length};
    for (int i = 0; i < 3; ++i)
    {
        const auto bone = static_cast<uint8_t>(i == 0 ? 0 : 1);
        section.vertices.push_back(armVertex(xs[i], -half, bone));
        section.vertices.push_back(armVertex(xs[i], half, bone));
    }
    for (uint16_t i = 0; i < 2; ++i)
    {
        const auto at = static_cast<uint16_t>(i * 2);
        section.triangles.push_back({at, static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 2)});
        section.triangles.push_back(
            {static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 3), static_cast<uint16_t>(at + 2)});
    }
    file.sections.push_back(section);
    return file;
}

namespace
{
// A held pose: the shoulder turned by `shoulderTurn` radians about z (a quarter turn of
// -pi/2 takes the arm from +x to +y), the elbow straight.
AnimFile heldPose(float shoulderTurn, float elbowOffset)
{
    AnimFile anim;
    anim.endTime = 1000;
    AnimKey shoulder, elbow;
    shoulder.rotation[2] = std::sin(shoulderTurn * 0.5f);
    shoulder.rotation[3] = std::cos(shoulderTurn * 0.5f);
    elbow.position[0] = elbowOffset;
    AnimKey shoulderEnd = shoulder, elbowEnd = elbow;
    shoulderEnd.time = elbowEnd.time = 1000;
    anim.tracks = {{shoulder, shoulderEnd}, {elbow, elbowEnd}};
    return anim;
}
} // namespace

AnimFile VenueWriter::restAnimation() const
{
    return heldPose(0.0f, m_options.armLength * 0.5f);
}

AnimFile VenueWriter::raisedAnimation() const
{
    return heldPose(-1.5707964f, m_options.armLength * 0.5f);
}

std::string VenueWriter::dispatchScript() const
{
    const std::string wait = "Wait " + std::to_string(m_options.switchSeconds);
    return writeDispatchScript({{"messagebatch",
                                 "",
                                 {},
                                 {{VenueNames::kLight, {wait, "switch 0"}},
                                  {VenueNames::kModel, {wait, "playanim 2"}}},
                                 {}}});
}

std::string VenueWriter::levelBytes() const
{
    const VenueOptions& o = m_options;
    LevelWriter level;
    LevelZone hall;
    hall.name = "Hall";
    hall.ambient = o.ambient;
    hall.ambientIntensity = 1.0f;
    hall.light = {0.0f, 0.0f, 0.0f};
    const std::size_t zone = level.addZone(hall);

    level.addBrush(zone, VenueNames::kFloor, kFloorBrush);
    level.addBrush(zone, VenueNames::kWall, kWallBrush);
    level.addCollisionHull(zone, VenueNames::kFloor, kFloorHull, {0.0f, 0.0f, 0.0f}, "LitFloor");

    for (const VenueCameraPoint& point : o.cameras)
    {
        LevelRecord camera =
            level.record("StaticCamera", point.name, point.position, point.rotation, kStaticCameraSize);
        // Active; fixed direction (not turned to a target), no line of sight needed, no
        // narrowing with distance.
        camera.u32(44, 0).u32(48, 0).f32(52, 100000.0f).f32(56, point.fieldOfView).f32(60, 0.0f);
        camera.u32(64, 1).u32(68, 1).u32(72, 1).f32(76, 0.0f);
        level.addRecord(zone, camera);
    }

    LevelRecord figure =
        level.record("AnimatingModel", VenueNames::kModel, o.modelPosition, {0.0f, 0.0f, 0.0f},
                     kAnimatingModelSize, "1.2");
    figure.u32(44, level.text(modelScriptPath()));
    for (uint32_t k = 0; k < 8; ++k)
        figure.u32(48 + 8 * k, level.text("none"));
    // Slot words: 1 loops the rest pose, 0 holds the raised one.
    figure.u32(48, level.text("Anims/figure_rest.anim")).u32(52, 1);
    figure.u32(56, level.text("Anims/figure_raised.anim")).u32(60, 0);
    // Animated, drawn, in every view.
    figure.u32(112, 1).u32(116, 1).u32(120, 1);
    level.addRecord(zone, figure);

    LevelRecord lamp =
        level.record("DynamicOmniLight", VenueNames::kLight, o.lightPosition, {0.0f, 0.0f, 0.0f},
                     kOmniLightSize);
    lamp.u32(44, 0).u32(48, level.text(kLightShader));
    for (uint32_t colour = 0; colour < 3; ++colour)
    {
        const uint32_t at = 52 + 16 * colour;
        for (uint32_t c = 0; c < 3; ++c)
            lamp.f32(at + 4 * c, o.lightColour[c]);
        lamp.f32(at + 12, colour == 0 ? 1.0f : 0.0f);
    }
    // Full radius, both radius and brightness switch, changes complete at once.
    lamp.f32(100, o.lightRadius).u32(104, 0);
    lamp.f32(108, 0.0f).f32(112, 0.0f).f32(116, 0.0f).f32(120, 0.0f);
    lamp.u32(128, level.text("1")).u32(132, 1);
    level.addRecord(zone, lamp);

    LevelRecord director =
        level.record("MessageDispatcher", VenueNames::kDispatcher, {0.0f, 0.0f, 0.0f},
                     {0.0f, 0.0f, 0.0f}, kDispatcherSize);
    director.u32(44, level.text(dispatchPath(o)));
    level.addRecord(zone, director);

    if (o.everyType)
        addEveryOtherType(level, zone, o);

    return level.bytes();
}

std::string VenueWriter::geometryBytes() const
{
    const std::vector<RenderBrush> shapes = brushes();
    GeometryWriter geometry;
    geometry.beginZone()
        .renderBrush(kFloorBrush, shapes[0])
        .renderBrush(kWallBrush, shapes[1])
        .collisionBrush(kFloorHull, floorCollision(m_options.floorHalf));
    return geometry.bytes();
}

std::vector<std::string> VenueWriter::write(const std::string& folder) const
{
    const VenueOptions& o = m_options;
    const std::filesystem::path root(folder);
    const std::string levelFolder = "level/" + o.name + "/";
    std::vector<std::string> written;
    const auto put = [&](const std::string& relative, const std::string& bytes)
    { writeFile(root, relative, bytes, written); };

    put("configure/brushrendertypes.cfg", writeBrushTypes({{"Default", {"Export"}}}));
    put("configure/brushcollisiontypes.cfg",
        writeBrushTypes({{"LitFloor", {"DynamicLight", "ImpactMark", "CollideWith_ZoneTrace"}},
                         {"Solid", {"CollideWith_ZoneTrace"}}}));

    put(levelFolder + o.name + ".level", levelBytes());
    put(levelFolder + o.name + ".geometry", geometryBytes());
    // The brushes' sections draw the white plaster times their prelit vertex colours.
    put(levelFolder + o.name + ".shader",
        writeShaderScript({{"plaster",
                            {"cull none"},
                            {{{"map " + levelFolder + "plaster.tga", "prelit"}}}}}));
    put(levelFolder + "plaster.tga", solidTga(255, 255, 255));

    // The lamp's texture, added onto the floor: white in the middle six of sixteen texels,
    // black round it. The light's triangles reach past its square, where the texture
    // repeats; the black edge keeps the filtered repeats black too.
    put("lights/glow.tga", tga(16, 16,
                               [](int x, int y)
                               {
                                   const uint8_t v = (x >= 5 && x < 11 && y >= 5 && y < 11) ? 255 : 0;
                                   return std::array<uint8_t, 4>{v, v, v, 255};
                               }));
    put("lights/glow.shader",
        writeShaderScript({{"lights/glow",
                            {"sort 20", "cull none", "zbias"},
                            {{{"map lights/glow.tga", "blendfunc add"}}}}}));

    put("Models/figure.model", writeBonedModel(model()));
    put("Models/figure.shader",
        writeShaderScript({{"figure", {"cull none"}, {{{"map models/figure.tga"}}}}}));
    put("Models/figure.tga", solidTga(o.skin[0], o.skin[1], o.skin[2]));
    BonedModelScript script;
    script.models = {"Models/figure.model"};
    script.shader = "Models/figure.shader";
    put(modelScriptPath() + ".bonedmodel", writeBonedModelScript(script));
    put("Anims/figure_rest.anim", writeAnim(restAnimation()));
    put("Anims/figure_raised.anim", writeAnim(raisedAnimation()));

    put(dispatchPath(o), dispatchScript());
    if (o.everyType)
        put(kSparksScript,
            writeParticleScript({{"particle", "dot", {"lifetime const 100"}},
                                 {"emitter", "sparks", {"emitrate const 10", "particle 1 dot"}}}));
    return written;
}

} // namespace tools
