/*
 * Turns a tournament type into a list of playable rounds and tracks progress through them.
 * buildRounds joins a constant rule table with a stored order of ten opponents and fills the
 * rounds through setRound; recordResult then marks the current round and steps forward on a win.
 * The save record holds the type, the current round and the opponent order, so reading one means
 * restoring the order, rebuilding the rounds from it and then setting the position again.
 */
#include "game/match/Tournament.h"

#include "base/BcLittleEndian.h"
#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"

#include <algorithm>

namespace
{

struct RoundRule
{
    // An index into the opponent order, not a roster number; the shuffle decides who stands there.
    int32_t orderPosition;
    float accuracy;
    int32_t doubleIn;
    int32_t legsToWinSet;
    int32_t setsToWin;
    int32_t startScore;
    uint32_t title; // "Menu" item
};

// Rows past roundCount are zero-filled, so loops must stop at roundCount and not at kMaxRounds.
struct TournamentRules
{
    int32_t roundCount;
    RoundRule rounds[Tournament::kMaxRounds];
};

// Indexed by tournament type, which is also what a save record stores, so reordering the entries
// would change the meaning of existing saves. Each roundCount must equal the rows written beside
// it. For example, type 3 opens with {9, 0.7f, 0, 6, 1, 301, 154}: the opponent at order position
// 9, scatter 0.7, no double-in, one set of 6 legs from 301, titled by item 154.
constexpr TournamentRules kRules[Tournament::kTypeCount] = {
    {6,
     {{9, 0.7f, 0, 3, 3, 501, 151},
      {7, 0.5f, 0, 3, 3, 501, 152},
      {5, 0.3f, 0, 3, 4, 501, 153},
      {4, 0.3f, 0, 3, 4, 501, 159},
      {2, 0.2f, 0, 3, 5, 501, 160},
      {0, 0.0f, 0, 3, 5, 501, 161}}},
    {5,
     {{9, 0.7f, 1, 3, 3, 501, 149},
      {7, 0.5f, 1, 3, 4, 501, 150},
      {5, 0.3f, 1, 3, 4, 501, 159},
      {3, 0.2f, 1, 3, 5, 501, 160},
      {0, 0.0f, 1, 3, 6, 501, 161}}},
    {5,
     {{9, 0.7f, 0, 11, 1, 501, 149},
      {7, 0.5f, 0, 5, 5, 501, 150},
      {5, 0.3f, 0, 5, 5, 501, 159},
      {3, 0.2f, 0, 5, 7, 501, 160},
      {0, 0.0f, 0, 5, 10, 501, 161}}},
    {8,
     {{9, 0.7f, 0, 6, 1, 301, 154},
      {7, 0.5f, 0, 6, 1, 301, 155},
      {6, 0.5f, 0, 8, 1, 301, 156},
      {5, 0.3f, 0, 8, 1, 301, 157},
      {4, 0.3f, 0, 11, 1, 301, 158},
      {2, 0.2f, 0, 11, 1, 301, 159},
      {1, 0.0f, 0, 11, 1, 301, 160},
      {0, 0.0f, 0, 13, 1, 301, 161}}},
    {5,
     {{9, 0.7f, 0, 3, 1, 501, 149},
      {7, 0.5f, 0, 7, 1, 501, 150},
      {5, 0.3f, 0, 11, 1, 501, 159},
      {3, 0.2f, 0, 13, 1, 501, 160},
      {0, 0.0f, 0, 15, 1, 501, 161}}},
};

// The order before shuffling, taken in five pairs that are each kept or swapped.
constexpr int32_t kBaseOrder[Tournament::kOrderSize] = {6, 7, 4, 10, 9, 2, 8, 5, 3, 1};

// "Menu" item of the title of type 0.
constexpr uint32_t kFirstTypeTitle = 2;

// Byte offsets in the record: two 4-byte integers, then ten order entries from 8, ending at 8 + 4
// * 10 = 48, which is kSaveRecordSize.
constexpr std::size_t kTypeAt = 0;
constexpr std::size_t kCurrentRoundAt = 4;
constexpr std::size_t kOrderAt = 8;

} // namespace

// buildRounds reads its titles through this pointer, so the string table manager must be usable
// before a Tournament is constructed.
Tournament::Tournament() : m_menu(StringTableManager::instance()->findOrLoad("Menu")) {}

void Tournament::setRoundCount(int32_t count)
{
    m_roundCount = std::clamp(count, 0, kMaxRounds);
}

void Tournament::setRound(int32_t i, const BcString& name, int32_t opponent, float accuracy,
                          int32_t doubleIn, int32_t legsToWinSet, int32_t setsToWin,
                          int32_t startScore)
{
    if (i < 0 || i >= kMaxRounds)
        return;
    TournamentRound& round = m_rounds[i];
    round.name = name;
    round.word = 0;
    round.opponent = opponent;
    round.opponentAccuracy = accuracy;
    round.result = TournamentRound::kNotPlayed;
    round.doubleIn = doubleIn;
    round.legsToWinSet = legsToWinSet;
    round.setsToWinMatch = setsToWin;
    round.startScore = startScore;
    // Each call rewinds to the first round, so a caller that wants another position must set it
    // after the last setRound.
    m_currentRound = 0;
}

void Tournament::recordResult(int32_t result)
{
    if (m_currentRound < 0 || m_currentRound >= kMaxRounds)
        return;
    m_rounds[m_currentRound].result = result;
    // Winning the last round does not advance: with 5 rounds and m_currentRound 4, 4 + 1 < 5
    // fails, so current() keeps the kWon result and shows that the tournament is decided. After
    // any other win, current() is the next round.
    if (result == TournamentRound::kWon && m_currentRound + 1 < m_roundCount)
        ++m_currentRound;
}

void Tournament::buildRounds(int32_t type, int32_t shuffle)
{
    if (type < 0 || type >= kTypeCount)
        return;
    // Swapping stays inside a pair, which keeps opponents near their place in the order. The first
    // pair is {6, 7}, so position 0, the final opponent, is 6 or 7; the last is {3, 1}, so
    // position 9 is 1 or 3.
    if (shuffle == 1)
        for (int pair = 0; pair < kOrderSize; pair += 2)
        {
            const bool swap = randomIntRange(1, 2) == 2;
            m_opponentOrder[pair] = kBaseOrder[pair + (swap ? 1 : 0)];
            m_opponentOrder[pair + 1] = kBaseOrder[pair + (swap ? 0 : 1)];
        }
    m_type = type;
    m_name.assign(m_menu->get(kFirstTypeTitle + static_cast<uint32_t>(type)));
    const TournamentRules& rules = kRules[type];
    m_roundCount = rules.roundCount;
    // Rounds from roundCount upwards keep whatever an earlier build left in them.
    for (int32_t i = 0; i < rules.roundCount; ++i)
    {
        const RoundRule& rule = rules.rounds[i];
        setRound(i, m_menu->get(rule.title), m_opponentOrder[rule.orderPosition], rule.accuracy,
                 rule.doubleIn, rule.legsToWinSet, rule.setsToWin, rule.startScore);
    }
}

void Tournament::writeSaveRecord(std::span<uint8_t, kSaveRecordSize> out) const
{
    bcWriteLittleInt32(out, kTypeAt, m_type);
    bcWriteLittleInt32(out, kCurrentRoundAt, m_currentRound);
    for (int32_t i = 0; i < kOrderSize; ++i)
        bcWriteLittleInt32(out, kOrderAt + 4 * static_cast<std::size_t>(i), m_opponentOrder[i]);
}

const char* Tournament::checkSaveRecord(std::span<const uint8_t> in)
{
    if (in.size() < kSaveRecordSize)
        return "the event record is cut short";
    // The type is checked first because the permitted range of the current round depends on it:
    // type 3 accepts 0 to 7, type 0 accepts 0 to 5.
    const int32_t type = bcReadLittleInt32(in, kTypeAt);
    if (type < 0 || type >= kTypeCount)
        return "the tournament type is out of range";
    const int32_t current = bcReadLittleInt32(in, kCurrentRoundAt);
    if (current < 0 || current >= roundCountOf(type))
        return "the current round is out of range";
    for (int32_t i = 0; i < kOrderSize; ++i)
    {
        const int32_t opponent = bcReadLittleInt32(in, kOrderAt + 4 * static_cast<std::size_t>(i));
        if (opponent < 1 || opponent > kOrderSize)
            return "an opponent is not one of the ten professionals";
    }
    return nullptr;
}

bool Tournament::readSaveRecord(std::span<const uint8_t> in)
{
    // The whole record is checked before a member is written, which is what leaves the tournament
    // unchanged on refusal.
    if (const char* fault = checkSaveRecord(in))
    {
        logError("Tournament: the saved record is refused: %s\n", fault);
        return false;
    }
    // The order must be in place before buildRounds, which looks up each round's opponent in it;
    // shuffle 0 then keeps it from being redrawn.
    for (int32_t i = 0; i < kOrderSize; ++i)
        m_opponentOrder[i] = bcReadLittleInt32(in, kOrderAt + 4 * static_cast<std::size_t>(i));
    buildRounds(bcReadLittleInt32(in, kTypeAt), 0);
    // Must follow buildRounds, since setRound has just reset the position to 0.
    m_currentRound = bcReadLittleInt32(in, kCurrentRoundAt);
    // Results are not saved, but a round is only ever left by winning it.
    for (int32_t i = 0; i < m_currentRound; ++i)
        m_rounds[i].result = TournamentRound::kWon;
    return true;
}

int32_t Tournament::opponentAt(int32_t position) const
{
    // 0 is also the opponent value a round uses for none.
    return position >= 0 && position < kOrderSize ? m_opponentOrder[position] : 0;
}

int32_t Tournament::positionOf(int32_t opponent) const
{
    for (int32_t i = 0; i < kOrderSize; ++i)
        if (m_opponentOrder[i] == opponent)
            return i;
    return -1;
}

const TournamentRound& Tournament::round(int32_t i) const
{
    // Clamping means a valid reference comes back for any index: -1 gives round 0 and 12 gives
    // round 9.
    if (i < 0)
        i = 0;
    if (i >= kMaxRounds)
        i = kMaxRounds - 1;
    return m_rounds[i];
}

int32_t Tournament::roundCountOf(int32_t type)
{
    return type >= 0 && type < kTypeCount ? kRules[type].roundCount : 0;
}
