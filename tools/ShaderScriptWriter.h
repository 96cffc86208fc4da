#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tools
{

// One layer block of a ".shader" script: its word lines in order ("map textures/a.tga").
struct ShaderLayerText
{
    std::vector<std::string> words;
    bool useLayerWord = false; // write "layer" on the line before the block's "{"
};

// One shader of a ".shader" script: its name, its shader-word lines and its layers.
struct ShaderText
{
    std::string name;
    std::vector<std::string> words;
    std::vector<ShaderLayerText> layers;
};

// The text of a ".shader" script: `preamble` as given (graph definitions, comments), then
// each shader as its name line, "{", its words, its layer blocks and "}".
std::string writeShaderScript(const std::vector<ShaderText>& shaders,
                              const std::string& preamble = std::string());

// "configure/shader.cfg": "property" lines, then "sortorder" lines, then `extraLines` as
// given (for files that break the rules).
struct ShaderConfigText
{
    std::vector<std::string> properties;
    std::vector<std::pair<std::string, int>> sortOrders;
    std::vector<std::string> extraLines;
};

std::string writeShaderConfig(const ShaderConfigText& config);

} // namespace tools
