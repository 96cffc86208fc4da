/*
 * Builds the match's box figures and darts and hands the resulting files to a ContentOutput.
 * ContentCharacters::write() drives it: each roster entry goes through writeFigure() and gets two
 * camera paths, then come the editor figure, the player skins and the darts. kBones is shared by
 * figure(), which sums its offsets to place the boxes, and animationOf(), which repeats them in
 * its keys, so an edit there changes model and motion together. Motion begins in animationParts()
 * as key poses plus footstep times; the poses become bone tracks and the times semaphore files.
 * Shader names link model sections to scripts, so both sides must spell them alike.
 */
#include "tools/content/ContentCharacters.h"

#include "tools/AnimConfigWriter.h"
#include "tools/BonedModelScriptWriter.h"
#include "tools/CharacterWriter.h"
#include "tools/SemaWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/content/ContentImage.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentRoster.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

namespace content
{

namespace
{

using Point = std::array<float, 3>;
// Radians per degree: multiply to convert a pose angle, divide to get degrees back, as heading()
// does.
constexpr float kDegrees = static_cast<float>(std::numbers::pi / 180.0);

// One row of the rest skeleton. Rows stand in the order of ContentCharacters::Bone, since the enum
// value is used as the index, and a parent's row comes before its children's, which figure() needs
// to sum the offsets in a single pass.
struct BoneRest
{
    const char* name;
    // Index of the parent's row, or -1 for the root.
    int parent;
    Point offset; // from the parent, in the parent's frame
};

// The figure faces -z (towards the board); its right-hand side is -x.
const BoneRest kBones[ContentCharacters::kBoneCount] = {
    {"spine_base", -1, {0.0f, 100.0f, 0.0f}}, {"spine", 0, {0.0f, 30.0f, 0.0f}},
    {"head", 1, {0.0f, 30.0f, 0.0f}},         {"r_shoulder", 1, {-20.0f, 25.0f, 0.0f}},
    {"r_elbow", 3, {0.0f, -30.0f, 0.0f}},     {"r_hand", 4, {0.0f, -28.0f, 0.0f}},
    {"r_dart", 5, {0.0f, -8.0f, 0.0f}},       {"l_shoulder", 1, {20.0f, 25.0f, 0.0f}},
    {"l_elbow", 7, {0.0f, -30.0f, 0.0f}},     {"r_hip", 0, {-10.0f, 0.0f, 0.0f}},
    {"r_knee", 9, {0.0f, -50.0f, 0.0f}},      {"l_hip", 0, {10.0f, 0.0f, 0.0f}},
    {"l_knee", 11, {0.0f, -50.0f, 0.0f}},
};

// One key pose of the figure. Arm and leg angles turn about the figure's x axis: a negative
// angle swings a hanging limb forward (to -z), -180 degrees points it straight up.
struct Pose
{
    // Measured from the start of the animation; poses are listed in rising time, and the last one
    // sets the animation's length.
    float time = 0.0f; // ms
    // Place of "spine_base" in the hall. Its height of 100 is the legs' length, two limbs of 50,
    // so the feet rest at y = 0.
    Point root = ContentCharacters::kAtOche;
    float yaw = 0.0f; // degrees; the figure faces (sin yaw, 0, -cos yaw)
    float lean = 0.0f;
    float head = 0.0f;
    float rShoulder = 0.0f, rElbow = 0.0f, lShoulder = 0.0f, lElbow = 0.0f;
    float rHip = 0.0f, rKnee = 0.0f, lHip = 0.0f, lKnee = 0.0f;
};

// Quaternion (x, y, z, w) for a turn about x, built from half the angle: -80 degrees gives x =
// sin(-40) = -0.643 and w = cos(-40) = 0.766.
void aboutX(float degrees, float rotation[4])
{
    const float half = degrees * kDegrees * 0.5f;
    rotation[0] = std::sin(half);
    rotation[1] = rotation[2] = 0.0f;
    rotation[3] = std::cos(half);
}

void aboutY(float degrees, float rotation[4])
{
    const float half = degrees * kDegrees * 0.5f;
    rotation[0] = rotation[2] = 0.0f;
    rotation[1] = std::sin(half);
    rotation[3] = std::cos(half);
}

// The facing of a walk from `from` to `to`, in degrees.
float heading(const Point& from, const Point& to)
{
    // atan2 takes x first and the negated z second, so 0 means facing -z, as Pose::yaw counts it.
    // From kOffStage to kWaiting the move is (-170, -50) in x and z, which gives atan2(-170, 50),
    // about -73.6 degrees.
    return std::atan2(to[0] - from[0], -(to[2] - from[2])) / kDegrees;
}

// Turns key poses into one track per bone, with a key in every track for every pose even where a
// bone does not move. `poses` must not be empty, because the end time is read from its last
// element; animation() checks this before calling.
tools::AnimFile animationOf(const std::vector<Pose>& poses)
{
    tools::AnimFile anim;
    anim.endTime = static_cast<uint32_t>(std::lround(poses.back().time));
    anim.tracks.resize(ContentCharacters::kBoneCount);
    for (const Pose& pose : poses)
    {
        const auto time = static_cast<uint32_t>(std::lround(pose.time));
        for (int bone = 0; bone < ContentCharacters::kBoneCount; ++bone)
        {
            tools::AnimKey key;
            key.time = time;
            // Key positions are relative to the parent, so each bone repeats its rest offset;
            // leaving this out would pull the limbs away from the joints the model was built with.
            for (int i = 0; i < 3; ++i)
                key.position[i] = kBones[bone].offset[static_cast<std::size_t>(i)];
            switch (bone)
            {
            case ContentCharacters::kSpineBase:
                // The root has no parent, so its position is the figure's place in the hall and
                // replaces the rest offset set above.
                for (int i = 0; i < 3; ++i)
                    key.position[i] = pose.root[static_cast<std::size_t>(i)];
                aboutY(pose.yaw, key.rotation);
                break;
            case ContentCharacters::kSpine:
                aboutX(pose.lean, key.rotation);
                break;
            case ContentCharacters::kHead:
                aboutX(pose.head, key.rotation);
                break;
            case ContentCharacters::kRightShoulder:
                aboutX(pose.rShoulder, key.rotation);
                break;
            case ContentCharacters::kRightElbow:
                aboutX(pose.rElbow, key.rotation);
                break;
            case ContentCharacters::kLeftShoulder:
                aboutX(pose.lShoulder, key.rotation);
                break;
            case ContentCharacters::kLeftElbow:
                aboutX(pose.lElbow, key.rotation);
                break;
            case ContentCharacters::kRightHip:
                aboutX(pose.rHip, key.rotation);
                break;
            case ContentCharacters::kRightKnee:
                aboutX(pose.rKnee, key.rotation);
                break;
            case ContentCharacters::kLeftHip:
                aboutX(pose.lHip, key.rotation);
                break;
            case ContentCharacters::kLeftKnee:
                aboutX(pose.lKnee, key.rotation);
                break;
            // The right hand and the dart bone have no angle in Pose: they keep the rotation a new
            // AnimKey holds and simply follow the forearm.
            default:
                break;
            }
            anim.tracks[static_cast<std::size_t>(bone)].push_back(key);
        }
    }
    return anim;
}

// An upright pose with every limb angle at zero; the other poses start from it or from a copy of
// one and change only what differs.
Pose standing(float time, const Point& root, float yaw = 0.0f)
{
    Pose pose;
    pose.time = time;
    pose.root = root;
    pose.yaw = yaw;
    return pose;
}

// A walk from `from` to `to` starting at `start` ms, a step every 500 ms, then a turn to
// face `endYaw`. Appends its poses and returns its footstep times.
std::vector<float> walk(std::vector<Pose>& poses, float start, const Point& from, const Point& to,
                        float endYaw)
{
    const float dx = to[0] - from[0], dz = to[2] - from[2];
    const float distance = std::sqrt(dx * dx + dz * dz);
    // Rounding up keeps a step at 45 units or less, and even a very short walk takes two steps.
    // From kOffStage to kWaiting is about 177.2 units: 177.2 / 45 = 3.94, so 4 steps of about 44.3
    // units.
    const int steps = std::max(2, static_cast<int>(std::ceil(distance / 45.0f)));
    const float yaw = heading(from, to);
    std::vector<float> footsteps;
    // Two keys per step, 250 ms apart, with both ends included. The last index, steps * 2, is
    // even, so the walk always finishes with the feet together, ready for the standing pose that
    // follows.
    for (int quarter = 0; quarter <= steps * 2; ++quarter)
    {
        const float f = static_cast<float>(quarter) / static_cast<float>(steps * 2);
        Pose pose = standing(start + 250.0f * static_cast<float>(quarter),
                             {from[0] + dx * f, from[1], from[2] + dz * f}, yaw);
        const int phase = quarter % 4; // 0 and 2 feet together, 1 right leg ahead, 3 left
        const float swing = phase == 1 ? -25.0f : (phase == 3 ? 25.0f : 0.0f);
        pose.rHip = swing;
        pose.lHip = -swing;
        pose.rKnee = pose.lKnee = phase % 2 ? 10.0f : 0.0f;
        // Each arm swings against the leg on its own side, at 0.6 of the angle: with the right leg
        // at -25 degrees the right arm is at 15 and the left at -15.
        pose.rShoulder = -swing * 0.6f;
        pose.lShoulder = swing * 0.6f;
        // A foot lands whenever the feet come together, except at the very start, so there is one
        // footstep per step. A walk of 4 steps starting at 200 ms gives 700, 1200, 1700 and 2200.
        if (quarter > 0 && phase % 2 == 0)
            footsteps.push_back(pose.time);
        poses.push_back(pose);
    }
    // Legs and arms are already back at zero here or return to it within these 300 ms, while the
    // figure turns on the spot from its walking direction to `endYaw`.
    poses.push_back(standing(poses.back().time + 300.0f, to, endYaw));
    return footsteps;
}

// The throw, state by state: the aim pose, the throw up to the release, the follow-through.
// The dart leaves the hand at the end of the throw, the arm straight out and a little up.
std::vector<Pose> throwPoses(int number, float pace)
{
    // The three states join up: state 1 begins and ends on this pose, state 2 begins on it and
    // ends on `release`, and state 3 begins on `release`. Changing either pose here keeps the
    // joins intact; changing it inside one branch would make the arm jump between states.
    Pose aim = standing(0.0f, ContentCharacters::kAtOche);
    aim.rShoulder = -80.0f;
    aim.rElbow = -80.0f;
    aim.lean = -4.0f;
    // Copied from `aim`, so its time is 0. State 3 relies on that to start at 0, while state 2
    // sets its own time.
    Pose release = aim;
    release.rShoulder = -95.0f;
    release.rElbow = 0.0f;
    if (number == 1)
    {
        // Held over the aim: a small sway of the forearm.
        Pose sway = aim;
        sway.rElbow = -86.0f;
        aim.time = 0.0f;
        sway.time = 500.0f * pace;
        Pose back = aim;
        back.time = 1000.0f * pace;
        return {aim, sway, back};
    }
    if (number == 2)
    {
        // Drawn back, then thrown out to the release.
        Pose drawn = aim;
        drawn.rElbow = -130.0f;
        drawn.time = 200.0f * pace;
        // The end of this state is the moment of release: 380 ms at pace 1, and 456 ms at pace
        // 1.2.
        release.time = 380.0f * pace;
        return {aim, drawn, release};
    }
    Pose follow = release;
    follow.rShoulder = -60.0f;
    follow.lean = -8.0f;
    follow.time = 300.0f * pace;
    // Same pose as `follow` at a later time, so the arm is held still from 300 to 500 ms (times
    // pace).
    Pose settled = follow;
    settled.time = 500.0f * pace;
    return {release, follow, settled};
}

// What one animation is made from. `footsteps` stays empty for a kind without a walk, and
// writeFigure() uses that to decide whether a semaphore file is needed.
struct AnimationParts
{
    std::vector<Pose> poses;
    std::vector<float> footsteps;
};

// Picks the key poses by kind and number. An unknown pair falls through every branch and returns
// no poses, which animation() turns into an empty animation. A kind added here must also be listed
// in kMatchKinds to be written with the roster's figures.
AnimationParts animationParts(const std::string& kind, int number)
{
    using C = ContentCharacters;
    AnimationParts out;
    std::vector<Pose>& p = out.poses;
    // Both kinds share the same poses; "human_throw" only runs 1.2 times as long.
    if ((kind == "throw" || kind == "human_throw") && number >= 1 && number <= 3)
        p = throwPoses(number, kind == "throw" ? 1.0f : 1.2f);
    else if (kind == "enter" && number == 1)
    {
        // The figure already faces along its path, so it just stands for the first 200 ms. The
        // walk then lasts until 2200, the turn until 2500, the wave peaks at 2900 and the arm is
        // down at 3500.
        p.push_back(standing(0.0f, C::kOffStage, heading(C::kOffStage, C::kWaiting)));
        out.footsteps = walk(p, 200.0f, C::kOffStage, C::kWaiting, 0.0f);
        Pose wave = standing(p.back().time + 400.0f, C::kWaiting);
        wave.lShoulder = -170.0f;
        p.push_back(wave);
        p.push_back(standing(wave.time + 600.0f, C::kWaiting));
    }
    else if (kind == "ockey" && number == 1)
    {
        // This first key faces yaw 0, while the walk's first key at 100 ms already faces along the
        // path, so the figure turns in those 100 ms. "collect" and "return" 1 open the same way;
        // on the way back from the board the heading is about 158 degrees.
        p.push_back(standing(0.0f, C::kWaiting));
        out.footsteps = walk(p, 100.0f, C::kWaiting, C::kAtOche, 0.0f);
    }
    else if (kind == "collect" && number == 1)
    {
        p.push_back(standing(0.0f, C::kAtOche));
        out.footsteps = walk(p, 100.0f, C::kAtOche, C::kAtBoard, 0.0f);
        // Reaching up to the board to pull the darts out.
        Pose reach = standing(p.back().time + 500.0f, C::kAtBoard);
        reach.rShoulder = -110.0f;
        reach.lean = -6.0f;
        p.push_back(reach);
        Pose pulled = reach;
        pulled.rShoulder = -95.0f;
        pulled.time = reach.time + 600.0f;
        p.push_back(pulled);
        p.push_back(standing(pulled.time + 300.0f, C::kAtBoard));
    }
    else if (kind == "return" && number == 1)
    {
        p.push_back(standing(0.0f, C::kAtBoard));
        out.footsteps = walk(p, 100.0f, C::kAtBoard, C::kWaiting, 0.0f);
    }
    else if (kind == "return" && number == 2)
    {
        // Waiting: a slow breath, looped.
        Pose in = standing(0.0f, C::kWaiting);
        Pose out2 = in;
        out2.time = 1000.0f;
        out2.root[1] += 0.8f;
        out2.lean = 1.5f;
        // A copy of the first pose at a later time, so the loop closes without a jump. "win",
        // "lose" and "Editor_Idle" end on their first pose in the same way.
        Pose back = in;
        back.time = 2000.0f;
        p = {in, out2, back};
    }
    else if (kind == "win" && number == 1)
    {
        Pose up = standing(0.0f, C::kAtOche);
        up.rShoulder = up.lShoulder = -170.0f;
        Pose jump = up;
        jump.time = 300.0f;
        // Raising the root lifts the whole figure, since every other bone hangs from it: from 100
        // to 112 here, and back down at 600 ms.
        jump.root[1] += 12.0f;
        jump.rShoulder = jump.lShoulder = -180.0f;
        Pose down = up;
        down.time = 600.0f;
        Pose pump = up;
        pump.time = 900.0f;
        pump.rElbow = -60.0f;
        Pose back = up;
        back.time = 1200.0f;
        p = {up, jump, down, pump, back};
    }
    else if (kind == "lose" && number == 1)
    {
        Pose slump = standing(0.0f, C::kWaiting);
        slump.head = 25.0f;
        slump.lean = 6.0f;
        Pose shake = slump;
        shake.time = 800.0f;
        shake.head = 30.0f;
        Pose back = slump;
        back.time = 1600.0f;
        p = {slump, shake, back};
    }
    else if (kind == "Editor_Idle" && number == 1)
    {
        // The player editor's figure stands where the editor puts it.
        const Point rest = kBones[ContentCharacters::kSpineBase].offset;
        // Uses the root's rest offset (0, 100, 0) instead of a spot in the hall, so the idle keeps
        // the figure centred on its own origin.
        Pose in = standing(0.0f, rest);
        Pose breath = in;
        breath.time = 1200.0f;
        breath.root[1] += 0.8f;
        breath.lShoulder = -5.0f;
        breath.rShoulder = -5.0f;
        Pose back = in;
        back.time = 2400.0f;
        p = {in, breath, back};
    }
    return out;
}

// A box between two corners in the figure's rest pose, every vertex bound to `bone`.
void addBox(tools::BonedModelSection& section, const Point& low, const Point& high, int bone)
{
    // `low` must not exceed `high` on any axis: swapped corners would turn the faces inside out
    // while the normals stayed as they are.
    const float x0 = low[0], y0 = low[1], z0 = low[2], x1 = high[0], y1 = high[1], z1 = high[2];
    // Corners run the same way round on all six faces, so the cross product of a triangle's edges
    // points into the box. A new face has to keep that order, or it would be culled differently
    // from its neighbours. On the four upright faces the first two corners are the upper edge.
    const std::array<std::array<Point, 4>, 6> faces = {{
        {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}}, // top
        {{{x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0}}}, // bottom
        {{{x1, y1, z0}, {x0, y1, z0}, {x0, y0, z0}, {x1, y0, z0}}}, // front (-z)
        {{{x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}, {x0, y0, z1}}}, // back
        {{{x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}}}, // +x side... -x
        {{{x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1}}},
    }};
    const Point normals[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    // The first two corners take v = 0, so an upright face shows the texture's lighter row along
    // its top and the darker one along its bottom.
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int f = 0; f < 6; ++f)
    {
        // Taken before the face's vertices are added, so it indexes the first of them. Corners are
        // not shared between faces, because each face needs its own normal: a box costs 24
        // vertices and 12 triangles. Indices are 16-bit, which caps a section at 65536 vertices.
        const auto first = static_cast<uint16_t>(section.vertices.size());
        for (int i = 0; i < 4; ++i)
        {
            tools::BonedModelVertex v;
            for (int k = 0; k < 3; ++k)
            {
                v.position[k] = faces[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)]
                                     [static_cast<std::size_t>(k)];
                v.normal[k] = normals[f][static_cast<std::size_t>(k)];
            }
            v.texCoord[0] = uv[i][0];
            v.texCoord[1] = uv[i][1];
            // One bone at full weight makes the box move rigidly with its joint, without bending.
            v.bones[0] = static_cast<uint8_t>(bone);
            v.weights[0] = 1.0f;
            section.vertices.push_back(v);
        }
        section.triangles.push_back(
            {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
        section.triangles.push_back(
            {first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
    }
}

// The colours of a figure: skin, shirt, trousers (0xAARRGGBB).
struct FigureLook
{
    uint32_t skin, shirt, trousers;
};

// Listed in the order of kRoster, because write() pairs kLooks[i] with kRoster[i]. The assertion
// below catches a missing look, but not two that are swapped.
const FigureLook kLooks[] = {
    {0xFFE0B090u, 0xFF3060A0u, 0xFF303040u}, {0xFFE0B090u, 0xFF2050C0u, 0xFF202028u},
    {0xFFD8A880u, 0xFFC02020u, 0xFF282020u}, {0xFFE8C0A0u, 0xFF20A040u, 0xFF303030u},
    {0xFFC89070u, 0xFFE0C020u, 0xFF1C1C3Cu}, {0xFFE0B898u, 0xFF8020A0u, 0xFF202020u},
    {0xFFF0C8A8u, 0xFFF08020u, 0xFF2A2A2Au}, {0xFFD0A078u, 0xFF404040u, 0xFF101010u},
    {0xFFE4B490u, 0xFF20A0C0u, 0xFF242424u}, {0xFFB88060u, 0xFFF0F0F0u, 0xFF202040u},
    {0xFFE0B090u, 0xFF802020u, 0xFF181818u},
};
static_assert(std::size(kLooks) == kRosterSize, "a look for every roster entry");
// The player skins' shirt and trousers colours, by the skin code's second and third digit.
const uint32_t kSkinShirts[4] = {0xFF3060A0u, 0xFFA03030u, 0xFF30A050u, 0xFFD0B030u};
const uint32_t kSkinTrousers[4] = {0xFF303040u, 0xFF1A1A1Au, 0xFF504030u, 0xFF606070u};
constexpr uint32_t kHumanSkinTone = 0xFFE0B090u;

// The order skin, shirt, trousers is fixed: partShaders() and writeFigure() match textures and
// colours to these names by index.
const char* const kParts[] = {"skin", "shirt", "trousers"};
// The figures and darts stand in the venue: they draw with its opaque brushes, before the
// lens flares and the screen's panels and pictures (ContentScreenLayer).
constexpr const char* kOpaqueSort = "sort 0";

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string solidTexture(uint32_t argb)
{
    ContentImage image(8, 8, argb);
    // A lighter top row and darker bottom row give the boxes some shape.
    for (int x = 0; x < 8; ++x)
    {
        image.set(x, 0, mixColour(argb, 0xFFFFFFFFu, 0.25f));
        image.set(x, 7, mixColour(argb, 0xFF000000u, 0.3f));
    }
    return image.tga();
}

// The shader script naming each part's texture: `names[i]` maps `textures[i]`.
std::string partShaders(const std::string& prefix, const std::array<std::string, 3>& textures)
{
    // Shader names carry the same prefix and part name that figure() puts after
    // "Models\\Players\\" in its sections, so a renamed part has to change in both places.
    std::vector<tools::ShaderText> shaders;
    for (int i = 0; i < 3; ++i)
        shaders.push_back({prefix + kParts[i],
                           {kOpaqueSort},
                           {{{"map " + textures[static_cast<std::size_t>(i)]}}}});
    return tools::writeShaderScript(shaders);
}

// Writes a figure of `look` under `name` with the animations of `kinds`.
void writeFigure(ContentOutput& out, const std::string& name, const std::string& prefix,
                 const FigureLook& look, const std::vector<std::pair<std::string, int>>& kinds)
{
    std::array<std::string, 3> textures;
    const uint32_t colours[3] = {look.skin, look.shirt, look.trousers};
    for (int i = 0; i < 3; ++i)
    {
        textures[static_cast<std::size_t>(i)] =
            "Textures/Players/" + name + "_" + kParts[i] + ".tga";
        out.write(textures[static_cast<std::size_t>(i)], solidTexture(colours[i]));
    }
    tools::Character character;
    character.name = name;
    character.model = ContentCharacters::figure(prefix);
    character.handBone = ContentCharacters::kDartBoneName;
    character.shaderText = partShaders(prefix, textures);
    bool hasWalks = false;
    // `count` has to agree with the numbers animationParts() knows: a higher one would add empty
    // animations to the set.
    for (const auto& [kind, count] : kinds)
    {
        tools::CharacterAnimations set;
        set.stem = kind;
        for (int n = 1; n <= count; ++n)
        {
            set.files.push_back(ContentCharacters::animation(kind, n));
            // The poses are built a second time here, because the AnimFile from animation() does
            // not carry the footstep times.
            const std::vector<float> steps = animationParts(kind, n).footsteps;
            if (!steps.empty())
            {
                // A single walk in any of the kinds is enough to give the character its footstep
                // config and sound bank. A figure written without kinds, such as the editor's,
                // gets neither.
                hasWalks = true;
                // Semaphore 1 marks each footfall, for the footstep sounds.
                tools::SemaFile sema;
                sema.tracks.push_back({1, steps});
                out.write("Resources/Animations/Players/" + name + "/" + kind + "_" +
                              std::to_string(n) + ".sema",
                          tools::writeSema(sema));
            }
        }
        character.animations.push_back(set);
    }
    if (hasWalks)
    {
        // Semaphore 1 (a footfall) plays a footstep from the bank the front end keeps loaded.
        character.animConfigText =
            tools::AnimConfigWriter()
                .semaphore(1, {"sound", ContentCharacters::kFootstepBone, "footstep_1", "footstep_2"})
                .text();
        character.audioBank = ContentCharacters::kFootstepBank;
    }
    // A problem is only reported on stderr; the character's files are written all the same.
    const std::string problem = tools::characterProblem(character);
    if (!problem.empty())
        std::fprintf(stderr, "zezov_content: character %s: %s\n", name.c_str(), problem.c_str());
    for (const auto& [path, bytes] : tools::writeCharacter(character))
        out.write(path, bytes);
}

// A camera path: one bone whose rotation turns the camera half round (to look along -z,
// at the stage) and tilts it down by `pitch` degrees, and whose position runs through `points`
// evenly over `duration` ms.
std::string cameraPath(const std::vector<Point>& points, uint32_t duration, float pitch = 0.0f)
{
    // With the turn at 180 degrees the product comes down to about (0, cos(pitch/2),
    // -sin(pitch/2), 0). For a pitch of 9 that is (0, 0.997, -0.078, 0).
    float turn[4], tilt[4];
    aboutY(180.0f, turn);
    aboutX(pitch, tilt);
    // The turn after the tilt: (x, y, z, w) quaternions multiplied as turn * tilt.
    const float rotation[4] = {
        turn[3] * tilt[0] + turn[0] * tilt[3] + turn[1] * tilt[2] - turn[2] * tilt[1],
        turn[3] * tilt[1] - turn[0] * tilt[2] + turn[1] * tilt[3] + turn[2] * tilt[0],
        turn[3] * tilt[2] + turn[0] * tilt[1] - turn[1] * tilt[0] + turn[2] * tilt[3],
        turn[3] * tilt[3] - turn[0] * tilt[0] - turn[1] * tilt[1] - turn[2] * tilt[2]};
    tools::AnimFile anim;
    anim.endTime = duration;
    anim.tracks.resize(1);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        tools::AnimKey key;
        // Needs at least two points, since the divisor is their number less one. Multiplying
        // before dividing keeps the integer times exact enough for the last key to land on
        // `duration`: three points over 4000 ms give 0, 2000 and 4000.
        key.time = static_cast<uint32_t>(duration * i / (points.size() - 1));
        for (int k = 0; k < 3; ++k)
            key.position[k] = points[i][static_cast<std::size_t>(k)];
        for (int k = 0; k < 4; ++k)
            key.rotation[k] = rotation[k];
        anim.tracks[0].push_back(key);
    }
    return tools::writeAnim(anim);
}

// Kinds written for every roster figure, each with the number of its animations, counted from 1.
// "Editor_Idle" is left out because write() stores it separately.
const std::vector<std::pair<std::string, int>> kMatchKinds = {
    {"enter", 1},   {"ockey", 1},  {"throw", 3}, {"human_throw", 3},
    {"collect", 1}, {"return", 2}, {"win", 1},   {"lose", 1}};

// The dart designs' file names, by design number 0-10.
const char* const kDartNames[] = {"Dart",           "Dart_unionjack", "Dart_brindle",
                                  "Dart_stroud",    "Dart_ashworth",  "Dart_fairclough",
                                  "Dart_kroeskamp", "Dart_pellow",    "Dart_hadley",
                                  "Dart_tennant",   "Dart_hollins"};
// Same order and length as kDartNames; writeDarts() reads both with the design number.
const uint32_t kFlightColours[] = {0xFFE0E0E0u, 0xFF2040C0u, 0xFF20A040u, 0xFFC02020u,
                                   0xFFE0A020u, 0xFF8020C0u, 0xFFF07020u, 0xFF20C0C0u,
                                   0xFF2060E0u, 0xFFC0C020u, 0xFFE02080u};

void writeDarts(ContentOutput& out)
{
    for (int design = 0; design <= 10; ++design)
    {
        const std::string name = kDartNames[design];
        const std::string texture = "Textures/Zezov/" + name + ".tga";
        // The upper half of the texture is the barrel's steel, the lower half the flights.
        ContentImage image(8, 8, 0xFFB0B4BCu);
        image.fillRect(0, 4, 8, 4, kFlightColours[design]);
        out.write(texture, image.tga());
        out.write("Models/Zezov/" + name + ".shader",
                  tools::writeShaderScript(
                      {{lowered(name), {"cull none", kOpaqueSort}, {{{"map " + texture}}}}}));
        out.write("Models/Zezov/" + name + ".model",
                  tools::writeBonedModel(ContentCharacters::dart(design)));
        tools::BonedModelScript script;
        script.models = {"Models/Zezov/" + name + ".model"};
        script.shader = "Models/Zezov/" + name + ".shader";
        out.write("Scripts/BonedModels/Zezov/" + name + ".bonedmodel",
                  tools::writeBonedModelScript(script));
    }
}

} // namespace

tools::BonedModelFile ContentCharacters::figure(const std::string& shaderPrefix)
{
    tools::BonedModelFile model;
    model.header = 7;
    // Rest positions in the figure's frame: the bones' offsets summed down the chains.
    std::array<Point, kBoneCount> at{};
    // Parents come first in kBones, so at[parent] is complete when a child reads it. The right
    // hand, for example, ends at height 100 + 30 + 25 - 30 - 28 = 97.
    for (int i = 0; i < kBoneCount; ++i)
    {
        tools::BonedModelBone bone;
        bone.name = kBones[i].name;
        bone.parent = kBones[i].parent;
        for (int k = 0; k < 3; ++k)
        {
            bone.position[k] = kBones[i].offset[static_cast<std::size_t>(k)];
            at[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
                bone.position[k] +
                (bone.parent >= 0
                     ? at[static_cast<std::size_t>(bone.parent)][static_cast<std::size_t>(k)]
                     : 0.0f);
        }
        model.bones.push_back(bone);
    }
    // Corners of a box hanging from a bone: its top face is centred on the joint, so the box
    // swings from there when the bone turns.
    const auto below = [&](int bone, float halfX, float length, float halfZ)
    {
        const Point& p = at[static_cast<std::size_t>(bone)];
        return std::pair<Point, Point>{{p[0] - halfX, p[1] - length, p[2] - halfZ},
                                       {p[0] + halfX, p[1], p[2] + halfZ}};
    };
    tools::BonedModelSection skin, shirt, trousers;
    skin.shaderName = "Models\\Players\\" + shaderPrefix + "skin";
    shirt.shaderName = "Models\\Players\\" + shaderPrefix + "shirt";
    trousers.shaderName = "Models\\Players\\" + shaderPrefix + "trousers";
    // Head, hands.
    const Point& head = at[kHead];
    addBox(skin, {head[0] - 9.0f, head[1], head[2] - 10.0f},
           {head[0] + 9.0f, head[1] + 24.0f, head[2] + 10.0f}, kHead);
    for (const int hand : {kRightHand})
    {
        const auto [low, high] = below(hand, 3.5f, 9.0f, 3.5f);
        addBox(skin, low, high, hand);
    }
    {
        // The skeleton has no left hand bone, so the hand is bound to the elbow. The elbow is at
        // height 125; reaching 36 down gives 89, and the hand fills 89 to 98, just where the left
        // forearm's box of 27 ends.
        const auto [low, high] = below(kLeftElbow, 3.5f, 36.0f, 3.5f);
        addBox(skin, {low[0], low[1], low[2]}, {high[0], low[1] + 9.0f, high[2]}, kLeftElbow);
    }
    // Chest and belly, upper arms and forearms.
    const Point& base = at[kSpineBase];
    // The chest (130 to 160) follows kSpine and the belly (96 to 130) the root, so a lean tips
    // chest, head and arms while belly and legs stay upright.
    addBox(shirt, {base[0] - 17.0f, base[1] + 30.0f, base[2] - 11.0f},
           {base[0] + 17.0f, base[1] + 60.0f, base[2] + 11.0f}, kSpine);
    addBox(shirt, {base[0] - 16.0f, base[1] - 4.0f, base[2] - 11.0f},
           {base[0] + 16.0f, base[1] + 30.0f, base[2] + 11.0f}, kSpineBase);
    for (const int upper : {kRightShoulder, kLeftShoulder})
    {
        const auto [low, high] = below(upper, 5.0f, 30.0f, 5.0f);
        addBox(shirt, low, high, upper);
    }
    for (const auto& [fore, length] : {std::pair{kRightElbow, 28.0f}, std::pair{kLeftElbow, 27.0f}})
    {
        const auto [low, high] = below(fore, 4.0f, length, 4.0f);
        addBox(shirt, low, high, fore);
    }
    // Thighs and shins.
    for (const int hip : {kRightHip, kLeftHip})
    {
        const auto [low, high] = below(hip, 7.0f, 50.0f, 7.0f);
        addBox(trousers, low, high, hip);
        // hip + 1 is the knee on the same side, which holds only while each knee directly follows
        // its hip in the Bone enum.
        const auto [shinLow, shinHigh] = below(hip + 1, 6.0f, 50.0f, 6.0f);
        addBox(trousers, shinLow, shinHigh, hip + 1);
    }
    model.sections = {skin, shirt, trousers};
    return model;
}

tools::AnimFile ContentCharacters::animation(const std::string& kind, int number)
{
    const AnimationParts parts = animationParts(kind, number);
    // Every kind animationParts() knows yields at least three poses, so this catches the unknown
    // ones and keeps animationOf() from reading the last element of an empty list.
    if (parts.poses.size() < 2)
        return {};
    return animationOf(parts.poses);
}

tools::BonedModelFile ContentCharacters::dart(int design)
{
    tools::BonedModelFile model;
    model.header = 7;
    tools::BonedModelBone root;
    root.name = "root";
    model.bones.push_back(root);
    tools::BonedModelSection section;
    // A design outside 0-10 falls back to design 0 instead of reading past the name table. The
    // geometry is the same for every design; only this name differs.
    section.shaderName = std::string("Models\\Zezov\\") +
                         lowered(kDartNames[design < 0 || design > 10 ? 0 : design]);
    const auto vertex = [](float x, float y, float z, float u, float v)
    {
        tools::BonedModelVertex out;
        out.position[0] = x;
        out.position[1] = y;
        out.position[2] = z;
        out.texCoord[0] = u;
        out.texCoord[1] = v;
        out.bones[0] = 0;
        out.weights[0] = 1.0f;
        return out;
    };
    const auto quad = [&](const std::array<tools::BonedModelVertex, 4>& corners)
    {
        const auto first = static_cast<uint16_t>(section.vertices.size());
        section.vertices.insert(section.vertices.end(), corners.begin(), corners.end());
        section.triangles.push_back(
            {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
        section.triangles.push_back(
            {first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
    };
    // The point and barrel as two crossed strips from the tip (-1.7) to the shaft's end
    // (7.5), steel; the flights as two crossed fins from 7.5 to 11.3, in the design's colour.
    const float barrel = 0.35f, fin = 1.2f;
    // The strips take v from 0.1 to 0.4 and the fins from 0.6 to 0.9. On the 8-texel texture 0.4
    // is row position 3.2 and 0.6 is 4.8, so bilinear filtering at full size does not mix steel
    // with flight colour across the middle.
    quad({vertex(-barrel, 0, -1.7f, 0.1f, 0.1f), vertex(barrel, 0, -1.7f, 0.9f, 0.1f),
          vertex(barrel, 0, 7.5f, 0.9f, 0.4f), vertex(-barrel, 0, 7.5f, 0.1f, 0.4f)});
    quad({vertex(0, -barrel, -1.7f, 0.1f, 0.1f), vertex(0, barrel, -1.7f, 0.9f, 0.1f),
          vertex(0, barrel, 7.5f, 0.9f, 0.4f), vertex(0, -barrel, 7.5f, 0.1f, 0.4f)});
    quad({vertex(-fin, 0, 7.5f, 0.1f, 0.6f), vertex(fin, 0, 7.5f, 0.9f, 0.6f),
          vertex(fin, 0, 11.3f, 0.9f, 0.9f), vertex(-fin, 0, 11.3f, 0.1f, 0.9f)});
    quad({vertex(0, -fin, 7.5f, 0.1f, 0.6f), vertex(0, fin, 7.5f, 0.9f, 0.6f),
          vertex(0, fin, 11.3f, 0.9f, 0.9f), vertex(0, -fin, 11.3f, 0.1f, 0.9f)});
    model.sections.push_back(section);
    return model;
}

// Writes everything the characters need. Roster figures take the match animations; the editor's
// figure takes none.
void ContentCharacters::write(ContentOutput& out)
{
    for (int i = 0; i < kRosterSize; ++i)
    {
        const std::string key = kRoster[i].key;
        // The human figure's sections take the player skins' names.
        const std::string prefix = i == kHumanEntry ? "" : lowered(key) + "_";
        writeFigure(out, key, prefix, kLooks[i], kMatchKinds);
        const std::string folder = "Resources/Animations/Players/" + key + "/";
        // The walk-on's camera follows the figure in from the side of the hall, inside its
        // walls (the hall ends 600 units in front of the board), looking down at the stage; the
        // winner's sways in front of the stage until the result screen closes.
        out.write(folder + "enter_1.campath", cameraPath({{230.0f, 205.0f, 590.0f},
                                                          {160.0f, 200.0f, 585.0f},
                                                          {100.0f, 195.0f, 580.0f}},
                                                         4000, 9.0f));
        // The first and last points are the same, so the sway ends where it began; the camera is
        // at the far side at 3000 ms.
        out.write(folder + "win_1.campath",
                  cameraPath(
                      {{-70.0f, 170.0f, 420.0f}, {70.0f, 175.0f, 420.0f}, {-70.0f, 170.0f, 420.0f}},
                      6000));
    }
    // The player editor's figure and its idle, and the sixteen player skins.
    writeFigure(out, "Human_1_1_1", "", kLooks[kHumanEntry], {});
    // The figure above was written without kinds, so its idle is stored here by itself, in the
    // "Human" folder.
    tools::AnimFile idle = animation("Editor_Idle", 1);
    out.write("Resources/Animations/Players/Human/Editor_Idle.anim", tools::writeAnim(idle));
    const std::string skinTexture = "Textures/Players/skin_tone.tga";
    out.write(skinTexture, solidTexture(kHumanSkinTone));
    // `b` picks the shirt and `c` the trousers, giving sixteen shader scripts that define the same
    // three unprefixed names as the human figure's own, each with different textures. The shirt
    // and trousers textures come round four times each with identical bytes.
    for (int b = 1; b <= 4; ++b)
        for (int c = 1; c <= 4; ++c)
        {
            const std::string shirt = "Textures/Players/shirt_" + std::to_string(b) + ".tga";
            const std::string trousers = "Textures/Players/trousers_" + std::to_string(c) + ".tga";
            out.write(shirt, solidTexture(kSkinShirts[b - 1]));
            out.write(trousers, solidTexture(kSkinTrousers[c - 1]));
            out.write("Shaders/Players/Human_1_" + std::to_string(b) + "_" + std::to_string(c) +
                          ".shader",
                      partShaders("", {skinTexture, shirt, trousers}));
        }
    writeDarts(out);
}

} // namespace content
