/*
 * Joins each type's name and keywords into a line and puts the extra lines after them. Nothing is
 * escaped or checked, so a quote inside a name goes out as it is.
 */
#include "tools/BrushTypesWriter.h"

namespace tools
{

std::string writeBrushTypes(const std::vector<BrushTypeText>& types,
                            const std::vector<std::string>& extraLines)
{
    std::string text;
    for (const BrushTypeText& type : types)
    {
        text += type.quoted ? "\"" + type.name + "\"" : type.name;
        for (const std::string& keyword : type.keywords)
            text += " " + keyword;
        text += "\n";
    }
    for (const std::string& line : extraLines)
        text += line + "\n";
    return text;
}

} // namespace tools
