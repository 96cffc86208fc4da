/*
 * Keeps a career's numbers: the ranking over two seasons of events, the prize money, the flags and
 * the fixed-layout body they are saved in. When an event is decided, advance asks pointsForPlace
 * for the points of each row, which also leaves the human's place in m_lastPlace, and then pays
 * the prize and sets the flag from what that pass left behind. Loading runs the whole check first
 * and copies second, while places in the table are worked out on demand from the stored totals.
 */
#include "game/match/CareerData.h"

#include "base/BcLittleEndian.h"
#include "base/BcLog.h"

namespace
{

// The points fall strictly from place to place, so 50 can only mean place 0; advance tells an
// event win by that value.
constexpr int32_t kPointsForPlace[CareerData::kPlayerCount] = {50, 45, 42, 38, 35, 32,
                                                               30, 28, 25, 23, 15};
constexpr int32_t kPrizeForPlace[CareerData::kPlayerCount] = {20000, 10000, 7000, 7000, 3500, 3500,
                                                              3500,  3500,  2000, 2000, 1000};

// Each row's points at the start of a career: this season's five events, then the five
// of the season before.
constexpr int32_t kStartingPoints[CareerData::kPlayerCount][CareerData::kColumnCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},           {25, 25, 25, 25, 25, 25, 25, 25, 25, 25},
    {32, 32, 32, 32, 32, 35, 35, 35, 35, 32}, {28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {23, 23, 23, 23, 23, 23, 23, 23, 23, 23}, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {50, 50, 50, 50, 50, 45, 45, 45, 45, 50}, {45, 45, 45, 45, 45, 50, 50, 50, 50, 45},
    {35, 35, 35, 35, 35, 32, 32, 32, 32, 35}, {38, 38, 38, 38, 38, 42, 42, 42, 38, 38},
    {42, 42, 42, 42, 42, 38, 38, 38, 42, 42},
};

constexpr std::size_t kCurrentEventAt = 0;
constexpr std::size_t kSeasonsAt = 4;
constexpr std::size_t kMoneyAt = 8;
constexpr std::size_t kRankingAt = 12;
constexpr std::size_t kRowBytes = 48;
// The rows fill 11 * 48 = 528 bytes after the 12-byte head, so the events begin at 540, and five
// records of 48 bytes take them to 780. The asserts below stop the build if a count or record size
// moves a saved field.
constexpr std::size_t kEventsAt = kRankingAt + CareerData::kPlayerCount * kRowBytes;
constexpr std::size_t kFlagsAt = kEventsAt + CareerData::kEventCount * Tournament::kSaveRecordSize;
static_assert(kEventsAt == 540 && kFlagsAt == 780, "career body layout");
static_assert(kFlagsAt + 4 * CareerData::kFlagCount == CareerData::kSaveBodySize,
              "the flags end the career body");

// Row 2, for example, starts at 12 + 2 * 48 = 108, with its points from 112 and its total at 152.
std::size_t rowAt(int32_t r)
{
    return kRankingAt + static_cast<std::size_t>(r) * kRowBytes;
}

std::size_t eventAt(int32_t e)
{
    return kEventsAt + static_cast<std::size_t>(e) * Tournament::kSaveRecordSize;
}

// Counters of a loaded career may hold any value: sums wrap as 32-bit words instead of
// overflowing.
int32_t wrappingAdd(int32_t a, int32_t b)
{
    // The sum is made on unsigned words, where overflow is defined: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t sumOfColumns(const CareerData::RankingRow& row)
{
    int32_t total = 0;
    for (int32_t points : row.points)
        total = wrappingAdd(total, points);
    return total;
}

} // namespace

CareerData::CareerData()
{
    startNew();
}

// The totals are summed here as well, so entryAtPlace can rank a career that has not closed an
// event. The human starts with 0 points and row 6 leads with 480.
void CareerData::startNew()
{
    m_currentEvent = 0;
    m_seasonsCompleted = 0;
    m_prizeMoney = 0;
    for (int32_t& flag : m_flags)
        flag = 0;
    for (int32_t e = 0; e < kEventCount; ++e)
        m_events[e].buildRounds(e, 1);
    for (int32_t r = 0; r < kPlayerCount; ++r)
    {
        RankingRow& row = m_ranking[r];
        row.player = r;
        for (int32_t c = 0; c < kColumnCount; ++c)
            row.points[c] = kStartingPoints[r][c];
        row.total = sumOfColumns(row);
    }
}

// The human's place is found first, on every call, because a professional's place depends on it.
// The professionals' positions in the event record leave the human out, so the human is slotted in
// among them.
int32_t CareerData::pointsForPlace(int32_t player, int32_t event)
{
    const Tournament& record = this->event(event);
    // The human finishes just behind whoever knocked it out; an event won throughout is
    // place 0.
    int32_t place = 0;
    for (int32_t i = 0; i < record.roundCount(); ++i)
        if (record.round(i).result != TournamentRound::kWon)
        {
            // Losing to the professional at position 2 makes the human place 3. An opponent
            // without a position puts the human last, at place 10.
            const int32_t position = record.positionOf(record.round(i).opponent);
            place = position >= 0 ? 1 + position : kPlayerCount - 1;
            break;
        }
    m_lastPlace = place;
    if (player == 0)
        return kPointsForPlace[place];
    const int32_t position = record.positionOf(player);
    if (position < 0)
        return 0;
    // Professionals from the human's place downwards move back by one. With the human at place 3,
    // position 2 still earns 42, the human 38, and position 3 moves to place 4 for 35.
    return kPointsForPlace[position < place ? position : position + 1];
}

void CareerData::advance()
{
    const int32_t e = m_currentEvent;
    for (int32_t r = 0; r < kPlayerCount; ++r)
    {
        RankingRow& row = m_ranking[r];
        // Last season's result must be moved to its column before the new points overwrite it. For
        // event 1, column 1 goes to column 6 and is then replaced.
        row.points[e + kEventCount] = row.points[e];
        row.points[e] = pointsForPlace(r, e);
    }
    for (RankingRow& row : m_ranking)
        row.total = sumOfColumns(row);
    // This has to follow the ranking loop, which is what sets m_lastPlace for the event being
    // closed.
    m_prizeMoney = wrappingAdd(m_prizeMoney, kPrizeForPlace[m_lastPlace]);
    if (m_ranking[0].points[e] == kPointsForPlace[0])
        m_flags[e] = 1;
    if (++m_currentEvent == kEventCount)
    {
        // The events are rebuilt together once the fifth is closed; until then the records of the
        // season's earlier events keep their results.
        for (int32_t i = 0; i < kEventCount; ++i)
            m_events[i].buildRounds(i, 1);
        m_currentEvent = 0;
        m_seasonsCompleted = wrappingAdd(m_seasonsCompleted, 1);
    }
}

const CareerData::RankingRow* CareerData::entryAtPlace(int32_t place) const
{
    if (place < 0 || place >= kPlayerCount)
        return nullptr;
    // Only row numbers are sorted, so the stored rows stay in place and the result points into
    // m_ranking. Each pass carries the lowest total left to the end, so ten passes are enough for
    // eleven rows.
    int32_t order[kPlayerCount];
    for (int32_t r = 0; r < kPlayerCount; ++r)
        order[r] = r;
    // Neighbour exchanges that swap only on a strictly higher total, so equal totals keep
    // their row order.
    for (int pass = 0; pass < 10; ++pass)
        for (int32_t i = 0; i + 1 < kPlayerCount; ++i)
            if (m_ranking[order[i + 1]].total > m_ranking[order[i]].total)
            {
                const int32_t swapped = order[i];
                order[i] = order[i + 1];
                order[i + 1] = swapped;
            }
    return &m_ranking[order[place]];
}

void CareerData::writeSaveRecord(std::span<uint8_t, kSaveBodySize> out) const
{
    bcWriteLittleInt32(out, kCurrentEventAt, m_currentEvent);
    bcWriteLittleInt32(out, kSeasonsAt, m_seasonsCompleted);
    bcWriteLittleInt32(out, kMoneyAt, m_prizeMoney);
    for (int32_t r = 0; r < kPlayerCount; ++r)
    {
        const RankingRow& row = m_ranking[r];
        bcWriteLittleInt32(out, rowAt(r), row.player);
        for (int32_t c = 0; c < kColumnCount; ++c)
            bcWriteLittleInt32(out, rowAt(r) + 4 + 4 * static_cast<std::size_t>(c), row.points[c]);
        bcWriteLittleInt32(out, rowAt(r) + 44, row.total);
    }
    for (int32_t e = 0; e < kEventCount; ++e)
        m_events[e].writeSaveRecord(out.subspan(eventAt(e)).first<Tournament::kSaveRecordSize>());
    for (int32_t i = 0; i < kFlagCount; ++i)
        bcWriteLittleInt32(out, kFlagsAt + 4 * static_cast<std::size_t>(i), m_flags[i]);
}

const char* CareerData::checkSaveRecord(std::span<const uint8_t> in)
{
    // The length comes first because the reads below go to fixed offsets in the body. The result
    // is null for an acceptable body and otherwise the reason that readSaveRecord logs.
    if (in.size() < kSaveBodySize)
        return "the career body is cut short";
    const int32_t current = bcReadLittleInt32(in, kCurrentEventAt);
    if (current < 0 || current >= kEventCount)
        return "the current event is out of range";
    for (int32_t r = 0; r < kPlayerCount; ++r)
    {
        const int32_t player = bcReadLittleInt32(in, rowAt(r));
        if (player < 0 || player >= kPlayerCount)
            return "a ranking row's player number is out of range";
    }
    for (int32_t e = 0; e < kEventCount; ++e)
        if (const char* fault =
                Tournament::checkSaveRecord(in.subspan(eventAt(e), Tournament::kSaveRecordSize)))
            return fault;
    return nullptr;
}

bool CareerData::readSaveRecord(std::span<const uint8_t> in)
{
    // Everything is checked before anything changes: a refused body leaves the career whole.
    if (const char* fault = checkSaveRecord(in))
    {
        logError("Career: the saved career is refused: %s\n", fault);
        return false;
    }
    m_currentEvent = bcReadLittleInt32(in, kCurrentEventAt);
    m_seasonsCompleted = bcReadLittleInt32(in, kSeasonsAt);
    m_prizeMoney = bcReadLittleInt32(in, kMoneyAt);
    for (int32_t r = 0; r < kPlayerCount; ++r)
    {
        RankingRow& row = m_ranking[r];
        row.player = bcReadLittleInt32(in, rowAt(r));
        for (int32_t c = 0; c < kColumnCount; ++c)
            row.points[c] = bcReadLittleInt32(in, rowAt(r) + 4 + 4 * static_cast<std::size_t>(c));
        // The total is taken as stored, not summed again; the next advance recalculates it from
        // the columns.
        row.total = bcReadLittleInt32(in, rowAt(r) + 44);
    }
    for (int32_t e = 0; e < kEventCount; ++e)
        m_events[e].readSaveRecord(in.subspan(eventAt(e), Tournament::kSaveRecordSize));
    for (int32_t i = 0; i < kFlagCount; ++i)
        m_flags[i] = bcReadLittleInt32(in, kFlagsAt + 4 * static_cast<std::size_t>(i));
    return true;
}

void CareerData::setFlag(int32_t i, int32_t value)
{
    if (i >= 0 && i < kFlagCount)
        m_flags[i] = value;
}

const CareerData::RankingRow& CareerData::row(int32_t r) const
{
    // A row number outside is pulled to the nearest end, so -1 gives row 0 and 99 gives row 10.
    return m_ranking[r < 0 ? 0 : (r >= kPlayerCount ? kPlayerCount - 1 : r)];
}

int32_t CareerData::clampEvent(int32_t e)
{
    return e < 0 ? 0 : (e >= kEventCount ? kEventCount - 1 : e);
}
