/*
 * Reads arbitrary bytes as a texture record, using an RcDevice set up once without a window. Each
 * input goes to a scratch file, since the archive opens paths, and from there into a texture. A
 * record that loads is written to a second file and read into a fresh texture, which must load too
 * and report the same size.
 */
#include "base/BcArchive.h"
#include "render/RcDevice.h"
#include "render/RcTexture.h"
#include "render/RcTextureManager.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/TextureArchiveWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Arbitrary texture archive records read into a texture on the headless device; a record
// that is accepted is written out again and read back.

namespace
{

std::vector<std::string> seeds()
{
    using tools::solidTextureLevel;
    // A chain of three levels and a single level: the leading 3 and 1 match the number of levels
    // that follow.
    return {
        tools::writeTextureRecord({3,
                                   4,
                                   64,
                                   {solidTextureLevel(4, 0x11223344u), solidTextureLevel(2, 5u),
                                    solidTextureLevel(1, 6u)}}),
        tools::writeTextureRecord({1, 8, 256, {solidTextureLevel(8, 0xFF00FF00u)}}),
    };
}

bool readRecord(RcTexture& texture, const char* path)
{
    BcArchive archive;
    if (!archive.open(path, false))
        return false;
    texture.read(archive);
    return !archive.failed();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    RcDevice::instance()->init(nullptr, 64, 64, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("record.bin", data, size);
    RcTexture* texture = new RcTexture("fuzz");
    texture->addRef();
    if (readRecord(*texture, "record.bin"))
    {
        {
            // The archive is closed and gone before the copy is read back.
            BcArchive out;
            if (out.open("copy.bin", true))
            {
                texture->write(out);
                out.close();
            }
        }
        RcTexture* copy = new RcTexture("copy");
        copy->addRef();
        if (!readRecord(*copy, "copy.bin") || copy->size() != texture->size())
            __builtin_trap();
        copy->release();
    }
    texture->release();
    // A log left by this input would otherwise still lie there for the next one.
    std::remove("error.log");
    return 0;
}
