#pragma once

#include "tools/CommentatorScriptWriter.h"

#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// The commentator: its script "Scripts/AudioScripts/Commentator.script", whose sequences
// group the cues into interchangeable phrases, and the bank "Commentary" of those cues,
// spoken by espeak-ng. A cue of a player phrase exists once per roster letter ("_a" to
// "_k", "_mox" for the second human player), a venue cue once per venue ("_u", "_h", "_v").
class ContentCommentary
{
public:
    // Every sequence the commentator says, with its phrases.
    static std::vector<tools::CommentarySequenceText> script();
    // The bank's sound names, every variant of every cue the script names.
    static std::vector<std::string> soundNames();
    // False when espeak-ng could not start.
    static bool write(ContentOutput& out);
};

} // namespace content
