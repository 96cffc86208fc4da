#include "tools/content/ContentVenues.h"

#include "tools/DispatchScriptWriter.h"
#include "tools/LevelWriter.h"
#include "tools/ParticleScriptWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/content/ContentBoard.h"
#include "tools/content/ContentImage.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentVenueDressing.h"
#include "tools/content/ContentVenueShapes.h"

#include <cmath>
#include <cstdint>

namespace content
{

namespace
{

using Point = std::array<float, 3>;

// The board face's centre and the board's hanging height, as the match's board has them.
constexpr Point kFace = {0.0f, 167.6f, 1.5f};
// Where the match puts the computer's double camera: beside the bed in x, at this z.
constexpr float kDoubleCamSide = 4.0f;
constexpr float kDoubleCamZ = 20.0f;
constexpr float kBoardHalf = static_cast<float>(ContentBoard::kHalfWidth);
// The stage's back wall stands just behind the board; the hall is a square round it.
constexpr float kBackWallZ = -3.0f;
constexpr float kHallHalf = 600.0f;
constexpr float kHallHeight = 500.0f;
constexpr float kStageHalfWidth = 300.0f;
constexpr float kStageDepth = 330.0f;
constexpr const char* kHazeScript = "fx/stage_haze.ps";
constexpr const char* kHazeTexture = "Particles/haze.tga";
constexpr const char* kHazeShader = "Particles/haze.shader";
constexpr const char* kLightShader = "Lights\\Glow";

// The colours that tell the venues apart (0xAARRGGBB for vertex colours).
struct VenueLook
{
    std::array<float, 3> ambient;
    uint32_t backdropTop, backdropBottom, carpet, sideWall, oche, cabinet;
    std::array<float, 3> stageLight;
    // The banners' and the big screen's colour.
    uint32_t accent;
};

const VenueLook kLooks[] = {
    // The television studio: deep blue with a white carpet edge.
    {{0.16f, 0.18f, 0.30f},
     0xFF0A1030u,
     0xFF28408Cu,
     0xFF1C2450u,
     0xFF141A30u,
     0xFFE8E8F0u,
     0xFF101010u,
     {1.0f, 0.95f, 0.85f},
     0xFF1E4EC8u},
    // The working men's club: maroon and brass.
    {{0.30f, 0.16f, 0.14f},
     0xFF300A0Cu,
     0xFF7A2028u,
     0xFF4A1A1Cu,
     0xFF3A2418u,
     0xFFD8B040u,
     0xFF1A0E08u,
     {1.0f, 0.85f, 0.6f},
     0xFFA02830u},
    // The arena: green and violet under cold light.
    {{0.14f, 0.26f, 0.20f},
     0xFF12081Eu,
     0xFF3A1C6Au,
     0xFF143A28u,
     0xFF10201Au,
     0xFF60E090u,
     0xFF0C0C14u,
     {0.8f, 0.9f, 1.0f},
     0xFF7030C0u},
};

constexpr auto addQuad = &ContentVenueShapes::addQuad;
constexpr auto emptyBrush = &ContentVenueShapes::emptyBrush;
constexpr auto box = &ContentVenueShapes::box;

// The board's face: a square of the board texture's width round the face centre, facing the
// thrower. The texture's left edge is the world's +x side (the thrower's left) and its top row
// the top: textures go to the device bottom row first, so v = 1 is the picture's top. White
// vertices leave the texture's colours as they are.
tools::RenderBrush boardFace()
{
    tools::RenderBrush brush = emptyBrush("board");
    const float x = kFace[0], y = kFace[1], z = kFace[2];
    addQuad(brush,
            {{{x + kBoardHalf, y - kBoardHalf, z},
              {x - kBoardHalf, y - kBoardHalf, z},
              {x - kBoardHalf, y + kBoardHalf, z},
              {x + kBoardHalf, y + kBoardHalf, z}}},
            {0, 0, 1}, 0xFFFFFFFFu, 0xFFFFFFFFu);
    return brush;
}

std::vector<tools::VenueBrush> stageBrushes(const VenueLook& look)
{
    std::vector<tools::VenueBrush> brushes;
    // The back wall of the stage behind the board, darker towards the top.
    tools::RenderBrush back = emptyBrush("plaster");
    const float w = kStageHalfWidth;
    addQuad(back,
            {{{w, kHallHeight, kBackWallZ},
              {-w, kHallHeight, kBackWallZ},
              {-w, 0.0f, kBackWallZ},
              {w, 0.0f, kBackWallZ}}},
            {0, 0, 1}, look.backdropTop, look.backdropBottom);
    brushes.push_back({"backwall", back});
    // The hall's side walls, from the back wall to the hall's rear; the +x one has the players'
    // door in it.
    tools::RenderBrush sides = emptyBrush("plaster");
    const auto wall = [&](float side, float z0, float z1, float y0)
    {
        const float x = side * w;
        addQuad(sides, {{{x, kHallHeight, z0}, {x, kHallHeight, z1}, {x, y0, z1}, {x, y0, z0}}},
                {-side, 0, 0}, look.backdropTop,
                mixColour(look.backdropTop, look.sideWall, 1.0f - y0 / kHallHeight));
    };
    wall(-1.0f, kBackWallZ, kHallHalf, 0.0f);
    wall(1.0f, kBackWallZ, ContentVenueDressing::kDoorNearZ, 0.0f);
    wall(1.0f, ContentVenueDressing::kDoorNearZ, ContentVenueDressing::kDoorFarZ,
         ContentVenueDressing::kDoorHeight);
    wall(1.0f, ContentVenueDressing::kDoorFarZ, kHallHalf, 0.0f);
    brushes.push_back({"sidewalls", sides});
    // The stage's carpet, a little above the hall floor, from the wall to past the oche.
    tools::RenderBrush carpet = emptyBrush("plaster");
    addQuad(carpet,
            {{{-w + 20.0f, 0.5f, kBackWallZ},
              {w - 20.0f, 0.5f, kBackWallZ},
              {w - 20.0f, 0.5f, kStageDepth},
              {-w + 20.0f, 0.5f, kStageDepth}}},
            {0, 1, 0}, look.carpet, look.carpet);
    brushes.push_back({"carpet", carpet});
    // The oche: a raised strip whose front edge is the throwing line.
    const float oche = kFace[2] + ContentVenues::kOcheDistance;
    brushes.push_back({"oche", box({-60.0f, 0.0f, oche}, {60.0f, 3.8f, oche + 5.0f}, look.oche)});
    // The cabinet the board hangs in, and the board's face on it.
    brushes.push_back(
        {"cabinet",
         box({-kBoardHalf - 12.0f, kFace[1] - kBoardHalf - 12.0f, kBackWallZ},
             {kBoardHalf + 12.0f, kFace[1] + kBoardHalf + 12.0f, kFace[2] - 1.0f}, look.cabinet)});
    brushes.push_back({"dartboard", boardFace()});
    // Two scoreboards either side of the board.
    for (const float side : {-1.0f, 1.0f})
        brushes.push_back({side < 0.0f ? "scoreboard_right" : "scoreboard_left",
                           box({side * 150.0f - 45.0f, 140.0f, kBackWallZ},
                               {side * 150.0f + 45.0f, 220.0f, kBackWallZ + 4.0f}, 0xFF101418u)});
    return brushes;
}

// A stage light: a pool of light on the floor below it, switched by the dispatch script.
tools::LevelRecord stageLight(tools::LevelWriter& level, const std::string& name, const Point& at,
                              float radius, const std::array<float, 3>& colour, bool on)
{
    tools::LevelRecord lamp = level.object("DynamicOmniLight", name, at);
    lamp.u32("kind", 0).text("shader", kLightShader);
    for (const char* part : {"lightColour", "diffuseColour", "ambientColour"})
    {
        const std::string prefix(part);
        lamp.f32(prefix + "R", colour[0]).f32(prefix + "G", colour[1]).f32(prefix + "B", colour[2]);
    }
    lamp.f32("lightScale", 1.0f).f32("diffuseScale", 0.0f).f32("ambientScale", 0.0f);
    lamp.f32("fullRadius", radius).u32("mode", 0);
    lamp.f32("growTime", 0.5f).f32("shrinkTime", 0.5f).f32("fadeInTime", 0.5f);
    lamp.f32("fadeOutTime", 0.5f).text("brightness", "1").u32("on", on ? 1 : 0);
    return lamp;
}

// Sort orders of the venue's shaders. The screen's panels and pictures sort in the screen layer
// (ContentScreenLayer), after the lens flares, and the whole stage below them, before the flares,
// which it hides: opaque first, then the lamps' light added onto the floor, then the blended
// haze.
constexpr int kOpaqueSortOrder = 0;
constexpr int kLightSortOrder = 10;
constexpr int kHazeSortOrder = 12;

// The haze: thin, soft puffs that drift up from the front of the stage's floor, and larger,
// fainter ones round the two stage lights. A billboard of scale 1 is 128 units across: a floor
// puff grows from about 70 to 150 units over its life, a lamp puff from 100 to 180. Each
// fades in and out again (a half sine over its life) and never covers more than a tenth of
// what lies behind it, so the stage and the players show through.
std::string hazeScript()
{
    const auto append = [](std::vector<std::string>& to, const std::vector<std::string>& lines)
    { to.insert(to.end(), lines.begin(), lines.end()); };
    const auto puffSprite =
        [&](const std::string& name, const std::string& scale, const std::string& alpha)
    {
        tools::ParticleBlockText sprite{"sprite", name, {std::string("map ") + kHazeTexture}};
        append(sprite.lines, tools::particleValueLines("scale", {scale, "true", "", ""}));
        append(sprite.lines, tools::particleValueLines("alpha", {alpha, "true", "", ""}));
        return sprite;
    };
    tools::ParticleBlockText floorPuff =
        puffSprite("HazePuff", "sawtooth 0.55 0.6 0 1", "sin 0 0.1 0 0.5");
    tools::ParticleBlockText lampPuff =
        puffSprite("LampPuff", "sawtooth 0.8 0.6 0 1", "sin 0 0.06 0 0.5");
    // The floor's puffs rise slowly (a negative gravity lifts them), the lamps' sink a little
    // in their beams; both slow down as they spread.
    tools::ParticleBlockText puff{
        "particle", "Puff", {"lifetime const 5", "damping 0.02", "attachment HazePuff"}};
    append(puff.lines, tools::particleValueLines("gravity", {"const -4", "false", "", ""}));
    tools::ParticleBlockText lamp{
        "particle", "Glow", {"lifetime const 6", "damping 0.02", "attachment LampPuff"}};
    append(lamp.lines, tools::particleValueLines("gravity", {"const 1", "false", "", ""}));
    // Along the front of the stage, 40 units over the floor, drifting out towards the hall.
    tools::ParticleBlockText stage{"emitter",
                                   "StageHaze",
                                   {"domain ellipse", "xextent const 200", "yextent const 12",
                                    "emitrate const 3", "emitvelocity const 10",
                                    "coneangle const 20", "maxparticles 20", "particle 1 Puff"}};
    // Under a stage light, hanging in its beam.
    tools::ParticleBlockText light{"emitter",
                                   "LampHaze",
                                   {"domain ellipse", "xextent const 40", "yextent const 20",
                                    "emitrate const 1", "emitvelocity const 3",
                                    "coneangle const 60", "maxparticles 8", "particle 1 Glow"}};
    return tools::writeParticleScript({floorPuff, lampPuff, puff, lamp, stage, light},
                                      "// haze on the stage\n");
}

// The puffs' shader: the texture's alpha blends it over the stage; it writes no depth, so
// puffs behind one another all show.
std::string hazeShader()
{
    return tools::writeShaderScript(
        {{"particles/haze",
          {"sort " + std::to_string(kHazeSortOrder), "cull none"},
          {{{std::string("map ") + kHazeTexture, "blendfunc blend", "depthwrite false"}}}}});
}

// A soft round puff: white, its alpha falling from the middle to the edge.
std::string hazeTexture()
{
    constexpr int kSize = 32;
    ContentImage image(kSize, kSize, 0x00FFFFFFu);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            image.set(x, y,
                      (static_cast<uint32_t>(std::lround(fade * fade * 255.0f)) << 24) | 0xFFFFFFu);
        }
    return image.tga();
}

std::string dispatchScript(const ContentVenueDressing& dressing)
{
    // The board's spot comes up half a second into the level, the haze a second in; the
    // dressing's show starts with them.
    std::vector<tools::DispatchBatchText> batches = {{"spot_board", {"Wait 0.5", "switch 1"}},
                                                     {"haze", {"Wait 1", "switch 1"}},
                                                     {"haze_left", {"Wait 1", "switch 1"}},
                                                     {"haze_right", {"Wait 1", "switch 1"}}};
    for (const tools::DispatchBatchText& batch : dressing.openingBatches())
        batches.push_back(batch);
    return tools::writeDispatchScript(
        {{"messagebatch", "", ContentVenueDressing::openingLines(), batches, {}}},
        "// brings the stage up when the venue opens\n");
}

} // namespace

const std::vector<ContentVenues::CameraAim>& ContentVenues::cameraAims()
{
    const float fx = kFace[0], fy = kFace[1], fz = kFace[2];
    const float oche = fz + kOcheDistance;
    static const std::vector<CameraAim> aims = {
        {"BoardCamHuman@z1", {fx, fy, fz + 100.0f}, kFace, 28.0f},
        {"BoardCamCPU@z1", {fx, fy, fz + 140.0f}, kFace, 28.0f},
        {"BoardCamCPUHigh@z1", {fx, fy + 60.0f, fz + 120.0f}, kFace, 30.0f},
        {"PlayerCam@z1", {-40.0f, 165.0f, 90.0f}, {0.0f, 140.0f, oche + 10.0f}, 45.0f},
        {"StageCam@z1", {260.0f, 230.0f, 420.0f}, {0.0f, 120.0f, 120.0f}, 45.0f},
        // The computer's double: the match moves this camera to 4 cm right of the bed it aims
        // at (in x), at z 20, keeping its orientation; so it stands there in line with the
        // board's centre and looks back at it, and each bed shows in the middle of the view.
        {"BoardCamDouble@z1", {fx + kDoubleCamSide, fy, kDoubleCamZ}, kFace, 32.0f},
        {"CollectCam@z1", {120.0f, 170.0f, 120.0f}, {0.0f, 150.0f, 20.0f}, 40.0f},
        {"CollectCam2@z1", {-120.0f, 150.0f, 100.0f}, {0.0f, 150.0f, 20.0f}, 40.0f},
        {"CollectCam3@z1", {0.0f, 260.0f, 150.0f}, {0.0f, 150.0f, 30.0f}, 40.0f},
        {"ReplayCam1@z1", {25.0f, 160.0f, 60.0f}, kFace, 35.0f},
        {"ReplayCam2@z1", {-30.0f, 190.0f, 70.0f}, kFace, 35.0f},
        {"ReplayCam3@z1", {0.0f, 120.0f, 50.0f}, kFace, 35.0f},
        {"GameOverCam@z1", {0.0f, 200.0f, 480.0f}, {0.0f, 130.0f, 200.0f}, 50.0f},
        {"OutsideCam@z1", {-350.0f, 350.0f, 580.0f}, {0.0f, 120.0f, 100.0f}, 55.0f},
        {"NULLCam@z1", {0.0f, 180.0f, 560.0f}, {0.0f, 150.0f, 0.0f}, 50.0f},
    };
    return aims;
}

std::array<float, 3> ContentVenues::lookAt(const std::array<float, 3>& eye,
                                           const std::array<float, 3>& target)
{
    // The camera's third axis for angles (x, y, 0) is (-cos x sin y, sin x, cos x cos y).
    const float dx = target[0] - eye[0], dy = target[1] - eye[1], dz = target[2] - eye[2];
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length <= 0.0f)
        return {0.0f, 0.0f, 0.0f};
    return {std::asin(dy / length), std::atan2(-dx, dz), 0.0f};
}

tools::VenueOptions ContentVenues::options(int index)
{
    const VenueLook& look = kLooks[index];
    tools::VenueOptions o;
    o.name = kNames[index];
    o.ambient = look.ambient;
    o.floorHalf = kHallHalf;
    o.floorTile = 100.0f;
    o.wallHeight = kHallHeight;
    o.figure = false;
    o.brushTypeFiles = false;
    o.floorCollisionType = "Floor";
    // The venue's own lamp lights the thrower at the oche.
    o.lightPosition = {0.0f, 260.0f, kFace[2] + kOcheDistance + 10.0f};
    o.lightRadius = 90.0f;
    o.lightColour = look.stageLight;
    o.cameras.clear();
    for (const CameraAim& aim : cameraAims())
        o.cameras.push_back({aim.name, aim.eye, lookAt(aim.eye, aim.target), aim.fieldOfView});
    const ContentVenueDressing dressing(kNames[index], look.stageLight, look.accent);
    o.extraBrushes = stageBrushes(look);
    for (const tools::VenueBrush& brush : dressing.hallBrushes())
        o.extraBrushes.push_back(brush);
    o.opaqueSortOrder = kOpaqueSortOrder;
    o.lightSortOrder = kLightSortOrder;
    o.extraShaders = {{"board",
                       {"cull none", "sort " + std::to_string(kOpaqueSortOrder)},
                       {{{std::string("map ") + ContentBoard::kTexturePath, "prelit"}}}}};
    for (const tools::ShaderText& shader : dressing.shaders())
        o.extraShaders.push_back(shader);
    o.extraFiles = {
        {kHazeScript, hazeScript()}, {kHazeTexture, hazeTexture()}, {kHazeShader, hazeShader()}};
    for (const auto& file : dressing.files())
        o.extraFiles.push_back(file);
    o.dispatch = dispatchScript(dressing);
    o.hallSound = ContentVenueDressing::kHallMusic;
    o.extraZones = {dressing.tunnel()};
    const std::array<float, 3> colour = look.stageLight;
    o.extraRecords = [colour, dressing](tools::LevelWriter& level, std::size_t zone)
    {
        const float oche = kFace[2] + kOcheDistance;
        level.addRecord(
            zone, stageLight(level, "spot_board", {0.0f, 260.0f, 60.0f}, 110.0f, colour, false));
        level.addRecord(zone, stageLight(level, "spot_stage_left", {180.0f, 260.0f, oche - 80.0f},
                                         80.0f, colour, true));
        level.addRecord(zone, stageLight(level, "spot_stage_right", {-180.0f, 260.0f, oche - 80.0f},
                                         80.0f, colour, true));
        const auto haze = [&](const std::string& name, const Point& at, const std::string& emitter)
        {
            level.addRecord(zone, level.object("ParticleEmitter", name, at)
                                      .text("particleScript", kHazeScript)
                                      .text("emitter", emitter)
                                      .text("alpha", "1")
                                      .text("emitRate", "1")
                                      .u32("on", 0));
        };
        haze("haze", {0.0f, 40.0f, kStageDepth - 20.0f}, "StageHaze");
        haze("haze_left", {180.0f, 200.0f, oche - 80.0f}, "LampHaze");
        haze("haze_right", {-180.0f, 200.0f, oche - 80.0f}, "LampHaze");
        dressing.addHallRecords(level, zone);
    };
    return o;
}

void ContentVenues::write(ContentOutput& out)
{
    for (int i = 0; i < 3; ++i)
        for (const auto& [path, bytes] : tools::VenueWriter(options(i)).files())
            out.write(path, bytes);
}

} // namespace content
