#include "tools/content/ContentVenueDressing.h"

#include "tools/AnimWriter.h"
#include "tools/BonedModelScriptWriter.h"
#include "tools/BonedModelWriter.h"
#include "tools/LevelWriter.h"
#include "tools/ParticleScriptWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/content/ContentImage.h"
#include "tools/content/ContentRoster.h"
#include "tools/content/ContentVenueShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace content
{

namespace
{

using Point = ContentVenueShapes::Point;

// The stage's layout, as ContentVenues builds it.
constexpr float kWallX = 300.0f;
constexpr float kBackWallZ = -3.0f;
// The lighting rig: a bar across the stage over the lamps.
constexpr float kRigY = 290.0f;
constexpr float kLampY = 260.0f;
constexpr float kLampZ = 158.0f;
constexpr Point kLamps[] = {{0.0f, kLampY, 60.0f}, {180.0f, kLampY, kLampZ}, {-180.0f, kLampY, kLampZ}};
constexpr const char* kLampNames[] = {"board", "left", "right"};
// The big screen above the board.
constexpr float kScreenHalf = 100.0f;
constexpr float kScreenLow = 232.0f;
constexpr float kScreenHigh = 318.0f;
// The tunnel behind the door.
constexpr float kTunnelEnd = 520.0f;
constexpr float kTunnelNearZ = 290.0f;
constexpr float kTunnelFarZ = 390.0f;
constexpr float kTunnelHeight = 240.0f;
constexpr float kDoorMiddleZ =
    (ContentVenueDressing::kDoorNearZ + ContentVenueDressing::kDoorFarZ) * 0.5f;
// Where a walking player's spine passes on the way out of the door (the walk-on runs from
// (280, 100, 340) to (110, 100, 290)), and how near it comes.
constexpr Point kEntranceGate = {225.0f, 100.0f, 324.0f};
// The door's fountains, either side of the walkway from the gate towards the stage.
constexpr Point kPyroLeft = {179.0f, 2.0f, 269.0f};
constexpr Point kPyroRight = {156.0f, 2.0f, 345.0f};
constexpr float kGateDistance = 30.0f;
// The global flag a player's walk-out raises as the player passes the gate; the fountains'
// dispatcher lowers it as it fires them.
std::string walkedOutFlag(const std::string& key)
{
    return "walked_out_" + key;
}

// Sort orders: the stage's opaque shaders first, the glows added after them, the blended
// motes and sparks with the haze.
constexpr int kOpaqueSort = 0;
constexpr int kGlowSort = 11;
constexpr int kBlendSort = 12;

constexpr const char* kStreamFile = "Resources/Sounds/music/FrontEnd.wav";

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

uint32_t rgbOf(const std::array<float, 3>& c, float scale = 1.0f)
{
    const auto byte = [&](float v)
    { return static_cast<uint32_t>(std::lround(std::clamp(v * scale, 0.0f, 1.0f) * 255.0f)); };
    return 0xFF000000u | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
}

// ---- Pictures

// A soft round glow: `colour` at the middle fading out to the edge, in alpha and colour (for
// additive and blended shaders alike).
ContentImage glow(int size, uint32_t colour, float sharpness)
{
    ContentImage image(size, size, 0x00000000u);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float fade = std::pow(std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)), sharpness);
            const uint32_t shaded = mixColour(0xFF000000u, colour | 0xFF000000u, fade) & 0x00FFFFFFu;
            image.set(x, y, (static_cast<uint32_t>(std::lround(fade * 255.0f)) << 24) | shaded);
        }
    return image;
}

// The lens flare's four quarters: a glow (lower left, also the glint), a ring (upper left)
// and a streak (upper right).
ContentImage flarePicture()
{
    constexpr int kSize = 64, kHalf = 32;
    ContentImage image(kSize, kSize, 0xFF000000u);
    for (int y = 0; y < kHalf; ++y)
        for (int x = 0; x < kHalf; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f) / kHalf * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kHalf * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const auto grey = [](float v)
            {
                const auto b = static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                return 0xFF000000u | (b << 16) | (b << 8) | b;
            };
            image.set(x, kHalf + y, grey(std::pow(std::max(0.0f, 1.0f - r), 2.0f)));
            image.set(x, y, grey(std::max(0.0f, 1.0f - std::fabs(r - 0.8f) * 8.0f) * 0.6f));
            image.set(kHalf + x, y, grey(std::max(0.0f, 1.0f - std::fabs(dy) * 4.0f) *
                                         std::max(0.0f, 1.0f - std::fabs(dx))));
        }
    return image;
}

// A banner: the venue's colour with a light border and a dartboard's rings in the middle.
ContentImage bannerPicture(uint32_t accent)
{
    constexpr int kWidth = 64, kHeight = 64;
    ContentImage image(kWidth, kHeight, accent | 0xFF000000u);
    image.fillRect(0, 0, kWidth, 3, 0xFFF0F0F0u);
    image.fillRect(0, kHeight - 3, kWidth, 3, 0xFFF0F0F0u);
    image.fillRect(0, 0, 2, kHeight, 0xFFF0F0F0u);
    image.fillRect(kWidth - 2, 0, 2, kHeight, 0xFFF0F0F0u);
    const uint32_t rings[] = {0xFFF0F0F0u, 0xFF101010u, 0xFFC02020u, 0xFF101010u, 0xFF20A040u};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 26.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r < 18.0f)
                image.set(x, y, rings[std::min(4, static_cast<int>(r / 3.6f))]);
        }
    for (int x = 10; x < kWidth - 10; ++x)
        for (int row : {48, 49, 53, 54})
            image.set(x, row, 0xFFF0F0F0u);
    return image;
}

// The big screen: a deep gradient of the venue's colour with a bright band across.
ContentImage screenPicture(uint32_t accent)
{
    constexpr int kWidth = 64, kHeight = 64;
    ContentImage image(kWidth, kHeight);
    image.fillGradient(mixColour(accent, 0xFF000000u, 0.6f), mixColour(accent, 0xFF000000u, 0.15f));
    for (int x = 4; x < kWidth - 4; ++x)
        for (int y : {30, 31, 32, 33})
            image.set(x, y, mixColour(accent, 0xFFFFFFFFu, 0.6f));
    return image;
}

ContentImage solid(uint32_t argb)
{
    return ContentImage(4, 4, argb);
}

// ---- Shaders

// A bitmap's shader file: the shader of the bitmap's own (lower-cased) name mapping it.
std::string bitmapShader(const std::string& bitmap, const std::string& blend, int sort)
{
    std::vector<std::string> layer = {"map " + bitmap + ".tga"};
    if (!blend.empty())
        layer.push_back("blendfunc " + blend);
    if (blend.empty())
        layer.push_back("rgbgen identity");
    else
        layer.push_back("depthwrite false");
    return tools::writeShaderScript(
        {{lowered(bitmap), {"sort " + std::to_string(sort), "cull none"}, {{layer}}}});
}

// ---- Models

void addModelBox(tools::BonedModelSection& section, const Point& low, const Point& high,
                 uint8_t bone)
{
    const float x0 = low[0], y0 = low[1], z0 = low[2], x1 = high[0], y1 = high[1], z1 = high[2];
    const std::array<std::array<Point, 4>, 6> faces = {{
        {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}},
        {{{x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0}}},
        {{{x1, y1, z0}, {x0, y1, z0}, {x0, y0, z0}, {x1, y0, z0}}},
        {{{x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}, {x0, y0, z1}}},
        {{{x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}}},
        {{{x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1}}},
    }};
    const Point normals[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    for (std::size_t f = 0; f < faces.size(); ++f)
    {
        const auto first = static_cast<uint16_t>(section.vertices.size());
        for (std::size_t i = 0; i < 4; ++i)
        {
            tools::BonedModelVertex v;
            for (std::size_t k = 0; k < 3; ++k)
            {
                v.position[k] = faces[f][i][k];
                v.normal[k] = normals[f][k];
            }
            v.texCoord[0] = (i == 1 || i == 2) ? 1.0f : 0.0f;
            v.texCoord[1] = i >= 2 ? 1.0f : 0.0f;
            v.bones[0] = bone;
            v.weights[0] = 1.0f;
            section.vertices.push_back(v);
        }
        section.triangles.push_back(
            {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
        section.triangles.push_back(
            {first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
    }
}

tools::BonedModelBone bone(const std::string& name, int32_t parent, const Point& at)
{
    tools::BonedModelBone b;
    b.name = name;
    b.parent = parent;
    for (std::size_t k = 0; k < 3; ++k)
        b.position[k] = at[k];
    return b;
}

// A television camera: a body and a lens on a pan head (bone "head").
tools::BonedModelFile cameraModel()
{
    tools::BonedModelFile model;
    model.header = 7;
    model.bones = {bone("base", -1, {0, 0, 0}), bone("head", 0, {0, 0, 0})};
    tools::BonedModelSection body, lens;
    body.shaderName = "Models\\Venue\\CameraBody";
    lens.shaderName = "Models\\Venue\\CameraLens";
    addModelBox(body, {-3, -40, -3}, {3, -10, 3}, 0);
    addModelBox(body, {-12, -10, -22}, {12, 12, 20}, 1);
    addModelBox(body, {-10, 12, -18}, {-2, 18, -4}, 1);
    addModelBox(lens, {-8, -7, 20}, {8, 7, 38}, 1);
    model.sections = {body, lens};
    return model;
}

constexpr Point kStandTop = {0.0f, 90.0f, 0.0f};

// The trophy's turntable: a plinth (bone "plinth") and its turning top (bone "top").
tools::BonedModelFile standModel()
{
    tools::BonedModelFile model;
    model.header = 7;
    model.bones = {bone("plinth", -1, {0, 0, 0}), bone("top", 0, kStandTop)};
    tools::BonedModelSection plinth;
    plinth.shaderName = "Models\\Venue\\Plinth";
    addModelBox(plinth, {-20, 0, -20}, {20, 86, 20}, 0);
    addModelBox(plinth, {-17, 86, -17}, {17, 90, 17}, 1);
    model.sections = {plinth};
    return model;
}

// The trophy, standing on the origin of the bone that carries it.
tools::BonedModelFile trophyModel()
{
    tools::BonedModelFile model;
    model.header = 7;
    model.bones = {bone("cup", -1, {0, 0, 0})};
    tools::BonedModelSection gold;
    gold.shaderName = "Models\\Venue\\Trophy";
    addModelBox(gold, {-9, 0, -9}, {9, 5, 9}, 0);
    addModelBox(gold, {-3, 5, -3}, {3, 20, 3}, 0);
    addModelBox(gold, {-11, 20, -11}, {11, 40, 11}, 0);
    addModelBox(gold, {-16, 26, -2}, {-11, 36, 2}, 0);
    addModelBox(gold, {11, 26, -2}, {16, 36, 2}, 0);
    model.sections = {gold};
    return model;
}

// A key of a bone at `at` from its parent, turned `turnY` radians about y.
tools::AnimKey key(uint32_t time, float turnY, const Point& at = {0.0f, 0.0f, 0.0f})
{
    tools::AnimKey k;
    k.time = time;
    for (std::size_t i = 0; i < 3; ++i)
        k.position[i] = at[i];
    k.rotation[1] = std::sin(turnY * 0.5f);
    k.rotation[3] = std::cos(turnY * 0.5f);
    return k;
}

// The camera's head panning 20 degrees each way and back over six seconds.
tools::AnimFile panAnimation()
{
    constexpr float kPan = 0.35f;
    tools::AnimFile anim;
    anim.endTime = 6000;
    anim.tracks = {{key(0, 0.0f), key(6000, 0.0f)},
                   {key(0, -kPan), key(3000, kPan), key(6000, -kPan)}};
    return anim;
}

// The turntable's top turning four times over forty seconds, an eighth of a turn a key.
tools::AnimFile spinAnimation()
{
    constexpr uint32_t kKeys = 32;
    constexpr uint32_t kStep = 1250;
    tools::AnimFile anim;
    anim.endTime = kKeys * kStep;
    std::vector<tools::AnimKey> top;
    for (uint32_t i = 0; i <= kKeys; ++i)
        top.push_back(key(i * kStep, static_cast<float>(i) * 0.7853982f, kStandTop));
    anim.tracks = {{key(0, 0.0f), key(anim.endTime, 0.0f)}, top};
    return anim;
}

std::string modelShaders(const std::vector<std::pair<std::string, std::string>>& named)
{
    std::vector<tools::ShaderText> shaders;
    for (const auto& [name, texture] : named)
        shaders.push_back({name,
                           {"sort " + std::to_string(kOpaqueSort), "cull none"},
                           {{{"map " + texture, "rgbgen identity"}}}});
    return tools::writeShaderScript(shaders);
}

// ---- Records

void xyz(tools::LevelRecord& record, const std::string& prefix, const Point& v)
{
    record.f32(prefix + "X", v[0]).f32(prefix + "Y", v[1]).f32(prefix + "Z", v[2]);
}

void addChecked(tools::LevelWriter& level, std::size_t zone, const tools::LevelRecord& record)
{
    if (!level.addRecord(zone, record))
        throw std::logic_error("venue record refused: " + record.error());
}

// A fountain or trickle of sparks; off until a script switches it on.
tools::LevelRecord sparks(tools::LevelWriter& level, const std::string& name, const Point& at,
                          const Point& rotation, const std::string& script,
                          const std::string& emitter)
{
    return level.object("ParticleEmitter", name, at, rotation)
        .text("particleScript", script)
        .text("emitter", emitter)
        .text("alpha", "1")
        .text("emitRate", "1")
        .u32("on", 0);
}

// A banner of cloth hanging from the rig between two pins.
void addBanner(tools::LevelWriter& level, std::size_t zone, const std::string& name, float left,
               float right, const std::string& bitmap)
{
    constexpr float kTopY = 302.0f;
    constexpr float kZ = 40.0f;
    constexpr uint32_t kStrands = 6;
    const std::string pinA = name + "_pin_a", pinB = name + "_pin_b";
    addChecked(level, zone, level.object("WorldPos", pinA, {left, kTopY, kZ}));
    addChecked(level, zone, level.object("WorldPos", pinB, {right, kTopY, kZ}));
    tools::LevelRecord cloth = level.object("Cloth", name, {(left + right) * 0.5f, kTopY, kZ});
    cloth.u32("ropeMode", 0).text("frontBitmap", bitmap).text("backBitmap", bitmap);
    cloth.f32("lightBias", 0.5f).text("firstEndA", pinA).text("firstEndB", pinB);
    cloth.text("firstEndPins", "1 2 3 4 5 6").u32("strands", kStrands);
    cloth.f32("strandSpacing", std::fabs(right - left) / static_cast<float>(kStrands - 1));
    cloth.u32("pointsPerStrand", 7).f32("segmentLength", 13.0f).f32("ropeWidth", 2.0f);
    xyz(cloth, "limitsMin", {-kWallX, 150.0f, 5.0f});
    xyz(cloth, "limitsMax", {kWallX, 320.0f, 200.0f});
    xyz(cloth, "windDirection", {0.3f, 0.0f, 1.0f});
    cloth.text("windStrength", "240").f32("gravity", -980.0f).u32("iterations", 3);
    addChecked(level, zone, cloth);
    // The rig's bar, which the banner's cloth falls against.
    tools::LevelRecord bar = level.object("ClothObstruction", name + "_bar", {(left + right) * 0.5f, kRigY, kZ});
    xyz(bar, "size", {std::fabs(right - left) + 20.0f, 8.0f, 8.0f});
    addChecked(level, zone, bar.text("cloth", name));
}

} // namespace

ContentVenueDressing::ContentVenueDressing(const std::string& venueName,
                                           const std::array<float, 3>& stageLight, uint32_t accent)
    : m_venue(venueName), m_light(stageLight), m_accent(accent)
{
}

std::string ContentVenueDressing::texturePath(const std::string& name) const
{
    return "Textures/Venues/" + m_venue + "/" + name;
}

std::string ContentVenueDressing::entranceScriptPath() const
{
    return "scripts/dispatch/" + m_venue + "_entrance.dsp";
}

std::string ContentVenueDressing::pyroScriptPath() const
{
    return "scripts/dispatch/" + m_venue + "_pyro.dsp";
}

std::string ContentVenueDressing::screenScriptPath() const
{
    return "scripts/dispatch/" + m_venue + "_screen.dsp";
}

std::vector<tools::VenueBrush> ContentVenueDressing::hallBrushes() const
{
    using S = ContentVenueShapes;
    std::vector<tools::VenueBrush> brushes;
    // The rig: a bar across the stage over the side lamps and one from the back wall to the
    // board's lamp; each lamp's housing hangs under it.
    tools::RenderBrush rig = S::emptyBrush("plaster");
    S::addBox(rig, {-260.0f, kRigY - 4.0f, kLampZ - 4.0f}, {260.0f, kRigY + 4.0f, kLampZ + 4.0f}, 0xFF303038u);
    S::addBox(rig, {-4.0f, kRigY - 4.0f, kBackWallZ}, {4.0f, kRigY + 4.0f, kLampZ}, 0xFF303038u);
    S::addBox(rig, {-260.0f, kRigY - 4.0f, 36.0f}, {260.0f, kRigY + 4.0f, 44.0f}, 0xFF303038u);
    for (const Point& lamp : kLamps)
    {
        S::addBox(rig, {lamp[0] - 2.0f, lamp[1] + 14.0f, lamp[2] - 2.0f},
                  {lamp[0] + 2.0f, kRigY, lamp[2] + 2.0f}, 0xFF202024u);
        S::addBox(rig, {lamp[0] - 13.0f, lamp[1] + 2.0f, lamp[2] - 13.0f},
                  {lamp[0] + 13.0f, lamp[1] + 16.0f, lamp[2] + 13.0f}, 0xFF18181Cu);
    }
    brushes.push_back({"rig", rig});
    // The lamps' lenses, glowing under their housings.
    tools::RenderBrush lenses = S::emptyBrush("lens");
    for (const Point& lamp : kLamps)
        S::addQuad(lenses,
                   {{{lamp[0] - 10.0f, lamp[1] + 1.5f, lamp[2] - 10.0f},
                     {lamp[0] + 10.0f, lamp[1] + 1.5f, lamp[2] - 10.0f},
                     {lamp[0] + 10.0f, lamp[1] + 1.5f, lamp[2] + 10.0f},
                     {lamp[0] - 10.0f, lamp[1] + 1.5f, lamp[2] + 10.0f}}},
                   {0, -1, 0}, 0xFFFFFFFFu, 0xFFFFFFFFu);
    brushes.push_back({"lamp_lenses", lenses});
    // The big screen: a dark frame on the back wall and its picture.
    brushes.push_back({"screen_frame",
                       S::box({-kScreenHalf - 6.0f, kScreenLow - 6.0f, kBackWallZ},
                              {kScreenHalf + 6.0f, kScreenHigh + 6.0f, 1.0f}, 0xFF0C0C10u)});
    tools::RenderBrush picture = S::emptyBrush("bigscreen");
    S::addQuad(picture,
               {{{kScreenHalf, kScreenHigh, 1.5f},
                 {-kScreenHalf, kScreenHigh, 1.5f},
                 {-kScreenHalf, kScreenLow, 1.5f},
                 {kScreenHalf, kScreenLow, 1.5f}}},
               {0, 0, 1}, 0xFFFFFFFFu, 0xFFFFFFFFu);
    brushes.push_back({"bigscreen", picture});
    // The players' door: a lit frame round the opening in the side wall.
    tools::RenderBrush frame = S::emptyBrush("doorframe");
    const float x = kWallX - 1.0f, n = kDoorNearZ, f = kDoorFarZ, h = kDoorHeight;
    for (const auto& [z0, z1] : {std::pair{n - 8.0f, n}, std::pair{f, f + 8.0f}})
        S::addQuad(frame, {{{x, h + 8.0f, z0}, {x, h + 8.0f, z1}, {x, 0.0f, z1}, {x, 0.0f, z0}}},
                   {-1, 0, 0}, 0xFFFFFFFFu, 0xFFFFFFFFu);
    S::addQuad(frame, {{{x, h + 8.0f, n - 8.0f}, {x, h + 8.0f, f + 8.0f}, {x, h, f + 8.0f}, {x, h, n - 8.0f}}},
               {-1, 0, 0}, 0xFFFFFFFFu, 0xFFFFFFFFu);
    brushes.push_back({"doorframe", frame});
    return brushes;
}

std::vector<tools::ShaderText> ContentVenueDressing::shaders() const
{
    const auto lit = [&](const std::string& name, const std::string& texture)
    {
        return tools::ShaderText{name,
                                 {"sort " + std::to_string(kOpaqueSort), "cull none"},
                                 {{{"map " + texturePath(texture), "rgbgen identity"}}}};
    };
    return {lit("lens", "lens.tga"), lit("bigscreen", "screen.tga"), lit("doorframe", "door.tga")};
}

std::string ContentVenueDressing::sparksScript() const
{
    const auto append = [](std::vector<std::string>& to, const std::vector<std::string>& lines)
    { to.insert(to.end(), lines.begin(), lines.end()); };
    const std::string spark = texturePath("spark");
    tools::ParticleBlockText sprite{"sprite", "SparkDot", {"map " + spark + ".tga"}};
    append(sprite.lines, tools::particleValueLines("scale", {"invsawtooth 0.01 0.05 0 1", "true", "", ""}));
    append(sprite.lines, tools::particleValueLines("alpha", {"invsawtooth 0 1 0 1", "true", "", ""}));
    tools::ParticleBlockText particle{"particle", "Spark", {"lifetime const 1.1", "damping 0.01", "attachment SparkDot"}};
    append(particle.lines, tools::particleValueLines("gravity", {"const 400", "false", "", ""}));
    // A lamp's trickle: a few sparks spat out of its housing, falling in its beam.
    tools::ParticleBlockText lamp{"emitter",
                                  "LampSparks",
                                  {"domain ellipse", "xextent const 6", "yextent const 6",
                                   "emitrate const 6", "emitvelocity const 90",
                                   "coneangle const 50", "maxparticles 12", "particle 1 Spark"}};
    // The pyrotechnics at the players' door: a fountain shooting up some 180 units, of sparks
    // large enough to be seen across the hall (nearly 3 units at their birth, shrinking as they fall).
    tools::ParticleBlockText pyroSprite{"sprite", "PyroDot", {"map " + spark + ".tga"}};
    append(pyroSprite.lines, tools::particleValueLines("scale", {"invsawtooth 0.012 0.03 0 1", "true", "", ""}));
    append(pyroSprite.lines, tools::particleValueLines("alpha", {"invsawtooth 0.2 0.8 0 1", "true", "", ""}));
    tools::ParticleBlockText pyroParticle{"particle", "PyroSpark", {"lifetime const 1.2", "damping 0.01", "attachment PyroDot"}};
    append(pyroParticle.lines, tools::particleValueLines("gravity", {"const 400", "false", "", ""}));
    tools::ParticleBlockText fountain{"emitter",
                                      "Fountain",
                                      {"domain ellipse", "xextent const 4", "yextent const 4",
                                       "emitrate const 60", "emitvelocity const 380",
                                       "coneangle const 10", "maxparticles 80", "particle 1 PyroSpark"}};
    return tools::writeParticleScript({sprite, particle, pyroSprite, pyroParticle, lamp, fountain},
                                      "// sparks of the stage\n");
}

std::string ContentVenueDressing::entranceScript() const
{
    // Parameter 1 names the marker on one player's spine: it watches for the entrance's gate,
    // and when the player passes it raises the global flag parameter 2 names. It sends nothing
    // to the fountains itself: a block holds each of its targets' queues until every one has
    // worked through its messages and then empties them, so two walk-outs driving the same
    // fountains would hold up and wipe out each other's messages.
    return tools::writeDispatchScript(
        {{"messagebatch", "", {}, {{"#parameter1", {"activatedby entrance_gate " +
                                                   std::to_string(static_cast<int>(kGateDistance))}}}, {}},
         {"startcondition", "", {"dispatchcondition #parameter1 active 1", "setglobalvariable #parameter2 1"}, {}, {}}},
        "// marks a player's walk-out as the player passes the entrance's gate\n");
}

std::string ContentVenueDressing::pyroScript() const
{
    // The only dispatcher that drives the door's fountains: it lowers every walk-out flag at
    // the start, then over and over looks for a raised one, lowers it and fires the fountains.
    // A player who walks out while they still burn for the one before has them fired again
    // as soon as that run ends.
    tools::DispatchBlockText start{"messagebatch", "once", {"repeatscript"}, {}, {}};
    std::vector<tools::DispatchBlockText> blocks;
    for (const RosterEntry& player : kRoster)
    {
        const std::string flag = walkedOutFlag(lowered(player.key));
        start.lines.push_back("setglobalvariable " + flag + " 0");
        blocks.push_back({"messagebatch",
                          "",
                          {"dispatchcondition " + flag + " 1", "setglobalvariable " + flag + " 0"},
                          {{"pyro_left", {"switch 1", "Wait 2.5", "switch 0"}},
                           {"pyro_right", {"switch 1", "Wait 2.5", "switch 0"}}},
                          {}});
    }
    blocks.insert(blocks.begin(), start);
    return tools::writeDispatchScript(blocks, "// fires the door's fountains for each player who walks out\n");
}

std::string ContentVenueDressing::screenScript() const
{
    return tools::writeDispatchScript(
        {{"messagebatch", "", {"repeatscript"}, {{"screen_bolt", {"Wait 7", "switch 1", "Wait 0.8", "switch 0"}}}, {}}},
        "// the big screen crackles now and then\n");
}

std::vector<std::pair<std::string, std::string>> ContentVenueDressing::files() const
{
    std::vector<std::pair<std::string, std::string>> out;
    const auto picture = [&](const std::string& name, const ContentImage& image)
    { out.emplace_back(texturePath(name) + ".tga", image.tga()); };
    const auto bitmap = [&](const std::string& name, const ContentImage& image,
                            const std::string& blend, int sort)
    {
        picture(name, image);
        out.emplace_back(texturePath(name) + ".shader", bitmapShader(texturePath(name), blend, sort));
    };
    const uint32_t light = rgbOf(m_light);
    picture("lens", solid(rgbOf(m_light, 1.0f)));
    picture("screen", screenPicture(m_accent));
    picture("door", solid(mixColour(light, 0xFF000000u, 0.15f)));
    bitmap("banner", bannerPicture(m_accent), "", kOpaqueSort);
    bitmap("bolt", glow(16, mixColour(m_accent, 0xFFFFFFFFu, 0.7f), 1.0f), "add", kGlowSort);
    bitmap("flare", flarePicture(), "add", kGlowSort);
    bitmap("mote", glow(16, light, 1.5f), "add", kGlowSort);
    bitmap("spark", glow(8, 0xFFFFE8A0u, 1.0f), "add", kBlendSort);
    out.emplace_back("fx/" + m_venue + "_sparks.ps", sparksScript());

    const std::string models = "Models/Venue/";
    out.emplace_back(models + "tvcamera.model", tools::writeBonedModel(cameraModel()));
    out.emplace_back(models + "stand.model", tools::writeBonedModel(standModel()));
    out.emplace_back(models + "trophy.model", tools::writeBonedModel(trophyModel()));
    out.emplace_back(models + "venue.shader",
                     modelShaders({{"camerabody", models + "camerabody.tga"},
                                   {"cameralens", models + "cameralens.tga"},
                                   {"plinth", models + "plinth.tga"},
                                   {"trophy", models + "trophy.tga"}}));
    out.emplace_back(models + "camerabody.tga", solid(0xFF505058u).tga());
    out.emplace_back(models + "cameralens.tga", solid(0xFF141418u).tga());
    out.emplace_back(models + "plinth.tga", solid(0xFF2A2A30u).tga());
    out.emplace_back(models + "trophy.tga", solid(0xFFE0B040u).tga());
    for (const char* name : {"tvcamera", "stand", "trophy"})
    {
        tools::BonedModelScript script;
        script.models = {models + name + ".model"};
        script.shader = models + "venue.shader";
        out.emplace_back("Scripts/BonedModels/Venue/" + std::string(name) + ".bonedmodel",
                         tools::writeBonedModelScript(script));
    }
    out.emplace_back("Anims/Venue/camera_pan.anim", tools::writeAnim(panAnimation()));
    out.emplace_back("Anims/Venue/stand_spin.anim", tools::writeAnim(spinAnimation()));
    out.emplace_back(entranceScriptPath(), entranceScript());
    out.emplace_back(pyroScriptPath(), pyroScript());
    out.emplace_back(screenScriptPath(), screenScript());
    return out;
}

void ContentVenueDressing::addHallRecords(tools::LevelWriter& level, std::size_t zone) const
{
    const auto add = [&](const tools::LevelRecord& record) { addChecked(level, zone, record); };
    const std::string sparksFile = "fx/" + m_venue + "_sparks.ps";

    // The lamps glint: a corona on each lens, a lens flare on the side lamp the walk-ons face,
    // sparks spat from the side lamps, motes drifting in their beams.
    for (std::size_t i = 0; i < std::size(kLamps); ++i)
        add(level.object("Corona", std::string("glint_") + kLampNames[i],
                         {kLamps[i][0], kLamps[i][1] - 1.0f, kLamps[i][2]})
                .text("definition", "stagelamp")
                .u32("on", 1));
    tools::LevelRecord flare = level.object("Lensflare", "flare_left", {kLamps[1][0], kLamps[1][1] - 2.0f, kLamps[1][2]});
    flare.text("bitmap", texturePath("flare")).f32("size", 36.0f);
    flare.f32("colourR", m_light[0]).f32("colourG", m_light[1]).f32("colourB", m_light[2]);
    const float intensities[8] = {0.9f, 0.45f, 0.25f, 0.08f, 0.2f, 0.3f, 0.2f, 0.0f};
    for (int k = 1; k <= 8; ++k)
        flare.f32("parameter" + std::to_string(k), intensities[k - 1]);
    add(flare);
    for (const std::size_t i : {std::size_t{1}, std::size_t{2}})
    {
        const std::string side = kLampNames[i];
        add(sparks(level, "sparks_" + side, {kLamps[i][0], kLamps[i][1], kLamps[i][2] + 8.0f},
                   {0.6f, 0.0f, 0.0f}, sparksFile, "LampSparks"));
        tools::LevelRecord motes = level.object("AtmosphereBlims", "motes_" + side,
                                                {kLamps[i][0], 150.0f, kLamps[i][2]});
        xyz(motes, "box", {90.0f, 200.0f, 90.0f});
        motes.u32("count", 24).f32("blimSize", 0.05f).u32("spawnInterval", 120);
        add(motes.text("bitmap", texturePath("mote")));
    }

    // The banners over the stage either side of the big screen.
    addBanner(level, zone, "banner_left", 140.0f, 240.0f, texturePath("banner"));
    addBanner(level, zone, "banner_right", -240.0f, -140.0f, texturePath("banner"));

    // Lightning across the big screen between two markers on its face.
    add(level.object("WorldPos", "bolt_from", {-kScreenHalf + 12.0f, 275.0f, 4.0f}));
    add(level.object("WorldPos", "bolt_to", {kScreenHalf - 12.0f, 275.0f, 4.0f}));
    add(level.object("Lightning", "screen_bolt", {0.0f, 275.0f, 4.0f})
            .text("visibility", "1")
            .u32("kind", 0)
            .u32("boltCount", 2)
            .f32("piecesPer100", 14.0f)
            .f32("jitter", 4.0f)
            .f32("jitterBoostChance", 10.0f)
            .f32("jitterBoostMin", 0.5f)
            .f32("jitterBoostMax", 1.5f)
            .text("width", "0.12")
            .f32("pointsPer100", 4.0f)
            .f32("displacement", 18.0f)
            .f32("morphBase", 3.0f)
            .f32("morphRandom", 2.0f)
            .text("bitmap", texturePath("bolt"))
            .text("brightness", "1")
            .text("startObject", "bolt_from")
            .text("endObject", "bolt_to")
            .u32("on", 0));

    // The trophy on its turntable beside the board.
    tools::LevelRecord stand = level.object("PickupContainer", "trophy_stand", {225.0f, 0.0f, 70.0f});
    stand.text("model", "Scripts/BonedModels/Venue/stand").text("animation0", "Anims/Venue/stand_spin.anim");
    for (int k = 1; k < 4; ++k)
        stand.text("animation" + std::to_string(k), "none");
    stand.text("pickupModel0", "Scripts/BonedModels/Venue/trophy").text("pickupName0", "top");
    for (int k = 1; k < 4; ++k)
        stand.text("pickupModel" + std::to_string(k), "none");
    add(stand);

    // The jib camera: a camera object flown along a path of markers over the stage front
    // during the walk-ons (the dispatch script makes it and moves it), carrying the
    // television camera's model.
    const Point jib[] = {{260.0f, 250.0f, 470.0f}, {150.0f, 275.0f, 300.0f}, {0.0f, 285.0f, 230.0f},
                         {-170.0f, 265.0f, 300.0f}};
    std::string route;
    for (std::size_t i = 0; i < std::size(jib); ++i)
    {
        const std::string name = "jib_" + std::to_string(i + 1);
        add(level.object("WorldPos", name, jib[i]));
        route += (i ? " " : "") + name;
    }
    add(level.object("Path", "jib_route").text("points", route).u32("interpolation", 1));
    tools::LevelRecord camera = level.object("AnimatingModel", "tv_camera", jib[0], {0.25f, 3.1415927f, 0.0f});
    camera.text("model", "Scripts/BonedModels/Venue/tvcamera").text("animation0", "Anims/Venue/camera_pan.anim");
    camera.u32("animationMode0", 0);
    for (int k = 1; k < 8; ++k)
        camera.text("animation" + std::to_string(k), "none");
    add(camera.u32("animate", 1).u32("render", 1).u32("viewFilter", 1));

    // The entrance: the gate a player's spine passes on the way out of the door, the box
    // trigger across the doorway, the fountains either side of it, the portal into the
    // tunnel, and a marker on each roster player's spine (only the two of the match find
    // their model).
    add(level.object("WorldPos", "entrance_gate", kEntranceGate));
    tools::LevelRecord box = level.object("Trigger_AxisBox", "entrance_trigger", {kWallX - 20.0f, 100.0f, kDoorMiddleZ});
    xyz(box, "size", {40.0f, 200.0f, kDoorFarZ - kDoorNearZ});
    add(box.u32("kind", 0).u32("on", 1).u32("once", 0));
    // The fountains shoot up (a quarter turn about x takes the emitter's +z to +y) either
    // side of the walkway a few steps out from the door, where the stage camera of the
    // walk-ons sees them rise behind the player passing the gate.
    add(sparks(level, "pyro_left", kPyroLeft, {1.5707964f, 0.0f, 0.0f}, sparksFile, "Fountain"));
    add(sparks(level, "pyro_right", kPyroRight, {1.5707964f, 0.0f, 0.0f}, sparksFile, "Fountain"));
    add(level.object("Portal", "tunnel_door", {kWallX, kDoorHeight * 0.5f, kDoorMiddleZ})
            .f32("halfHeight", kDoorHeight * 0.005f)
            .f32("halfWidth", (kDoorFarZ - kDoorNearZ) * 0.005f)
            .text("targetZone", kTunnelZone)
            .u32("open", 1)
            .u32("kind", 0));
    for (const RosterEntry& player : kRoster)
    {
        add(level.object("BonePos", "walker_" + lowered(player.key)).text("model", player.key).text("bone", "spine_base"));
        add(level.object("MessageDispatcher", "entrance_" + lowered(player.key))
                .text("script", entranceScriptPath() + " walker_" + lowered(player.key) + " " +
                                    walkedOutFlag(lowered(player.key))));
    }
    add(level.object("MessageDispatcher", "pyro_director").text("script", pyroScriptPath()));
    add(level.object("MessageDispatcher", "screen_director").text("script", screenScriptPath()));

    // Sounds of the hall: the crowd's stands and the public address, placed where they
    // stand, and the hall's music.
    const struct
    {
        const char* name;
        Point at;
        Point size;
    } sounds[] = {{"stand_left_crowd", {250.0f, 80.0f, 480.0f}, {100.0f, 160.0f, 200.0f}},
                  {"stand_right_crowd", {-250.0f, 80.0f, 480.0f}, {100.0f, 160.0f, 200.0f}},
                  {"public_address", {0.0f, 300.0f, 100.0f}, {40.0f, 40.0f, 40.0f}}};
    for (const auto& sound : sounds)
    {
        tools::LevelRecord fx = level.object("SoundFX", sound.name, sound.at);
        xyz(fx, "box", sound.size);
        fx.text("effect", "Resources/Sounds/Crowd/crowd_1.wav").f32("initialVolume", 0.4f);
        fx.u32("minimumDistance", 100).u32("maximumDistance", 1200).u32("loopCount", 0);
        add(fx.f32("rampTime", 1.0f).u32("on", 1));
    }
    // The hall's music follows the walk-on music on the one stream channel at about its level
    // (0.7 of the music player's full volume; the walk-ons play at half of it).
    add(level.object("SoundTrack", kHallMusic)
            .text("stream", kStreamFile)
            .f32("initialVolume", 0.7f)
            .u32("loopCount", 0)
            .f32("rampTime", 2.0f)
            .u32("on", 0));
}

tools::VenueZone ContentVenueDressing::tunnel() const
{
    using S = ContentVenueShapes;
    tools::VenueZone zone;
    zone.name = kTunnelZone;
    zone.ambient = {m_light[0] * 0.6f, m_light[1] * 0.6f, m_light[2] * 0.6f};
    zone.sound = kTunnelMusic;
    // The tunnel's walls, floor and roof, lit from its far end.
    const uint32_t bright = rgbOf(m_light, 0.8f), dim = rgbOf(m_light, 0.3f), floor = rgbOf(m_light, 0.2f);
    tools::RenderBrush inside = S::emptyBrush("plaster");
    const float x0 = kWallX, x1 = kTunnelEnd, z0 = kTunnelNearZ, z1 = kTunnelFarZ, y1 = kTunnelHeight;
    S::addQuad(inside, {{{x0, 0.6f, z0}, {x1, 0.6f, z0}, {x1, 0.6f, z1}, {x0, 0.6f, z1}}}, {0, 1, 0}, floor, floor);
    S::addQuad(inside, {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}}, {0, -1, 0}, dim, dim);
    S::addQuad(inside, {{{x1, y1, z0}, {x1, y1, z1}, {x1, 0.0f, z1}, {x1, 0.0f, z0}}}, {-1, 0, 0}, bright, bright);
    for (const float z : {z0, z1})
        S::addQuad(inside, {{{x1, y1, z}, {x0, y1, z}, {x0, 0.0f, z}, {x1, 0.0f, z}}}, {0, 0, z == z0 ? 1.0f : -1.0f},
                   dim, bright);
    zone.brushes.push_back({"tunnel", inside});
    zone.records = [](tools::LevelWriter& level, std::size_t index)
    {
        const auto add = [&](const tools::LevelRecord& record) { addChecked(level, index, record); };
        add(level.object("Portal", "hall_door", {kWallX, kDoorHeight * 0.5f, kDoorMiddleZ})
                .f32("halfHeight", kDoorHeight * 0.005f)
                .f32("halfWidth", (kDoorFarZ - kDoorNearZ) * 0.005f)
                .text("targetZone", "Hall")
                .u32("open", 1)
                .u32("kind", 0));
        // Where the players wait for their walk-on, and the tunnel's lamp just inside the door
        // by its nearer jamb: the hall's cameras see the side wall at a slant from further
        // along z, and through the doorway only the tunnel's first stretch on that side.
        add(level.object("PlayerStub", "walk_on_mark", {kTunnelEnd - 60.0f, 0.0f, kDoorMiddleZ}, {0.0f, -1.5707964f, 0.0f})
                .u32("value", 1));
        add(level.object("Corona", "tunnel_light", {kWallX + 20.0f, 200.0f, kDoorNearZ + 8.0f})
                .text("definition", "stagelamp")
                .u32("on", 1));
        add(level.object("ParticleEmitter", "tunnel_smoke", {kTunnelEnd - 80.0f, 10.0f, kDoorMiddleZ})
                .text("particleScript", "fx/stage_haze.ps")
                .text("emitter", "LampHaze")
                .text("alpha", "1")
                .text("emitRate", "1")
                .u32("on", 1));
    };
    return zone;
}

std::vector<std::string> ContentVenueDressing::openingLines()
{
    return {"createcamera jibcam"};
}

std::vector<tools::DispatchBatchText> ContentVenueDressing::openingBatches() const
{
    return {
        // The lamps start spitting sparks once they are up; the trophy turns.
        {"sparks_left", {"Wait 1.5", "switch 1"}},
        {"sparks_right", {"Wait 1.8", "switch 1"}},
        {"trophy_stand", {"playanim 1"}},
        // The jib camera flies its route over the stage front while the players walk on:
        // its timer runs the path from 0 to 1 over twelve and a half seconds.
        {"jibcam", {"move jib_route", "movecontrol jibcam timer", "timermult 0.08", "timerreset",
                    "timer on", "Wait 13"}},
        {"tv_camera", {"snaptorepeat jibcam"}},
        // The hall's music fills the room while the players walk on, once the walk-on music
        // has left the stream channel, and fades as the first visits begin: under the play the
        // crowd alone rises and falls with it, and the caller stands clear of both.
        {kHallMusic, {"Wait 1", "switch 1", "Wait 14", "switch 0"}},
    };
}

} // namespace content
