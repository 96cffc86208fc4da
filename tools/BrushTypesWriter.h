#pragma once

#include <string>
#include <vector>

namespace tools
{

// One line of "configure/brushcollisiontypes.cfg" or "configure/brushrendertypes.cfg": the
// type name (blanks allowed) and its flag keywords as they are to be written.
struct BrushTypeText
{
    std::string name;
    std::vector<std::string> keywords;
    bool quoted = true; // false writes the name bare, which the reader takes as the whole line
};

// The text of a brush type file: one line per type, `"name" keyword keyword...`, then
// `extraLines` as given (comments, lines that break the rules).
std::string writeBrushTypes(const std::vector<BrushTypeText>& types,
                            const std::vector<std::string>& extraLines = {});

} // namespace tools
