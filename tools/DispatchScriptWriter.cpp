/*
 * Turns dispatch blocks into script text by appending to one string: the preamble, then each block
 * with its lines, batches and nested blocks, the last by recursion.
 */
#include "tools/DispatchScriptWriter.h"

namespace tools
{
namespace
{
void writeBlock(std::string& out, const DispatchBlockText& block, bool nested)
{
    std::string keyword = block.keyword;
    if (nested && keyword.empty())
        keyword = "messagebatch";
    // Modifiers are written only behind a keyword, so a top-level block without one loses them.
    if (!keyword.empty())
        out += keyword + (block.modifiers.empty() ? "" : " " + block.modifiers) + "\n";
    out += "{\n";
    for (const std::string& line : block.lines)
        out += "    " + line + "\n";
    for (const DispatchBatchText& batch : block.batches)
    {
        out += "    " + batch.target + "\n    {\n";
        for (const std::string& message : batch.messages)
            out += "        " + message + "\n";
        out += "    }\n";
    }
    // The depth is not passed on, so nested blocks start at the left margin like their parent.
    for (const DispatchBlockText& inner : block.nested)
        writeBlock(out, inner, true);
    out += "}\n";
}
} // namespace

std::string writeDispatchScript(const std::vector<DispatchBlockText>& blocks,
                                const std::string& preamble)
{
    std::string out = preamble;
    for (const DispatchBlockText& block : blocks)
        writeBlock(out, block, false);
    return out;
}

} // namespace tools
