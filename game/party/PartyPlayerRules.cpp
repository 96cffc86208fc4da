// The rules of the fifteen party modes: what each player must hit next and what a landed
// dart changes.
#include "game/party/PartyPlayer.h"

#include "base/BcLog.h"
#include "game/match/Dartboard.h"

namespace
{

// Decides which beds count for the player to throw at and what a landed dart changes, with one
// rule per mode chosen by m_mode. evaluateHit hands the dart to the mode's rule, which updates the
// shared score, progress, lives or killer state and answers with a result code, a count or a bed
// flag. Several rules ask currentTarget again to judge the dart, while others work out the wanted
// bed themselves, so a changed target may need changing in both places. The dart must already be
// stored and counted, because rules read m_zezovThrown and the slots to see where the visit
// stands.
constexpr uint32_t kEveryRing =
    PartyPlayer::kRingSingle | PartyPlayer::kRingDouble | PartyPlayer::kRingTreble;
constexpr int32_t kNumbersPerLap = 20;
constexpr int32_t kBlackAndWhiteSteps = 10;
constexpr int32_t kCricketWickets = 10;
// Double 20, the largest finish that segmentFlag can express as a numbered bed.
constexpr int32_t kHighestFinish = 40;
constexpr uint32_t kBothBulls = Dartboard::kOuterBullFlag | Dartboard::kBullFlag;
constexpr uint32_t kFivesBeds = 0x384210; // 5, 10, 15, 20 and both bulls
constexpr uint32_t kTenFlag = 0x200;
constexpr uint32_t kElevenFlag = 0x400;

// The two sides' numbers in the order they must be hit; odd player numbers take the first.
constexpr int32_t kBlackAndWhiteLists[2][kBlackAndWhiteSteps] = {
    {1, 4, 6, 15, 17, 19, 16, 11, 9, 5},
    {20, 12, 14, 8, 7, 3, 2, 10, 13, 18},
};

// The flag of a board number 1..20; 0 for anything else (bulls included).
uint32_t segmentFlag(int32_t number)
{
    // Answering 0 makes a wanted number outside 1..20 impossible to hit, since any dart's flags
    // masked with it give 0.
    return number >= 1 && number <= kNumbersPerLap ? Dartboard::numberFlag(number) : 0;
}

// A miss scores nothing (its -1 x -1 is not a value).
int32_t dartValue(int32_t number, int32_t multiplier)
{
    return multiplier == -1 ? 0 : number * multiplier;
}

bool isBull(int32_t number)
{
    return number == 25 || number == 50;
}

} // namespace

// Starts from "no particular target" and narrows it, so a mode that sets nothing, or a finished
// sequence, keeps every bed open. Rings stay at kAnyRing except for a standard finish, the
// doubles-and-trebles clock and shanghai.
void PartyPlayer::currentTarget(uint32_t& flags, uint32_t& rings) const
{
    flags = kEveryBed;
    rings = kAnyRing;
    switch (m_mode)
    {
    case kStandard701:
    case kStandard501:
    case kStandard301:
        flags = standardTarget(rings);
        break;
    case kClock:
    case kClockDoublesTrebles:
        // Progress counts the numbers already hit, so 4 asks for bed 5. At 20 there is no next
        // number and the default stays.
        if (m_progress != kNumbersPerLap)
            flags = segmentFlag(m_progress + 1);
        if (m_mode == kClockDoublesTrebles)
            rings = static_cast<uint32_t>(m_lapMask);
        break;
    case kClockReverse:
        if (m_progress != kNumbersPerLap)
            flags = segmentFlag(kNumbersPerLap - m_progress);
        break;
    case kBlackAndWhite:
        if (const int32_t number = blackAndWhiteNumber())
            flags = segmentFlag(number);
        break;
    case kCricketUs:
        // The bowler works up from 1, one number per wicket: with 3 wickets taken the target is 4.
        if (m_bowling && m_progress != kCricketWickets)
            flags = segmentFlag(m_progress + 1);
        break;
    case kCricketUk:
        if (m_bowling)
            flags = kBothBulls;
        break;
    case kFives:
        flags = kFivesBeds;
        break;
    case kTwentyOne:
        flags = twentyOneTarget();
        break;
    case kKiller:
        flags = killerTarget();
        break;
    case kShanghai:
        if (m_progress != kNumbersPerLap)
            flags = segmentFlag(m_progress + 1);
        rings = m_shanghaiMask;
        break;
    default:
        break;
    }
}

uint32_t PartyPlayer::standardTarget(uint32_t& rings) const
{
    // Only a score that one double can finish has a target.
    if (m_score <= 0 || m_score > kHighestFinish || (m_score & 1))
        return kEveryBed;
    // Set only here, so without a finish the caller's kAnyRing survives. A score of 32 gives bed
    // 16 in the double ring.
    rings = kRingDouble;
    return segmentFlag(m_score / 2);
}

// The first two darts may go at either number. The last one is steered to whichever is still
// lacking: after 10 and 10 only 11 counts, while after 10 and 11, or after neither, both do.
uint32_t PartyPlayer::twentyOneTarget() const
{
    if (m_zezovThrown < 2)
        return kTenFlag | kElevenFlag;
    int32_t tens = 0;
    int32_t elevens = 0;
    twentyOneDarts(tens, elevens);
    if (tens > 0 && elevens == 0)
        return kElevenFlag;
    if (elevens > 0 && tens == 0)
        return kTenFlag;
    return kTenFlag | kElevenFlag;
}

void PartyPlayer::twentyOneDarts(int32_t& tens, int32_t& elevens) const
{
    tens = 0;
    elevens = 0;
    for (int32_t slot = 0; slot < m_zezovThrown && slot < kVisitDarts; ++slot)
    {
        if (m_dartNumber[slot] == 10)
            ++tens;
        else if (m_dartNumber[slot] == 11)
            ++elevens;
    }
}

// Before becoming a killer only the player's own number, held in m_progress, counts. A killer also
// gets the numbers of the victim slots that are in use, and its own number stays a target.
uint32_t PartyPlayer::killerTarget() const
{
    if (!m_killer)
        return m_progress <= kNumbersPerLap ? segmentFlag(m_progress) : kEveryBed;
    uint32_t flags = segmentFlag(m_progress);
    for (const int32_t victim : m_victimNumbers)
        if (victim != -1)
            flags |= segmentFlag(victim);
    return flags;
}

int32_t PartyPlayer::blackAndWhiteNumber() const
{
    if (m_progress < 0 || m_progress >= kBlackAndWhiteSteps)
        return 0;
    // Player 1 with three hits reads index 3 of the first list and must hit 15; player 2 would
    // need 8.
    return kBlackAndWhiteLists[(m_playerNumber & 1) ? 0 : 1][m_progress];
}

int32_t PartyPlayer::evaluateHit(int32_t number, int32_t multiplier, uint32_t flags, uint32_t ring)
{
    switch (m_mode)
    {
    case kStandard701:
    case kStandard501:
    case kStandard301:
        return standardHit(number, multiplier);
    case kClock:
    case kClockReverse:
    case kClockDoublesTrebles:
        return clockHit(flags, ring);
    case kBlackAndWhite:
        return blackAndWhiteHit(flags, ring);
    case kCricketUs:
        return cricketUsHit(number, multiplier, flags);
    case kCricketUk:
        return cricketUkHit(number, multiplier);
    case kFives:
        return fivesHit(number, multiplier);
    case kTwentyOne:
        return twentyOneHit(flags);
    case kKiller:
        return killerHit(flags);
    case kKnockout:
        return knockoutHit(number, multiplier);
    case kOddManIn:
        return oddManInHit();
    case kShanghai:
        return shanghaiHit(number, ring);
    default:
        return 0;
    }
}

// Subtracts the dart only if the remainder can still be played. From 32, a single 16 leaves 16;
// another single 16 would reach 0 without a double and is a bust. A bust leaves m_score as it was
// before this dart, but darts taken off earlier in the visit are not given back here.
int32_t PartyPlayer::standardHit(int32_t number, int32_t multiplier)
{
    if (multiplier != -1)
    {
        // The finish must be a double; leaving 1 cannot be finished at all.
        const int32_t left = m_score - number * multiplier;
        if (left < 0 || left == 1 || (left == 0 && multiplier != 2))
            return kResultBust;
        m_score = left;
    }
    return m_score == 0 ? kResultFinished : kResultNothing;
}

int32_t PartyPlayer::clockHit(uint32_t flags, uint32_t ring)
{
    // In reverse, progress 0 wants 20 and progress 19 wants 1.
    const int32_t wanted = m_mode == kClockReverse ? kNumbersPerLap - m_progress : m_progress + 1;
    const uint32_t rings =
        m_mode == kClockDoublesTrebles ? static_cast<uint32_t>(m_lapMask) : kEveryRing;
    if (!(flags & segmentFlag(wanted)) || !(ring & rings))
    {
        logMessage("MISSED");
        return kResultNothing;
    }
    ++m_progress;
    if (m_progress == kNumbersPerLap)
    {
        // The plain clocks finish after one lap; the doubles-and-trebles clock only when the lap
        // just completed was the trebles.
        if (m_mode != kClockDoublesTrebles || (m_lapMask & kRingTreble))
            return kResultFinished;
        // The next lap: doubles after singles, trebles after doubles.
        m_progress = 0;
        // The mask moves 1, 2, 4, matching the ring bits. As progress is back at 0, the hit that
        // ends a lap returns 0, not 20.
        m_lapMask <<= 1;
    }
    logMessage("HIT");
    return m_progress;
}

int32_t PartyPlayer::blackAndWhiteHit(uint32_t flags, uint32_t ring)
{
    // Once the list is done the number is 0 and so is its flag, so further darts change nothing.
    const uint32_t target = segmentFlag(blackAndWhiteNumber());
    if (!(flags & target))
        return kResultNothing;
    if (ring == kRingSingle)
        m_score += 1;
    else if (ring == kRingDouble)
        m_score += 2;
    else if (ring == kRingTreble)
        m_score += 3;
    ++m_progress;
    return m_progress == kBlackAndWhiteSteps ? kResultFinished : kResultNothing;
}

int32_t PartyPlayer::cricketUsHit(int32_t number, int32_t multiplier, uint32_t flags)
{
    // Cleared on each dart, so the flag tells only whether the dart just judged earned another.
    m_bonusDart = 0;
    if (m_batting)
    {
        m_score += dartValue(number, multiplier);
        return kResultNothing;
    }
    if (!m_bowling)
        return kResultNothing;
    uint32_t target = 0;
    uint32_t rings = 0;
    // Must be read before m_progress goes up, or the dart would be compared with the next number.
    currentTarget(target, rings);
    if (!(flags & target))
        return kResultNothing;
    ++m_progress;
    const int32_t slot = landedSlot();
    if (slot >= 0)
        m_dartOnTarget[slot] = 1;
    // Three on target in a visit earn one more dart, thrown into the third slot again.
    if (m_zezovThrown == kVisitDarts && m_dartOnTarget[0] && m_dartOnTarget[1])
    {
        // Stepping the count back to 2 makes the next dart reuse slot 2. Slots 0 and 1 stay
        // marked, so each further hit earns yet another dart.
        m_zezovThrown = kVisitDarts - 1;
        m_bonusDart = 1;
        resetDartMovies();
    }
    return m_progress;
}

int32_t PartyPlayer::cricketUkHit(int32_t number, int32_t multiplier)
{
    m_bonusDart = 0;
    if (m_batting)
    {
        // Only what a dart scores above 20 is runs.
        const int32_t value = dartValue(number, multiplier);
        // A treble 20 is worth 60 and gives 40 runs; a single 20 gives none.
        if (value > 20)
            m_score += value - 20;
        return kResultNothing;
    }
    if (!m_bowling || !isBull(number))
        return kResultNothing;
    // Nothing caps the count here: a bull at nine wickets returns 11, so a test for exactly ten
    // would miss it.
    m_progress += number == 50 ? 2 : 1;
    return m_progress;
}

int32_t PartyPlayer::fivesHit(int32_t number, int32_t multiplier)
{
    // Bulls need their own test because segmentFlag gives 0 for them.
    if (multiplier == -1 || !((segmentFlag(number) & kFivesBeds) != 0 || isBull(number)))
        return kResultNothing;
    // Accepted values are multiples of five, so the division is exact: treble 20 adds 12. Passing
    // 50 also finishes.
    m_score += number * multiplier / 5;
    return m_score >= 50 ? kResultFinished : kResultNothing;
}

// Scores once, on the third dart, which must itself be on a wanted number. Single 10, double 10
// and treble 11 add 1 + 2 + 3 = 6; three 10s add nothing for want of an 11.
int32_t PartyPlayer::twentyOneHit(uint32_t flags)
{
    if (m_zezovThrown != kVisitDarts)
        return kResultNothing;
    uint32_t target = 0;
    uint32_t rings = 0;
    currentTarget(target, rings);
    if (!(flags & target))
        return kResultNothing;
    int32_t tens = 0;
    int32_t elevens = 0;
    twentyOneDarts(tens, elevens);
    if (tens == 0 || elevens == 0)
        return kResultNothing;
    for (int32_t slot = 0; slot < kVisitDarts; ++slot)
        if (m_dartNumber[slot] == 10 || m_dartNumber[slot] == 11)
            m_score += m_dartMultiplier[slot];
    return m_score > 20 ? kResultFinished : kResultNothing;
}

// Returns the bed flag that was hit, so the caller can tell whose number it was. A dart carries
// one flag, a power of two, which cannot be mistaken for the codes 1000 to 1002.
int32_t PartyPlayer::killerHit(uint32_t flags)
{
    uint32_t target = 0;
    uint32_t rings = 0;
    currentTarget(target, rings);
    const uint32_t hit = flags & target;
    if (!hit)
        return kResultNothing;
    if (m_killer)
        return static_cast<int32_t>(hit);
    ++m_lives;
    if (m_lives >= 3)
    {
        m_killer = 1;
        playSound(kBecomesKillerSound);
        return kResultBecameKiller;
    }
    playSound(kGainsLifeSound);
    return static_cast<int32_t>(hit);
}

int32_t PartyPlayer::knockoutHit(int32_t number, int32_t multiplier)
{
    m_score += dartValue(number, multiplier);
    // The total is reported only when the visit is complete; until then the caller sees nothing to
    // compare.
    return m_zezovThrown == kVisitDarts ? m_score : kResultNothing;
}

// Rebuilds the score from the stored slots after each dart instead of adding to it. After three
// darts the player stays in only with an odd sum above 10: 25 survives, 24 and 9 do not. The m_out
// test keeps a player from being eliminated twice.
int32_t PartyPlayer::oddManInHit()
{
    int32_t sum = 0;
    for (int32_t slot = 0; slot < m_zezovThrown && slot < kVisitDarts; ++slot)
        sum += dartValue(m_dartNumber[slot], m_dartMultiplier[slot]);
    m_score = sum;
    if (m_zezovThrown == kVisitDarts && ((sum & 1) == 0 || sum <= 10) && !m_out)
        eliminate();
    return sum;
}

int32_t PartyPlayer::shanghaiHit(int32_t number, uint32_t ring)
{
    if (number == m_progress + 1 && (ring & m_shanghaiMask))
    {
        // Each ring counts once: a single takes the mask from 7 to 6, a treble then to 2, and a
        // double to 0. The finishing dart returns before the round moves on.
        m_shanghaiMask &= ~ring;
        if (m_shanghaiMask == 0 && m_zezovThrown == kVisitDarts)
            return kResultFinished;
    }
    // The rounds run 1 .. 20 and start again at 1.
    if (m_zezovThrown == kVisitDarts)
        m_progress = m_progress >= kNumbersPerLap - 1 ? 0 : m_progress + 1;
    return kResultNothing;
}
