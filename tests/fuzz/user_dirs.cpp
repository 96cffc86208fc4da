/*
 * Runs arbitrary text through the user-dirs parser with a fixed home folder, and traps when the
 * documents folder it gives is neither empty nor absolute.
 */
#include "sys/os/UserFolders.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tools/ScriptTextWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv,
                   tools::writeUserDirs({{"XDG_DESKTOP_DIR", "$HOME/Desktop"},
                                         {"XDG_DOCUMENTS_DIR", "$HOME/Documents"},
                                         {"XDG_MUSIC_DIR", "/srv/music"}}));
    return 0;
}

// A user-dirs.dirs file from arbitrary bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string documents = sys::documentsFromUserDirs(text, "/home/player");
    // An empty result is accepted, and testing for it first means documents[0] is a real
    // character.
    if (!documents.empty() && documents[0] != '/')
        __builtin_trap(); // only absolute folders may come out
    return 0;
}
