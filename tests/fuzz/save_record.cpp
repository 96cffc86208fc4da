#include "game/frontend/SaveLoadState.h"
#include "game/frontend/ZezovTopState.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/SaveRecordWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// Arbitrary bytes as a loaded save record of either kind, at the size given, at the kind's
// own size, and as changes to a live game's record: a record the check refuses is not applied
// and changes nothing; one it passes applies, and the live game then saves a record that
// passes again.

namespace
{

ZezovTopState* g_top = nullptr;
std::array<std::vector<uint8_t>, 2> g_baseline;

std::vector<uint8_t> liveRecord(int32_t kind)
{
    std::vector<uint8_t> record(SaveLoadState::recordBuffer(kind).size(), 0);
    SaveLoadState::fillRecord(kind, record, *g_top);
    return record;
}

void tryRecord(int32_t kind, std::span<const uint8_t> record)
{
    const std::vector<uint8_t> before = liveRecord(kind);
    uint8_t loaded = 0;
    const bool passes = SaveLoadState::checkRecord(kind, record, *g_top) == nullptr;
    if (SaveLoadState::applyRecord(kind, record, *g_top, &loaded) != passes)
        std::abort();
    if (!passes)
    {
        if (loaded != 0 || liveRecord(kind) != before)
            std::abort();
        return;
    }
    const std::vector<uint8_t> after = liveRecord(kind);
    // Options, option words and body come back as they were loaded.
    const std::size_t bodyEnd = kind == SaveLoadState::kCareer ? 888 : 116;
    if (loaded != 1 || std::memcmp(after.data(), record.data(), 28) != 0 ||
        std::memcmp(after.data() + 60, record.data() + 60, bodyEnd - 60) != 0)
        std::abort();
    if (SaveLoadState::checkRecord(kind, after, *g_top) != nullptr)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
    // A record of each kind from the save writer, behind its kind byte.
    std::vector<std::string> seeds;
    for (int32_t kind : {tools::SaveRecordText::kTournament, tools::SaveRecordText::kCareer})
    {
        tools::SaveRecordText record;
        record.kind = kind;
        seeds.push_back(std::string(1, static_cast<char>(kind)) + tools::writeSaveRecord(record));
    }
    seedFuzzCorpus(*argc, *argv, seeds);
    // Kept for the whole run; the process ends without tearing the game down.
    g_top = new ZezovTopState();
    // A tournament under way, as the tournament screens save it.
    g_top->tournamentRecord->buildRounds(2, 1);
    for (int32_t kind : {SaveLoadState::kTournament, SaveLoadState::kCareer})
    {
        g_baseline[kind] = liveRecord(kind);
        if (SaveLoadState::checkRecord(kind, g_baseline[kind], *g_top) != nullptr)
            std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32_t kind = data[0] & 1;
    // Every input starts from the same live game.
    if (!SaveLoadState::applyRecord(kind, g_baseline[kind], *g_top, nullptr))
        std::abort();
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    tryRecord(kind, bytes);
    std::vector<uint8_t> sized(g_baseline[kind].size(), 0);
    std::memcpy(sized.data(), bytes.data(), std::min(sized.size(), bytes.size()));
    tryRecord(kind, sized);
    // The live record with a few bytes changed: (offset low, offset high, value) triples.
    std::vector<uint8_t> patched = g_baseline[kind];
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3)
        patched[(bytes[i] | (bytes[i + 1] << 8)) % patched.size()] = bytes[i + 2];
    tryRecord(kind, patched);
    return 0;
}
