#pragma once

#include "game/match/Tournament.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A career season: five events (event e is tournament type e), the ranking of the eleven
// players (row 0 the human, rows 1..10 the professionals by roster number) over the last
// ten events, the prize money, the seasons completed and the trophies won.
//
// Saved as an 820-byte body (little-endian), placed at offset 68 of the save record:
//   0   i32 current event        4 i32 seasons completed     8 i32 prize money
//   12  11 ranking rows of 48 bytes: i32 player number, 10 x i32 points, i32 total
//   540 the five events' 48-byte event records
//   780 10 x i32 flags
class CareerData
{
public:
    static constexpr int32_t kEventCount = 5;
    static constexpr int32_t kPlayerCount = 11;
    static constexpr int32_t kColumnCount = 10;
    static constexpr int32_t kFlagCount = 10;
    // Flags 0..4: event won; this one: a nine-dart leg won in career mode.
    static constexpr int32_t kNineDartFlag = 5;
    static constexpr std::size_t kSaveBodyOffset = 68;
    static constexpr std::size_t kSaveBodySize = 820;

    struct RankingRow
    {
        int32_t player = 0;
        // Columns 0..4: this season's events; 5..9: the same events of the season before.
        int32_t points[kColumnCount] = {};
        int32_t total = 0;
    };

    // A fresh career (startNew).
    CareerData();

    // Back to the first event of the first season with new events and the starting ranking.
    void startNew();
    // Closes the current event: its ranking points, prize money and trophy flag, then the
    // next event (a new season after the fifth).
    void advance();
    // Ranking points of `player` (row number) for event `event`; also sets the human's
    // last place.
    int32_t pointsForPlace(int32_t player, int32_t event);
    // The ranking row at place 0..10, best total first (equal totals keep row order); null
    // for a place outside.
    const RankingRow* entryAtPlace(int32_t place) const;

    void writeSaveRecord(std::span<uint8_t, kSaveBodySize> out) const;
    // Takes a saved body. A damaged one (short, or an event, player number, tournament
    // type, round or opponent out of range) is refused, logged, and changes nothing.
    bool readSaveRecord(std::span<const uint8_t> in);

    Tournament& event(int32_t e) { return m_events[clampEvent(e)]; }
    const Tournament& event(int32_t e) const { return m_events[clampEvent(e)]; }
    Tournament& currentEventRecord() { return event(m_currentEvent); }
    int32_t currentEvent() const { return m_currentEvent; }
    int32_t seasonsCompleted() const { return m_seasonsCompleted; }
    int32_t prizeMoney() const { return m_prizeMoney; }
    // The human's place in the last event, 0 for the winner.
    int32_t lastPlace() const { return m_lastPlace; }
    int32_t flag(int32_t i) const { return i >= 0 && i < kFlagCount ? m_flags[i] : 0; }
    void setFlag(int32_t i, int32_t value);
    const RankingRow& row(int32_t r) const;

private:
    static int32_t clampEvent(int32_t e);
    static const char* checkSaveRecord(std::span<const uint8_t> in);

    Tournament m_events[kEventCount];
    int32_t m_currentEvent = 0;
    int32_t m_seasonsCompleted = 0;
    int32_t m_prizeMoney = 0;
    int32_t m_lastPlace = 0;
    int32_t m_flags[kFlagCount] = {};
    RankingRow m_ranking[kPlayerCount];
};
