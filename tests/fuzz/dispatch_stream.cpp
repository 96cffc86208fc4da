#include "base/BcMemoryStream.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzResets.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/DispatchScriptWriter.h"
#include "world/GsDispatchScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
    // A script written as text by the dispatch writer, compiled and stored in its stream form.
    writeFuzzFile("seed.dsp",
                  tools::writeDispatchScript(
                      {{"messagebatch", "", {}, {{"#parameter1", {"switch 0", "timerreset"}}}, {}}}));
    {
        GsDispatchScript script;
        script.loadDispatchFile("seed.dsp");
        BcMemoryStream out;
        script.write(out);
        seedFuzzCorpus(*argc, *argv,
                       std::string(out.bytes().begin(), out.bytes().end()));
    }
    std::remove("seed.dsp");
    resetFuzzDispatchWorld();
    return 0;
}

// Dispatch scripts read back from arbitrary bytes: counts beyond the data are refused, and
// a script that reads writes out again and reads back the same blocks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        GsDispatchScript script;
        BcMemoryStream in(data, size);
        if (script.read(in))
        {
            BcMemoryStream out;
            script.write(out);
            GsDispatchScript again;
            BcMemoryStream back(out.bytes().data(), out.bytes().size());
            if (!again.read(back) || again.batchBlocks.size() != script.batchBlocks.size() ||
                again.terminateBlocks.size() != script.terminateBlocks.size() ||
                (again.initBlock != nullptr) != (script.initBlock != nullptr))
                std::abort();
        }
    }
    resetFuzzDispatchWorld();
    return 0;
}
