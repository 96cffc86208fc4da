#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tools
{

// One 48-byte event record of a tournament: type, current round and the opponent order.
struct SaveEventRecord
{
    int32_t type = 0;
    int32_t currentRound = 0;
    std::array<int32_t, 10> order{6, 7, 4, 10, 9, 2, 8, 5, 3, 1};
};

// One ranking row of a career: player number, ten points columns and the total.
struct SaveRankingRow
{
    int32_t player = 0;
    std::array<int32_t, 10> points{};
    int32_t total = 0;
};

// The 820-byte career body: current event, seasons, prize money, eleven ranking rows, the
// five events (event e of type e by default) and ten flags.
struct SaveCareerBody
{
    SaveCareerBody();

    int32_t currentEvent = 0;
    int32_t seasonsCompleted = 0;
    int32_t prizeMoney = 0;
    std::array<SaveRankingRow, 11> ranking;
    std::array<SaveEventRecord, 5> events;
    std::array<int32_t, 10> flags{};
};

// A save record of either kind as the game stores it: the options and the first profile's
// fields, the body, then a 16-byte trailer whose first word is the check word. Every field
// takes any value, bad ones included, so that tests can build the records a reader must
// refuse.
struct SaveRecordText
{
    static constexpr int32_t kTournament = 0;
    static constexpr int32_t kCareer = 1;
    static constexpr std::size_t kTournamentSize = 144;
    static constexpr std::size_t kCareerSize = 904;

    int32_t kind = kTournament;
    // "music", "commentator", "announcer", "crowd", "sfx".
    std::array<float, 5> volumes{0.5f, 0.6f, 0.5f, 0.5f, 0.7f};
    int32_t controlScheme = 0;
    int32_t timerFlag = 1;
    // Written as given, cut only at the field's end (12 and 20 bytes): a text that fills
    // its field leaves no NUL.
    std::string shaderName = "Human_1_1_1";
    std::string name = "Player";
    int32_t optionWord1 = 0;
    int32_t optionWord2 = 0;
    // The tournament kind's body.
    SaveEventRecord event;
    // The career kind's body.
    SaveCareerBody career;
    uint32_t checkWord = 0xFFFFFFFFu;
    // Bytes the game leaves alone: 116..127 of a tournament record and trailer bytes 4..15.
    uint8_t unwrittenFill = 0;
    // The file's length when not negative: shorter cuts the record, longer pads it with
    // zeros.
    int64_t fileSize = -1;
};

// The record's size for its kind (904 for the career, 144 otherwise).
std::size_t saveRecordSize(int32_t kind);
// The save file's name for a kind: "KVDTOURNA" or "KVDCAREER" (without ".save").
std::string saveRecordFileName(int32_t kind);
// The record's bytes.
std::string writeSaveRecord(const SaveRecordText& record);

} // namespace tools
