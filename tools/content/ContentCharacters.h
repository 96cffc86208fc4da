#pragma once

#include "tools/AnimWriter.h"
#include "tools/BonedModelWriter.h"

#include <array>
#include <string>

namespace content
{

class ContentOutput;

// The match's characters and darts: one skinned figure of boxes per roster key ("Human" and
// the ten professionals), with its animations, camera paths and footstep semaphores; the
// player editor's "Human_1_1_1" figure, its sixteen skins and its idle; the eleven dart
// designs. The figures share one skeleton: "spine_base" carries the figure through the
// hall (the match leaves the player at the world origin), the right arm throws and the
// bone tagged "dart" holds the dart.
class ContentCharacters
{
public:
    // Bones of the shared skeleton, in file order.
    enum Bone
    {
        kSpineBase,
        kSpine,
        kHead,
        kRightShoulder,
        kRightElbow,
        kRightHand,
        kDartBone,
        kLeftShoulder,
        kLeftElbow,
        kRightHip,
        kRightKnee,
        kLeftHip,
        kLeftKnee,
        kBoneCount
    };
    static constexpr const char* kDartBoneName = "r_dart";
    // Where the footsteps of the walks sound from, and the bank that holds them.
    static constexpr const char* kFootstepBone = "r_knee";
    static constexpr const char* kFootstepBank = "Scripts/AudioScripts/Other.audio";

    // Where the figure's "spine_base" stands: throwing at the oche, waiting beside it, at
    // the board collecting, and off stage before the walk-on.
    static constexpr std::array<float, 3> kAtOche = {0.0f, 100.0f, 250.0f};
    static constexpr std::array<float, 3> kWaiting = {110.0f, 100.0f, 290.0f};
    static constexpr std::array<float, 3> kAtBoard = {20.0f, 100.0f, 65.0f};
    static constexpr std::array<float, 3> kOffStage = {280.0f, 100.0f, 340.0f};

    // The figure of a roster key; `shaderPrefix` starts its section shaders' names (the
    // human figures use none, so that the player skins replace theirs).
    static tools::BonedModelFile figure(const std::string& shaderPrefix);
    // An animation of the figure by kind and number, as the match loads them ("throw" 2 is
    // the throw up to the release, "collect" 1 the walk to the board, ...); a kind or
    // number the figure lacks gives an empty animation.
    static tools::AnimFile animation(const std::string& kind, int number);
    // The dart model of a design (0-10): tip at -1.7 on its z axis, flights up to 11.3.
    static tools::BonedModelFile dart(int design);

    static void write(ContentOutput& out);
};

} // namespace content
