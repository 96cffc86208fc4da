#include "base/BcResourceManager.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimStateList.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/DispatchScriptWriter.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text;
    const size_t words = sizeof(kWords) / sizeof(kWords[0]);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0xFF && i + 1 < size)
        {
            text += kWords[data[++i] % words];
            text += ' ';
        }
        else
            text += static_cast<char>(data[i]);
    }
    writeFile("f.dsp", text);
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
    GsObjectRegistry::instance()->releaseObjects();
    BcResourceManager::destroyInstance();
    GsAnimLibrary::destroyInstance();
    GsMessageRegistry::destroyInstance();
    GsMessageTargetRegistry::destroyInstance();
    GsWorldObjectManager::destroyInstance();
    GsZoneTrackingManager::destroyInstance();
    GsObjectRegistry::destroyInstance();
    return 0;
}
