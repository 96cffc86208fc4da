#include "base/BcMemoryStream.h"
#include "base/BcString.h"

#include <cstddef>
#include <cstdint>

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
