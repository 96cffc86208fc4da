/*
 * Gathers the files of one player character in memory as pairs of path and bytes. characterProblem
 * checks the parts first, using the model's and animations' own checks, and writeCharacter returns
 * nothing if it reports a problem. The script refers to the other files by path, so each path is
 * built once or from the same stem as the file it names.
 */
#include "tools/CharacterWriter.h"

#include "tools/BonedModelScriptWriter.h"

namespace tools
{

std::string characterProblem(const Character& character)
{
    if (character.name.empty())
        return "the character has no name";
    // An empty hand bone passes, and writeCharacter then leaves out the tag; a name that is given
    // must match a bone exactly.
    bool hand = character.handBone.empty();
    for (const BonedModelBone& bone : character.model.bones)
        hand = hand || bone.name == character.handBone;
    if (!hand)
        return "the hand bone \"" + character.handBone + "\" is not in the skeleton";
    const std::string model = bonedModelProblem(character.model);
    if (!model.empty())
        return "model: " + model;
    for (const CharacterAnimations& set : character.animations)
    {
        if (set.stem.empty())
            return "an animation set has no stem";
        for (size_t i = 0; i < set.files.size(); ++i)
        {
            const std::string anim = animFileProblem(set.files[i]);
            // Numbered from 1 to match the file name: the second file of "throw" is reported as
            // "throw_2".
            if (!anim.empty())
                return set.stem + "_" + std::to_string(i + 1) + ": " + anim;
        }
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> writeCharacter(const Character& character)
{
    if (!characterProblem(character).empty())
        return {};
    std::vector<std::pair<std::string, std::string>> files;
    const std::string stem = "Models/Players/" + character.name;
    files.emplace_back(stem + ".model", writeBonedModel(character.model));
    BonedModelScript script;
    script.models = {stem + ".model"};
    if (!character.shaderText.empty())
    {
        files.emplace_back(stem + ".shader", character.shaderText);
        // Set only when the file is added, so the script never names a shader that is not in the
        // result.
        script.shader = stem + ".shader";
    }
    if (!character.handBone.empty())
        script.tagBones = {{"dart", character.handBone}};
    if (!character.animConfigText.empty())
    {
        script.animConfig = "Scripts/BonedModels/" + character.name + ".animcfg";
        files.emplace_back(script.animConfig, character.animConfigText);
    }
    // May be empty: the script writer then skips the audio line.
    script.audio = character.audioBank;
    files.emplace_back("Scripts/BonedModels/" + character.name + ".bonedmodel",
                       writeBonedModelScript(script));
    const std::string folder = "Resources/Animations/Players/" + character.name + "/";
    // The position in the set gives the number, so reordering a set's files renames them.
    for (const CharacterAnimations& set : character.animations)
        for (size_t i = 0; i < set.files.size(); ++i)
            files.emplace_back(folder + set.stem + "_" + std::to_string(i + 1) + ".anim",
                               writeAnim(set.files[i]));
    return files;
}

} // namespace tools
