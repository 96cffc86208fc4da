#pragma once

#include <string>
#include <vector>

namespace tools
{

// One message batch: the target line, "{", one line per message, "}".
struct DispatchBatchText
{
    std::string target;
    std::vector<std::string> messages; // e.g. "Wait 1", "Repeat spin 2"
};

// One block. `keyword` is "initcondition", "terminatecondition", "startcondition",
// "loopcondition" or "messagebatch", followed by `modifiers` on the same line; an empty
// keyword opens the block with "{" alone. `lines` come first inside the block, as given
// ("dispatchcondition door open 1", "setvariable n 2", "repeatscript"), then the batches,
// then the nested blocks (written with their own keyword, "messagebatch" when empty).
struct DispatchBlockText
{
    std::string keyword;
    std::string modifiers;
    std::vector<std::string> lines;
    std::vector<DispatchBatchText> batches;
    std::vector<DispatchBlockText> nested;
};

// The text of a dispatch file: `preamble` as given (comments, "bespokeanim" lines), then
// each block.
std::string writeDispatchScript(const std::vector<DispatchBlockText>& blocks,
                                const std::string& preamble = std::string());

} // namespace tools
