#include "game/match/Tournament.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/SaveRecordWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

// Arbitrary bytes as a saved event record: a refused record leaves the tournament as it
// was; an accepted one gives a tournament that can be played to its end.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
    // The event record of a tournament save record as the save writer lays it out.
    seedFuzzCorpus(*argc, *argv,
                   tools::writeSaveRecord(tools::SaveRecordText())
                       .substr(68, Tournament::kSaveRecordSize));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tournament tournament;
    tournament.buildRounds(1, 1);
    uint8_t before[Tournament::kSaveRecordSize];
    tournament.writeSaveRecord(before);
    if (!tournament.readSaveRecord(std::span<const uint8_t>(data, size)))
    {
        uint8_t after[Tournament::kSaveRecordSize];
        tournament.writeSaveRecord(after);
        if (std::memcmp(before, after, sizeof before) != 0)
            std::abort();
        return 0;
    }
    if (tournament.currentRound() >= tournament.roundCount())
        std::abort();
    for (int i = 0; i < Tournament::kMaxRounds; ++i)
    {
        if (tournament.current().opponent < 1 || tournament.current().opponent > 10)
            std::abort();
        tournament.recordResult(TournamentRound::kWon);
    }
    return 0;
}
