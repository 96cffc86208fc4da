/*
 * Lays out shader scripts and the shader configuration as text, one word line at a time through
 * appendLine. Nothing is checked: names, words and extra lines go out as given, so a caller can
 * produce malformed scripts on purpose.
 */
#include "tools/ShaderScriptWriter.h"

namespace tools
{

namespace
{

void appendLine(std::string& text, const std::string& line, int depth)
{
    // Four spaces a level: shader words sit at depth 1, layer words at depth 2 with eight spaces.
    text.append(static_cast<size_t>(depth) * 4, ' ');
    text += line;
    text += '\n';
}

} // namespace

std::string writeShaderScript(const std::vector<ShaderText>& shaders, const std::string& preamble)
{
    // The preamble gets no newline of its own, so one that lacks it runs into the first shader's
    // name.
    std::string text = preamble;
    for (const ShaderText& shader : shaders)
    {
        appendLine(text, shader.name, 0);
        appendLine(text, "{", 0);
        for (const std::string& word : shader.words)
            appendLine(text, word, 1);
        for (const ShaderLayerText& layer : shader.layers)
        {
            if (layer.useLayerWord)
                appendLine(text, "layer", 1);
            appendLine(text, "{", 1);
            for (const std::string& word : layer.words)
                appendLine(text, word, 2);
            appendLine(text, "}", 1);
        }
        appendLine(text, "}", 0);
    }
    return text;
}

std::string writeShaderConfig(const ShaderConfigText& config)
{
    std::string text;
    for (const std::string& property : config.properties)
        appendLine(text, "property " + property, 0);
    for (const auto& [name, value] : config.sortOrders)
        appendLine(text, "sortorder " + name + " " + std::to_string(value), 0);
    for (const std::string& line : config.extraLines)
        appendLine(text, line, 0);
    return text;
}

} // namespace tools
