#include "game/match/CareerData.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/SaveRecordWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

// Arbitrary bytes as a saved career body: a refused body leaves the career as it was; an
// accepted one can be played on through a season, ranked and saved again.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    enterFuzzScratchFolder(argc, argv);
    // The body of a career save record as the save writer lays it out.
    tools::SaveRecordText record;
    record.kind = tools::SaveRecordText::kCareer;
    seedFuzzCorpus(*argc, *argv, tools::writeSaveRecord(record).substr(68, CareerData::kSaveBodySize));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CareerData career;
    static uint8_t before[CareerData::kSaveBodySize];
    static uint8_t after[CareerData::kSaveBodySize];
    career.startNew();
    career.writeSaveRecord(before);
    if (!career.readSaveRecord(std::span<const uint8_t>(data, size)))
    {
        career.writeSaveRecord(after);
        if (std::memcmp(before, after, sizeof before) != 0)
            std::abort();
        return 0;
    }
    career.writeSaveRecord(after);
    if (std::memcmp(data, after, sizeof after) != 0)
        std::abort();
    // Play the rest of the season: the first input byte decides how each event goes.
    for (int e = 0; e < CareerData::kEventCount; ++e)
    {
        Tournament& event = career.currentEventRecord();
        for (int i = 0; i < event.roundCount(); ++i)
            event.recordResult((data[e] >> (i % 8)) & 1 ? TournamentRound::kWon
                                                        : TournamentRound::kLost);
        career.advance();
    }
    for (int place = 0; place < CareerData::kPlayerCount; ++place)
        if (!career.entryAtPlace(place))
            std::abort();
    career.writeSaveRecord(after);
    return 0;
}
