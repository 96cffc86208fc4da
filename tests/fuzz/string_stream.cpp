#include "base/BcMemoryStream.h"
#include "base/BcString.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tools/BinaryWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tools::BinaryWriter out;
    out.string("Hall").string("").string("flag pole");
    seedFuzzCorpus(*argc, *argv, out.bytes());
    return 0;
}

// Strings read back from arbitrary bytes: lengths beyond the data must fail the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BcMemoryStream in(data, size);
    while (!in.failed() && in.bytesLeft() > 0)
    {
        BcString s;
        s.read(in);
    }
    return 0;
}
