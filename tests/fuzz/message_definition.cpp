#include "base/BcMemoryStream.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/BinaryWriter.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
    // Two definitions from the binary writer: "switch" with one argument (a variant: text,
    // number, flag, is-number, is-flag), kind 0 with parameters; "timerreset" without any.
    tools::BinaryWriter out;
    out.string("switch").u32(1).string("1").f32(1.0f).i32(0).i32(1).i32(0).i32(0).i32(1);
    out.string("timerreset").u32(0).i32(0).i32(0);
    seedFuzzCorpus(*argc, *argv, out.bytes());
    return 0;
}

// Message definitions read back from arbitrary bytes: counts beyond the data must be
// refused, and whatever is accepted writes out to the same bytes it was read from.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        BcMemoryStream in(data, size);
        while (!in.failed() && in.bytesLeft() > 0)
        {
            const int64_t start = in.tell();
            GsMessageDefinition definition;
            if (!definition.read(in))
                break;
            const int64_t used = in.tell() - start;
            BcMemoryStream out;
            definition.write(out);
            GsMessageDefinition again;
            BcMemoryStream back(out.bytes().data(), out.bytes().size());
            if (!again.read(back) || again.arguments.size() != definition.arguments.size() ||
                again.name != definition.name || again.kind != definition.kind ||
                static_cast<int64_t>(out.bytes().size()) != used)
                std::abort();
        }
    }
    // Names interned by one input do not pile up over the run.
    GsMessageRegistry::destroyInstance();
    return 0;
}
