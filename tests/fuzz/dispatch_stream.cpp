#include "base/BcMemoryStream.h"
#include "tests/fuzz/FuzzResets.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "world/GsDispatchScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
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
