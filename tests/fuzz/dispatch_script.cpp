#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzResets.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/DispatchScriptWriter.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Arbitrary dispatch files through the text reader; whatever loads is run for a few frames
// as an instance. The bytes are the file, except that 0xFF followed by a byte n stands for
// the word kWords[n % count] with a blank after it.

namespace
{

const char* const kWords[] = {
    "{",
    "}",
    "\n",
    "startcondition",
    "loopcondition",
    "messagebatch",
    "initcondition",
    "terminatecondition",
    "wait",
    "once",
    "dispatchcondition",
    "setvariable",
    "initglobalvariable",
    "repeatscript",
    "createobject",
    "createcamera",
    "bespokeanim",
    "#parameter1",
    "#parameter0",
    "world",
    "Sync",
    "SetId",
    "WaitOnId",
    "Wait",
    "RunScript",
    "nowait",
    "f.dsp",
    "SendMessage",
    "WaitOnState",
    "Play2d",
    "TimeScale",
    "random",
    "Repeat",
    "CancelRepeat",
    "#include",
};

} // namespace

// A small sound script made by the writer.
static std::vector<std::string> seeds()
{
    return {tools::writeDispatchScript(
        {{"messagebatch", "", {}, {{"#parameter1", {"switch 0"}}}, {}}})};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("f.dsp", expandFuzzWords(data, size, kWords));
    {
        GsMessageRegistry::instance()->initSpecialNames();
        GsDispatchScript script;
        script.loadDispatchFile("f.dsp");
        auto instance = script.createInstance({"a", "b"});
        for (int frame = 0; frame < 8; ++frame)
        {
            GsMessageRegistry::instance()->updateDispatchers();
            GsMessageTargetRegistry::instance()->updateAll();
        }
    }
    resetFuzzDispatchWorld();
    return 0;
}
