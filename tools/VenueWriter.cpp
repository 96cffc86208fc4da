/*
 * Generates a complete small test venue: level records, geometry, shaders, textures, an optional
 * animated figure and the dispatch script. files() gathers each file's relative path and bytes in
 * memory by calling the other builders, and write() puts that list on disk. The builders work from
 * the same m_options and must agree on names, paths, brush numbers and zone order, because
 * levelBytes() refers to things that geometryBytes() and files() supply. A level record that is
 * refused raises an exception instead of giving a damaged level.
 */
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

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace tools
{
namespace
{

// These numbers tie a name in the level to a shape in the geometry: levelBytes() and
// geometryBytes() must use the same ones. The hall's extra brushes follow from 4, so a new fixed
// brush has to move kFirstExtraBrush up.
constexpr uint32_t kFloorBrush = 1;
constexpr uint32_t kWallBrush = 2;
constexpr uint32_t kFloorHull = 3;
constexpr uint32_t kFirstExtraBrush = 4;

uint8_t colourByte(float value)
{
    // Clamping comes before the conversion because a value outside 0 to 255 would not fit the
    // byte. Rounding is to nearest: 0.5 gives 127.5 and so 128.
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

// A true-colour TGA, top row first; `texel` gives each texel's bytes r, g, b, a.
template <class Texel> std::string tga(uint16_t width, uint16_t height, Texel texel)
{
    TgaFile file;
    file.width = width;
    file.height = height;
    // 0x28 is bit 5, top row first, plus 8 alpha bits in the low four. The y loop below starts at
    // the top row to match.
    file.descriptor = 0x28;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::array<uint8_t, 4> c = texel(x, y);
            // The texel comes as r, g, b, a but the file stores B, G, R, A, hence the order 2, 1,
            // 0, 3.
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

// One render brush of a single section of `shader`: the quad of the four corners in order,
// as two triangles, every vertex carrying `colour`.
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
    // The triangles share the diagonal from corner 0 to corner 2, so the corners must go round the
    // quad in order; swapping two neighbours would fold it.
    brush.triangles = {{0, 1, 2}, {0, 2, 3}};
    brush.sections.push_back({shader, 0, 3, 0, 1});
    return brush;
}

// The floor's collision: square tiles facing up, two triangles each. Small tiles keep a
// light's drawing near itself.
std::string floorCollision(float half, float tile)
{
    std::vector<CollisionTriangle> triangles;
    // The tile size is a wish: the count is rounded to a whole number and the side recomputed so
    // the tiles cover the floor exactly. With half 100 and tile 30, 200 / 30 rounds to 7 tiles of
    // about 28.57. At least one tile is made even when the tile is far larger than the floor.
    const int count = std::max(1, static_cast<int>(std::lround(2.0f * half / tile)));
    const float side = 2.0f * half / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
        {
            const float x0 = -half + side * static_cast<float>(i), x1 = x0 + side;
            const float z0 = -half + side * static_cast<float>(j), z1 = z0 + side;
            const BcVector3 a(x0, 0.0f, z0), b(x1, 0.0f, z0), c(x1, 0.0f, z1), d(x0, 0.0f, z1);
            // The order matters: the cross product of (d - a) and (c - a) points to +y, and so
            // does that of (c - a) and (b - a). Reversing either triangle would turn it to face
            // down.
            triangles.push_back({{a, d, c}, ""});
            triangles.push_back({{a, c, b}, ""});
        }
    return writeCollisionMesh(*buildCollisionMesh(triangles));
}

BonedModelVertex armVertex(float x, float y, uint8_t bone)
{
    // The vertex follows one bone with full weight. Every vertex has the same texture coordinate,
    // the middle of the texture, which is enough for a skin of one colour.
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

// The path has no extension: level records use it as it is, while files() adds ".bonedmodel" for
// the file itself.
std::string modelScriptPath() { return "Scripts/BonedModels/figure"; }
std::string dispatchPath(const VenueOptions& options)
{
    // Used both for the dispatcher's record and for the file that files() adds, which keeps the
    // two in step.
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
    // The relative paths contain folders that may not exist yet; folders already there are no
    // error.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffered bytes, so a failure that shows up only then,
    // such as a full disk, is caught too. A failed open also ends up here, as the stream stays in
    // its failed state.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    // Recorded after the check, so the list names files that were written in full.
    written.push_back(relative);
}

// Adds the record to the zone; a record the writer refuses (a field its type lacks or of
// another kind) is a fault of this generator, reported at once.
void addChecked(LevelWriter& level, std::size_t zone, const LevelRecord& record)
{
    if (!level.addRecord(zone, record))
        throw std::logic_error("venue record refused: " + record.error());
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
    // The lambdas shorten what follows: at() places an object behind the wall, add() throws on a
    // refused record, and xyz() and rgb() write three fields from one prefix, so "box" becomes
    // boxX, boxY and boxZ.
    const auto add = [&](const LevelRecord& record) { addChecked(level, zone, record); };
    const auto xyz = [](LevelRecord& record, const std::string& prefix, std::array<float, 3> v)
    { record.f32(prefix + "X", v[0]).f32(prefix + "Y", v[1]).f32(prefix + "Z", v[2]); };
    const auto rgb = [](LevelRecord& record, const std::string& prefix, float r, float g, float b)
    { record.f32(prefix + "R", r).f32(prefix + "G", g).f32(prefix + "B", b); };

    // The banner, the bolt and the path below refer to these two posts by name, so a rename has to
    // reach all of them.
    add(level.object("WorldPos", "post1", at(-8.0f, 10.0f)));
    add(level.object("WorldPos", "post2", at(8.0f, 10.0f)));

    LevelRecord haze = level.object("Atmosphere", "haze", at(0.0f, 20.0f));
    haze.f32("firstDistance", 100.0f).f32("secondDistance", 4096.0f);
    haze.f32("fourthFactor", 512.0f).f32("thirdFactor", 1.0f);
    rgb(haze, "firstColour", 0.5f, 0.5f, 0.5f);
    rgb(haze, "secondColour", 0.5f, 0.5f, 0.5f);
    haze.u32("flag", 0).u32("count", 4).f32("scrollSpeed", 0.1f).f32("lastFactor", 0.4f);
    haze.u32("on", 1);
    add(haze);

    LevelRecord motes = level.object("AtmosphereBlims", "motes", at(0.0f, 8.0f));
    xyz(motes, "box", {20.0f, 10.0f, 10.0f});
    motes.u32("count", 16).f32("blimSize", 0.5f).u32("spawnInterval", 1);
    motes.text("bitmap", "lights/glow");
    add(motes);

    // Refers to the figure that levelBytes() adds when `figure` is set, and to the bone that
    // model() names "Elbow".
    add(level.object("BonePos", "hand").text("model", VenueNames::kModel).text("bone", "Elbow"));

    add(level.object("BoxMoveTest", "box", at(0.0f, 1.0f)));

    // The wall: drawn in the main view only, no mirror, on.
    add(level.object("BrushInfo", VenueNames::kWall)
            .u32("mirror", 0)
            .f32("mirrorDistance", 0.0f)
            .u32("reflectionPassMode", 0)
            .u32("onAtStart", 1));

    // A banner of four strands of six points hung between the posts.
    LevelRecord banner = level.object("Cloth", "banner", at(0.0f, 10.0f));
    banner.u32("ropeMode", 0).f32("lightBias", 0.0f);
    banner.text("firstEndA", "post1").text("firstEndB", "post2").text("firstEndPins", "1 2 3 4");
    banner.u32("strands", 4).f32("strandSpacing", 1.0f).u32("pointsPerStrand", 6);
    banner.f32("segmentLength", 1.0f).f32("ropeWidth", 0.1f);
    xyz(banner, "limitsMin", {-1000.0f, -1000.0f, -1000.0f});
    xyz(banner, "limitsMax", {1000.0f, 1000.0f, 1000.0f});
    xyz(banner, "windDirection", {1.0f, 0.0f, 0.0f});
    banner.text("windStrength", "0.5").f32("gravity", -9.8f).u32("iterations", 2);
    add(banner);
    LevelRecord obstruction = level.object("ClothObstruction", "post", at(0.0f, 6.0f));
    xyz(obstruction, "size", {2.0f, 2.0f, 2.0f});
    // The text must equal the banner's object name above.
    add(obstruction.text("cloth", "banner"));

    add(level.object("Corona", "glint", at(4.0f, 12.0f)).text("definition", "glint").u32("on", 1));

    LevelRecord sheet = level.object("DynamicPlaneLight", "sheet", at(0.0f, 4.0f));
    sheet.f32("fullRadius", 10.0f).f32("diffuseScale", 1.0f);
    rgb(sheet, "diffuseColour", 1.0f, 1.0f, 1.0f);
    rgb(sheet, "ambientColour", 0.1f, 0.1f, 0.1f);
    // These field names count from 0, planeValue0 to planeValue4, whereas the flare's parameters
    // below count from 1 to 8.
    for (int k = 0; k < 5; ++k)
        sheet.f32("planeValue" + std::to_string(k), 1.0f);
    sheet.f32("growTime", 0.5f).f32("shrinkTime", 0.5f);
    xyz(sheet, "planeVector", {0.0f, 1.0f, 0.0f});
    add(sheet.u32("on", 1));

    LevelRecord flare = level.object("Lensflare", "flare", at(-4.0f, 12.0f));
    flare.text("bitmap", "lights/glow").f32("size", 0.5f);
    rgb(flare, "colour", 1.0f, 1.0f, 1.0f);
    for (int k = 1; k <= 8; ++k)
        flare.f32("parameter" + std::to_string(k), 0.5f);
    add(flare);

    add(level.object("Lightning", "bolt", at(0.0f, 10.0f))
            .text("visibility", "1")
            .u32("kind", 1)
            .u32("boltCount", 1)
            .f32("piecesPer100", 5.0f)
            .text("width", "0.25")
            .f32("pointsPer100", 2.0f)
            .f32("morphBase", 3.0f)
            .text("bitmap", "lights/glow")
            .text("brightness", "1")
            .text("startObject", "post1")
            .text("endObject", "post2")
            .u32("on", 1));

    // Passes its own vector instead of one from at(), so this position does not move with
    // floorHalf.
    add(level.object("Offset", "holder", {1.0f, 2.0f, 0.0f}).text("target", VenueNames::kModel));

    add(level.object("ParticleEmitter", "sparks", at(0.0f, 2.0f))
            .text("particleScript", kSparksScript)
            .text("emitter", "sparks")
            .text("alpha", "1")
            .text("emitRate", "1")
            .u32("on", 1));

    add(level.object("Path", "route").text("points", "post1 post2,ahead").u32("interpolation", 0));

    // One pickup: the figure again, held at the container's elbow bone.
    LevelRecord crate = level.object("PickupContainer", "crate", at(6.0f, 0.0f));
    crate.text("model", modelScriptPath()).text("animation0", "Anims/figure_rest.anim");
    // Slot 0 is filled above; the remaining slots are given the word "none" rather than left out.
    // The pickup slots below follow the same pattern.
    for (int k = 1; k < 4; ++k)
        crate.text("animation" + std::to_string(k), "none");
    crate.text("pickupModel0", modelScriptPath()).text("pickupName0", "Elbow");
    for (int k = 1; k < 4; ++k)
        crate.text("pickupModel" + std::to_string(k), "none");
    add(crate);

    add(level.object("PlayerStub", "stub", at(-6.0f, 0.0f), {0.0f, 1.0f, 0.0f}).u32("value", 1));

    // Closed: the view never walks through it.
    add(level.object("Portal", "door", at(0.0f, 4.0f))
            .f32("halfHeight", 0.04f)
            .f32("halfWidth", 0.04f)
            .text("targetZone", "Hall")
            .u32("open", 0)
            .u32("kind", 0));

    LevelRecord hum = level.object("SoundFX", "hum", at(0.0f, 2.0f));
    xyz(hum, "box", {5.0f, 5.0f, 5.0f});
    hum.text("effect", "hum").f32("initialVolume", 1.0f).u32("minimumDistance", 1);
    hum.u32("maximumDistance", 50).u32("loopCount", 0).f32("rampTime", 0.0f).u32("on", 0);
    add(hum);

    add(level.object("SoundTrack", "music")
            .text("stream", "music")
            .f32("initialVolume", 1.0f)
            .u32("loopCount", 0)
            .f32("rampTime", 0.0f)
            .u32("on", 0));

    LevelRecord gate = level.object("Trigger_AxisBox", "gate", at(0.0f, 2.0f));
    xyz(gate, "size", {4.0f, 4.0f, 4.0f});
    add(gate.u32("kind", 0).u32("on", 1).u32("once", 0));

    LevelRecord hazard = level.object("Trigger_DamageBox", "hazard", at(4.0f, 2.0f));
    xyz(hazard, "size", {2.0f, 2.0f, 2.0f});
    hazard.f32("health", 10.0f).u32("secondValue", 1).u32("on", 1);
    add(hazard.text("target", VenueNames::kModel));
}

} // namespace

// The options are kept for the object's life, and the const methods below build their results from
// them afresh at each call.
VenueWriter::VenueWriter(VenueOptions options) : m_options(std::move(options)) {}

std::vector<RenderBrush> VenueWriter::brushes() const
{
    const VenueOptions& o = m_options;
    const float h = o.floorHalf;
    // Packs the ambient colour as A, R, G, B from the top byte down, with alpha full: an ambient
    // of 0.5 in each channel gives 0xFF808080. The walls and floor thus carry the hall's ambient
    // light in their vertices.
    const uint32_t prelit = 0xFF000000u | (uint32_t{colourByte(o.ambient[0])} << 16) |
                            (uint32_t{colourByte(o.ambient[1])} << 8) | colourByte(o.ambient[2]);
    // geometryBytes() takes the result by position, floor first and wall second. The wall stands
    // on the floor's +z edge and faces back over it. In both quads the corners run so that the
    // triangles' cross product agrees with the normal given.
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
    // The arm is a flat strip along +x from the shoulder at the origin, made of three vertex pairs
    // at the start, the middle and the tip. The elbow bone sits at the middle, so the strip has a
    // joint there.
    BonedModelFile file;
    file.header = 7;
    file.bones.resize(2);
    file.bones[0].name = "Shoulder";
    file.bones[1].name = "Elbow";
    // The animations repeat this offset in their elbow keys; if the two differed, playing a pose
    // would shift the outer half of the arm.
    file.bones[1].position[0] = length * 0.5f;
    file.bones[1].parent = 0;
    BonedModelSection section;
    section.shaderName = "Models\\Figure";
    const float xs[3] = {0.0f, length * 0.5f, length};
    for (int i = 0; i < 3; ++i)
    {
        // The first pair follows the shoulder, the middle and tip pairs follow the elbow.
        const auto bone = static_cast<uint8_t>(i == 0 ? 0 : 1);
        section.vertices.push_back(armVertex(xs[i], -half, bone));
        section.vertices.push_back(armVertex(xs[i], half, bone));
    }
    for (uint16_t i = 0; i < 2; ++i)
    {
        // Pair i holds vertices 2i and 2i + 1, and two triangles join it to the next pair. For i =
        // 1 they are 2, 3, 4 and 3, 5, 4, which use the last vertex, 5.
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
    // A turn about z as a quaternion uses half the angle: z is its sine and w its cosine. For
    // -pi/2 that is about -0.7071 and 0.7071; no turn gives 0 and 1.
    shoulder.rotation[2] = std::sin(shoulderTurn * 0.5f);
    shoulder.rotation[3] = std::cos(shoulderTurn * 0.5f);
    elbow.position[0] = elbowOffset;
    // The end keys copy the start keys and differ in time alone, so anything interpolated between
    // them stays the same and the pose is held for the whole 1000.
    AnimKey shoulderEnd = shoulder, elbowEnd = elbow;
    shoulderEnd.time = elbowEnd.time = 1000;
    // The tracks stand in the order of the bones in model(), shoulder then elbow; a change to one
    // order needs the same change in the other.
    anim.tracks = {{shoulder, shoulderEnd}, {elbow, elbowEnd}};
    return anim;
}
} // namespace

AnimFile VenueWriter::restAnimation() const
{
    // No turn leaves the arm along +x, and the elbow offset is the half length that model() uses.
    return heldPose(0.0f, m_options.armLength * 0.5f);
}

AnimFile VenueWriter::raisedAnimation() const
{
    // The same pose as at rest except for the shoulder, which is turned by minus a quarter turn so
    // that the arm points up.
    return heldPose(-1.5707964f, m_options.armLength * 0.5f);
}

std::string VenueWriter::dispatchScript() const
{
    // A script given in the options replaces the default entirely, and switchSeconds then has no
    // effect.
    if (!m_options.dispatch.empty())
        return m_options.dispatch;
    const std::string wait = "Wait " + std::to_string(m_options.switchSeconds);
    // One batch addresses the lamp and the figure. Both lists start with the same wait, so "switch
    // 0" and "playanim 2" fall due together.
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
    hall.sound = o.hallSound;
    // The hall is added first and the extra zones after it in their given order; geometryBytes()
    // begins its zones in that same order.
    const std::size_t zone = level.addZone(hall);
    // Keeps the index that addZone returned for each extra zone, since their brushes and records
    // are added only after the hall is complete.
    std::vector<std::size_t> extraZones;
    for (const VenueZone& extra : o.extraZones)
    {
        LevelZone next;
        next.name = extra.name;
        next.ambient = extra.ambient;
        next.ambientIntensity = 1.0f;
        next.light = {0.0f, 0.0f, 0.0f};
        next.sound = extra.sound;
        extraZones.push_back(level.addZone(next));
    }

    level.addBrush(zone, VenueNames::kFloor, kFloorBrush);
    level.addBrush(zone, VenueNames::kWall, kWallBrush);
    level.addCollisionHull(zone, VenueNames::kFloor, kFloorHull, {0.0f, 0.0f, 0.0f},
                           o.floorCollisionType);
    // The number comes from the position in extraBrushes, as in geometryBytes(): the first extra
    // brush is 4, the second 5.
    for (std::size_t i = 0; i < o.extraBrushes.size(); ++i)
        level.addBrush(zone, o.extraBrushes[i].name, kFirstExtraBrush + static_cast<uint32_t>(i));

    for (const VenueCameraPoint& point : o.cameras)
    {
        // Active; a fixed direction (not turned to a target), no line of sight needed, no
        // narrowing with distance.
        addChecked(level, zone,
                   level.object("StaticCamera", point.name, point.position, point.rotation)
                       .u32("inactive", point.startsActive ? 0 : 1)
                       .u32("priority", 0)
                       .f32("range", 100000.0f)
                       .f32("fieldOfView", point.fieldOfView)
                       .f32("roll", 0.0f)
                       .u32("noTurnToTarget", 1)
                       .u32("noLineOfSight", 1)
                       .u32("noKeepTargetSize", 1));
    }

    if (o.figure)
    {
        LevelRecord figure = level.object("AnimatingModel", VenueNames::kModel, o.modelPosition);
        figure.text("model", modelScriptPath());
        // Slots 0 and 1 take the two poses below, so the six slots from 2 to 7 are marked as
        // empty.
        for (int k = 2; k < 8; ++k)
            figure.text("animation" + std::to_string(k), "none");
        // Mode 1 loops the rest pose, 0 holds the raised one.
        figure.text("animation0", "Anims/figure_rest.anim").u32("animationMode0", 1);
        figure.text("animation1", "Anims/figure_raised.anim").u32("animationMode1", 0);
        // Animated, drawn, in every view.
        addChecked(level, zone, figure.u32("animate", 1).u32("render", 1).u32("viewFilter", 1));
    }

    LevelRecord lamp = level.object("DynamicOmniLight", VenueNames::kLight, o.lightPosition);
    lamp.u32("kind", 0).text("shader", kLightShader);
    for (const char* colour : {"lightColour", "diffuseColour", "ambientColour"})
    {
        // The three colours differ in prefix only, and all take the lamp's colour; the scales
        // below decide how much each one counts.
        const std::string prefix(colour);
        lamp.f32(prefix + "R", o.lightColour[0]).f32(prefix + "G", o.lightColour[1]);
        lamp.f32(prefix + "B", o.lightColour[2]);
    }
    // Only the projected colour: the lamp leaves the figure's lighting alone.
    lamp.f32("lightScale", 1.0f).f32("diffuseScale", 0.0f).f32("ambientScale", 0.0f);
    // Full radius, both radius and brightness switch, changes complete at once.
    lamp.f32("fullRadius", o.lightRadius).u32("mode", 0);
    lamp.f32("growTime", 0.0f).f32("shrinkTime", 0.0f).f32("fadeInTime", 0.0f);
    lamp.f32("fadeOutTime", 0.0f).text("brightness", "1").u32("on", 1);
    addChecked(level, zone, lamp);

    addChecked(level, zone,
               level.object("MessageDispatcher", VenueNames::kDispatcher).text("script", dispatchPath(o)));

    if (o.everyType)
        addEveryOtherType(level, zone, o);
    // The caller's hook runs once the hall holds its own objects, so it can add records that refer
    // to them by name.
    if (o.extraRecords)
        o.extraRecords(level, zone);
    for (std::size_t z = 0; z < o.extraZones.size(); ++z)
    {
        const VenueZone& extra = o.extraZones[z];
        // Numbers start again at 1 in each extra zone, and geometryBytes() repeats this numbering.
        // The hall's fixed numbers do not apply here, because brushes are numbered within their
        // zone.
        for (std::size_t i = 0; i < extra.brushes.size(); ++i)
            level.addBrush(extraZones[z], extra.brushes[i].name, static_cast<uint32_t>(i + 1));
        if (extra.records)
            extra.records(level, extraZones[z]);
    }
    // The hooks receive the writer itself and may skip addChecked, so refusals they passed over
    // are looked for here, before any bytes are returned. The message carries the first one.
    if (!level.errors().empty())
        throw std::logic_error("venue record refused: " + level.errors().front());

    return level.bytes();
}

std::string VenueWriter::geometryBytes() const
{
    const std::vector<RenderBrush> shapes = brushes();
    GeometryWriter geometry;
    // The hall's zone comes first, as in levelBytes(). The floor appears twice, as a drawn quad
    // and as a tiled collision hull, under different numbers; the wall is drawn but gets no hull.
    geometry.beginZone()
        .renderBrush(kFloorBrush, shapes[0])
        .renderBrush(kWallBrush, shapes[1])
        .collisionBrush(kFloorHull, floorCollision(m_options.floorHalf, m_options.floorTile));
    for (std::size_t i = 0; i < m_options.extraBrushes.size(); ++i)
        geometry.renderBrush(kFirstExtraBrush + static_cast<uint32_t>(i), m_options.extraBrushes[i].shape);
    for (const VenueZone& extra : m_options.extraZones)
    {
        // One zone is begun per extra zone even when it has no brushes; skipping it would shift
        // the zones after it against the level's.
        geometry.beginZone();
        for (std::size_t i = 0; i < extra.brushes.size(); ++i)
            geometry.renderBrush(static_cast<uint32_t>(i + 1), extra.brushes[i].shape);
    }
    return geometry.bytes();
}

std::vector<std::pair<std::string, std::string>> VenueWriter::files() const
{
    const VenueOptions& o = m_options;
    const std::string levelFolder = "level/" + o.name + "/";
    std::vector<std::pair<std::string, std::string>> files;
    const auto put = [&](const std::string& relative, std::string bytes)
    { files.emplace_back(relative, std::move(bytes)); };

    if (o.brushTypeFiles)
    {
        put("configure/brushrendertypes.cfg", writeBrushTypes({{"Default", {"Export"}}}));
        put("configure/brushcollisiontypes.cfg",
            writeBrushTypes({{"LitFloor", {"DynamicLight", "ImpactMark", "CollideWith_ZoneTrace"}},
                             {"Solid", {"CollideWith_ZoneTrace"}}}));
    }

    // Both builders run here, so a refused record throws out of files() before a list is returned.
    put(levelFolder + o.name + ".level", levelBytes());
    put(levelFolder + o.name + ".geometry", geometryBytes());
    // The brushes' sections draw the white plaster times their prelit vertex colours.
    std::vector<std::string> plasterWords = {"cull none"};
    std::vector<std::string> skinWords = {"cull none"};
    // A negative order leaves the "sort" line out of both shaders, plaster and skin; zero is a
    // valid order and is written.
    if (o.opaqueSortOrder >= 0)
    {
        plasterWords.push_back("sort " + std::to_string(o.opaqueSortOrder));
        skinWords.push_back("sort " + std::to_string(o.opaqueSortOrder));
    }
    // The name must stay "plaster", which brushes() gives to the floor and the wall.
    std::vector<ShaderText> shaders = {
        {"plaster", plasterWords, {{{"map " + levelFolder + "plaster.tga", "prelit"}}}}};
    // The caller's shaders share the level's own script file and follow the plaster.
    shaders.insert(shaders.end(), o.extraShaders.begin(), o.extraShaders.end());
    put(levelFolder + o.name + ".shader", writeShaderScript(shaders));
    put(levelFolder + "plaster.tga", solidTga(255, 255, 255));

    // The lamp's texture, added onto the floor: white in the middle six of sixteen texels,
    // black round it. The light's triangles reach past its square, where the texture
    // repeats; the black edge keeps the filtered repeats black too.
    put("lights/glow.tga", tga(16, 16,
                               [](int x, int y)
                               {
                                   // The white square covers 5 to 10 both ways, which leaves a
                                   // border of five black texels on every side.
                                   const uint8_t v = (x >= 5 && x < 11 && y >= 5 && y < 11) ? 255 : 0;
                                   return std::array<uint8_t, 4>{v, v, v, 255};
                               }));
    put("lights/glow.shader",
        writeShaderScript({{"lights/glow",
                            {"sort " + std::to_string(o.lightSortOrder), "cull none", "zbias"},
                            {{{"map lights/glow.tga", "blendfunc add"}}}}}));

    // The figure's files depend on the same option as its record in levelBytes(), and their paths
    // repeat those written there.
    if (o.figure)
    {
        put("Models/figure.model", writeBonedModel(model()));
        put("Models/figure.shader",
            writeShaderScript({{"figure", skinWords, {{{"map models/figure.tga"}}}}}));
        put("Models/figure.tga", solidTga(o.skin[0], o.skin[1], o.skin[2]));
        BonedModelScript script;
        script.models = {"Models/figure.model"};
        script.shader = "Models/figure.shader";
        // The script ties the model to its shader file. Its name is the path used by the level's
        // records plus the extension.
        put(modelScriptPath() + ".bonedmodel", writeBonedModelScript(script));
        put("Anims/figure_rest.anim", writeAnim(restAnimation()));
        put("Anims/figure_raised.anim", writeAnim(raisedAnimation()));
    }

    put(dispatchPath(o), dispatchScript());
    if (o.everyType)
        put(kSparksScript,
            writeParticleScript({{"particle", "dot", {"lifetime const 100"}},
                                 {"emitter", "sparks", {"emitrate const 10", "particle 1 dot"}}}));
    // The caller's files come last. If one repeats a path from above, both entries stay in the
    // list, and write() truncates and rewrites the file, so the caller's bytes are the ones that
    // remain.
    for (const auto& [relative, bytes] : o.extraFiles)
        put(relative, bytes);
    return files;
}

std::vector<std::string> VenueWriter::write(const std::string& folder) const
{
    const std::filesystem::path root(folder);
    std::vector<std::string> written;
    // files() finishes before the first write, so a refused record throws with the folder still
    // untouched. A failed write ends the loop by exception and leaves the files before it in
    // place.
    for (const auto& [relative, bytes] : files())
        writeFile(root, relative, bytes, written);
    return written;
}

} // namespace tools
