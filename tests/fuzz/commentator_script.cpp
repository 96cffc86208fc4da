#include "base/BcFrameClock.h"
#include "game/match/Commentator.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/CommentatorScriptWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Arbitrary commentator scripts: the script is read, and every sequence is preloaded and
// said (for each letter and venue kind) over a few frames. No sound bank is loaded, so
// every cue is skipped; the reading and the phrase rotation are what is exercised.
//
// The bytes are the script, written as they are except that 0xFF followed by a byte n
// stands for the word kWords[n % count] with a blank after it.

namespace
{

const char* const kWords[] = {
    "sequence", "SEQUENCE", "phrase", "sound", "{",    "}",         "\n",     "player",
    "venue",    "versus",   "plain",  "//",    "/*",   "*/",        "#alias", "##",
    "#include", "won_leg",  "a",      "outro", "\\\n", "{newline}",
};

std::vector<std::string> seeds()
{
    tools::CommentaryPhraseText one{{{"cue1", ""}, {"name", "player"}}, {"junk"}};
    tools::CommentaryPhraseText two{{{"hall", "venue"}, {"vs", "versus"}}, {}};
    return {
        tools::writeCommentatorScript({{"won_leg", {one, two}, {"stray"}}, {"outro", {two}, {}}},
                                      "// comment\nstray line\n"),
        tools::writeCommentatorScript({{"won_leg", {one}, {}}, {"WON_LEG", {two}, {}}}, "", true),
        "sequence open\n{\nphrase\n{\nsound t1\n",
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    std::filesystem::create_directories("Scripts/AudioScripts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile(Commentator::kScriptPath, expandFuzzWords(data, size, kWords));
    Commentator commentator(nullptr);
    commentator.readScript(Commentator::kScriptPath);
    commentator.event = Commentator::kNoEvent;
    for (const char* name : {"won_leg", "outro", "a", "sequence"})
        for (int32_t letter = -1; letter <= 12; ++letter)
        {
            commentator.venue = letter % 3;
            commentator.preload(name, letter);
            commentator.say(name, letter);
            BcFrameClock::instance()->step();
            commentator.onEvent();
        }
    std::remove("error.log");
    return 0;
}
