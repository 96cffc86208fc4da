#include "base/BcArchive.h"
#include "base/BcString.h"
#include "base/BcVariant.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/BinaryWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Arbitrary file contents read back through the archive the way the game's record routines
// read them: values, strings, variants and counted lists. Counts beyond the file must fail the
// stream, never read out of bounds or allocate without limit.

namespace
{

// The folder that holds the input file; the working directory stays the fuzzer's own.
std::string g_folder;

} // namespace

// An archive of every kind of read the target makes (integer, float, string, counted strings,
// counted vectors, variant), written by the binary writer.
static std::string archiveSeed()
{
    tools::BinaryWriter out;
    out.i32(0).f32(1.5f).string("name");
    out.u32(2).string("a").string("bc");
    out.u32(1).f32(1.0f).f32(2.0f).f32(3.0f);
    // A variant: text, number, flag, is-number, is-flag.
    out.string("on").f32(0.0f).i32(1).i32(0).i32(1);
    return out.bytes();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, archiveSeed());
    g_folder = makeFuzzScratchFolder("archive");
    // Keep the logged errors off the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

namespace
{

void readCountedStrings(BcArchive& in)
{
    uint32_t count = 0;
    readFromStream(in, &count);
    if (in.failed() || !in.checkCount(count, 4))
        return;
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
    {
        BcString s;
        s.read(in);
    }
}

void readCountedValues(BcArchive& in)
{
    uint32_t count = 0;
    readFromStream(in, &count);
    if (in.failed() || !in.checkCount(count, 12))
        return;
    for (uint32_t i = 0; i < count && !in.failed(); ++i)
    {
        float xyz[3];
        in.serialise(xyz, sizeof xyz);
    }
}

void readOne(BcArchive& in, uint8_t op)
{
    int32_t value = 0;
    float number = 0;
    BcString text;
    BcVariant variant;
    switch (op % 7)
    {
    case 0:
        readFromStream(in, &value);
        break;
    case 1:
        readFromStream(in, &number);
        break;
    case 2:
        text.read(in);
        break;
    case 3:
        readCountedStrings(in);
        break;
    case 4:
        readCountedValues(in);
        break;
    case 5:
        variant.readFrom(in);
        break;
    default:
        readFromStream(in, &value);
        in.seek(value);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = g_folder + "/input.bin";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    BcArchive in;
    if (in.open((g_folder + "/INPUT.BIN").c_str(), false))
    {
        // The first bytes choose the reads; the whole file is the data they read.
        for (size_t i = 0; i < size && i < 16 && !in.failed() && in.bytesLeft() > 0; ++i)
            readOne(in, data[i]);
        in.close();
    }
    std::remove("error.log");
    return 0;
}
