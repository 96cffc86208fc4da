#pragma once

#include <string>
#include <vector>

namespace tools
{

// One cue line: "sound <name>", or "sound <name> <kind>" when `kind` is not empty ("player",
// "venue", "versus" or any other word).
struct CommentaryCueText
{
    std::string name;
    std::string kind;
};

// "phrase", "{", the cue lines, `extraLines` as given, "}".
struct CommentaryPhraseText
{
    std::vector<CommentaryCueText> cues;
    std::vector<std::string> extraLines;
};

// "sequence <name>", "{", the phrases, `extraLines` as given, "}".
struct CommentarySequenceText
{
    std::string name;
    std::vector<CommentaryPhraseText> phrases;
    std::vector<std::string> extraLines;
};

// The text of a commentator script: `preamble` as given (comments, stray lines), then each
// sequence (a name may come twice). With `shout` the keywords are written in capitals.
std::string writeCommentatorScript(const std::vector<CommentarySequenceText>& sequences,
                                   const std::string& preamble = std::string(), bool shout = false);

} // namespace tools
