#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tools
{

// A ".bonedmodel" script: one line per field that is set, in this order.
struct BonedModelScript
{
    std::vector<std::string> models; // "model" lines, main model first
    std::string shader;
    std::string animConfig;
    std::string particleScript;
    std::string sphere;
    std::string audio;
    std::string stencilShadow;
    std::vector<std::pair<std::string, std::string>> tagBones; // tag, bone
    std::string shadow;                                        // "40" or "40 soft"
    std::vector<std::pair<int, float>> mipModels;              // model index, threshold
    std::vector<std::string> extraLines;                       // as given, last
};

std::string writeBonedModelScript(const BonedModelScript& script);

} // namespace tools
