#include "platform/OsMemorycardPs2.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/SaveRecordWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Save files of any content and length loaded with any byte count: a load succeeds exactly
// when the file holds at least the bytes asked for, and then delivers its first bytes.

namespace
{

std::string g_save;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // A tournament save record from the save writer, loaded whole: the count to load, then
    // the file.
    const std::string record = tools::writeSaveRecord(tools::SaveRecordText());
    std::string seed;
    seed += static_cast<char>(record.size() & 0xFF);
    seed += static_cast<char>(record.size() >> 8);
    seedFuzzCorpus(*argc, *argv, seed + record);
    const std::string folder = makeFuzzScratchFolder("save");
    setenv("ZEZOV_DOCUMENTS_DIR", folder.c_str(), 1);
    g_save = OsMemorycardPs2::savePath("Fuzz");
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes are the count to load, the rest the file.
    const int32_t count = data[0] | (data[1] << 8);
    const uint8_t* bytes = data + 2;
    const size_t length = size - 2;
    OsMemorycardPs2* card = OsMemorycardPs2::instance();
    if (card->memCardSaveFile(0, 0, 0, "Fuzz", bytes, static_cast<int32_t>(length)) != 1)
        std::abort();

    int32_t stored = -1;
    card->memCardGetFileSize(0, 0, "Fuzz", 0, &stored, 0);
    if (stored != static_cast<int32_t>(length))
        std::abort();
    std::vector<uint8_t> buffer(static_cast<size_t>(count) + 1, 0xAB);
    const int32_t result = card->memCardLoadFile(0, 0, 0, "Fuzz", buffer.data(), count);
    const bool enough = length >= static_cast<size_t>(count);
    if (result != (enough ? 1 : 0) || buffer[static_cast<size_t>(count)] != 0xAB)
        std::abort();
    if (enough && count > 0 && std::memcmp(buffer.data(), bytes, static_cast<size_t>(count)) != 0)
        std::abort();
    return 0;
}
