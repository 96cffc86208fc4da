/*
 * Turns the script description into text, one keyword line at a time in a fixed order, with the
 * extra lines last and unchanged so that they can hold text the fields cannot express.
 */
#include "tools/BonedModelScriptWriter.h"

#include <sstream>

namespace tools
{

std::string writeBonedModelScript(const BonedModelScript& script)
{
    std::ostringstream out;
    // An empty value writes no line at all, so an unset field leaves no bare keyword behind.
    const auto line = [&](const char* keyword, const std::string& value)
    {
        if (!value.empty())
            out << keyword << ' ' << value << '\n';
    };
    for (const std::string& model : script.models)
        line("model", model);
    line("shader", script.shader);
    line("animcfg", script.animConfig);
    line("partsys", script.particleScript);
    line("sphere", script.sphere);
    line("audio", script.audio);
    line("stencilshadow", script.stencilShadow);
    // These pairs bypass the empty check: each entry gives a line.
    for (const auto& [tag, bone] : script.tagBones)
        out << "tagbone " << tag << ' ' << bone << '\n';
    line("shadow", script.shadow);
    for (const auto& [index, threshold] : script.mipModels)
        out << "mipmodel " << index << ' ' << threshold << '\n';
    for (const std::string& extra : script.extraLines)
        out << extra << '\n';
    return out.str();
}

} // namespace tools
