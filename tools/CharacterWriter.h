#pragma once

#include "tools/AnimWriter.h"
#include "tools/BonedModelWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace tools
{

// The animations of one kind of a player character ("throw", "human_throw", "collect",
// "return", "enter", "ockey", "win", "lose"), numbered from 1 in this order.
struct CharacterAnimations
{
    std::string stem;
    std::vector<AnimFile> files;
};

// A player character: its model, the bone that holds the dart, an optional shader file's
// text for its sections, and its animations.
struct Character
{
    std::string name;
    BonedModelFile model;
    std::string handBone;
    std::string shaderText;
    std::vector<CharacterAnimations> animations;
    // An optional anim-configuration file's text (its semaphore events) and the audio bank
    // its sound events play from (the bank's resource name).
    std::string animConfigText;
    std::string audioBank;
};

// What keeps the character from making valid files (empty when it is valid): an empty
// name, a hand bone the skeleton lacks, an empty animation stem, or a problem of the model
// or of an animation as their writers report it.
std::string characterProblem(const Character& character);

// The character's files as (path below the game folder, bytes): the model
// "Models/Players/<name>.model", its shader "Models/Players/<name>.shader" when given, the
// script "Scripts/BonedModels/<name>.bonedmodel" that tags the hand bone as "dart" (and names
// the anim configuration "Scripts/BonedModels/<name>.animcfg" and the audio bank when given), and
// "Resources/Animations/Players/<name>/<stem>_<i>.anim" for each animation. Empty when
// characterProblem finds a problem.
std::vector<std::pair<std::string, std::string>> writeCharacter(const Character& character);

} // namespace tools
