#include "game/match/ZezovPlayer.h"

#include "base/BcLog.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/CareerData.h"
#include "game/match/ComputerThrower.h"
#include "game/match/Dart.h"
#include "game/match/Dartboard.h"
#include "game/match/HumanThrower.h"
#include "game/match/TournamentRound.h"
#include "game/match/ZezovGameState.h"


namespace
{

struct RosterRow
{
    const char* key;
    const char* firstName;
    const char* surname;
    int32_t dartDesign;
};

constexpr RosterRow kRoster[ZezovPlayer::kRosterSize] = {
    {"hadley", "Rupert", "Hadley", 8},
    {"stroud", "Kieran", "Stroud", 3},
    {"hollins", "Trevor", "Hollins", 10},
    {"fairclough", "Lyle", "Fairclough", 5},
    {"tennant", "Gavin", "Tennant", 9},
    {"kroeskamp", "Jeroen", "Kroeskamp", 6},
    {"ashworth", "Norman", "Ashworth", 4},
    {"holloway-fenwick", "Glen", "Fenwick", 1},
    {"pellow", "Dorian", "Pellow", 7},
    {"brindle", "Shane", "Brindle", 2},
};

} // namespace

ZezovPlayer::ZezovPlayer(const BcString& playerKey, ZezovGameState* match, int32_t playerIndex,
                         int32_t human)
    : owner(match), key(playerKey), isHuman(human)
{
    const int32_t row = rosterRow(key);
    if (row >= 0)
    {
        rosterIndex = row;
        firstName = kRoster[row].firstName;
        surname = kRoster[row].surname;
        dartDesign = kRoster[row].dartDesign;
    }
    if (key.equalsNoCase(BcString("human")))
        isHuman = 1;
    if (isHuman)
    {
        // A human keeps the dart design a professional's key gave, not the name.
        const int32_t second = playerIndex == 1 ? 1 : 0;
        rosterIndex = kFirstHumanIndex + second;
        firstName = second ? "player2" : "player1";
        surname = firstName;
    }
    for (int32_t i = 0; i < kDartsInVisit; ++i)
        darts[i] = new Dart(BcString().format("Dart_%i_%s", i, key.c_str()), owner, dartDesign);
    if (ZezovTopState* top = ZezovTopState::game())
    {
        thrower = isHuman ? top->humanThrower.get()
                          : static_cast<HumanThrower*>(top->computerThrower.get());
        if (thrower)
            thrower->owner = owner;
    }
    remaining = round().startScore;
}

// The darts are world objects: the object registry releases them with the level.
ZezovPlayer::~ZezovPlayer() = default;

int32_t ZezovPlayer::rosterRow(const BcString& text)
{
    for (int32_t i = 0; i < kRosterSize; ++i)
        if (text.compareNoCase(kRoster[i].key) == 0)
            return i;
    return -1;
}

const TournamentRound& ZezovPlayer::round()
{
    static const TournamentRound standard;
    if (ZezovTopState* top = ZezovTopState::game())
        return top->currentMatch.current();
    return standard;
}

int32_t ZezovPlayer::visitScore()
{
    const TournamentRound& rules = round();
    visitTotal = 0;
    int32_t lastPoints = 0;
    const uint32_t thrown = dartsInVisit < kDartsInVisit ? dartsInVisit : kDartsInVisit;
    for (uint32_t i = 0; i < thrown; ++i)
    {
        int32_t number = -1;
        int32_t multiplier = -1;
        const Dart* d = darts[i];
        if (d && owner && owner->board && d->flightState == Dart::kLanded)
        {
            const BcVector3& tip = d->position();
            owner->board->scoreAt(tip.x, tip.y, tip.z, number, multiplier);
        }
        if (number < 0)
        {
            // Off the board: nothing scored, and no multiplier to finish on.
            number = 0;
            multiplier = 0;
        }
        lastMultiplier = multiplier;
        int32_t points = number * multiplier;
        // Until a double or the bull opens the leg, every other dart is void.
        if (rules.doubleIn && remaining == rules.startScore && visitTotal == 0 &&
            multiplier != 2 && number != 50)
            points = 0;
        lastPoints = points;
        visitTotal += points;
    }
    const int32_t left = remaining - visitTotal;
    if (left < 2 && !(left == 0 && (lastMultiplier == 2 || lastPoints == 50)))
    {
        visitTotal = 0;
        return -1;
    }
    if (thrown == kDartsInVisit)
        lastVisit = visitTotal;
    return left;
}

int32_t ZezovPlayer::winLeg()
{
    ZezovTopState* top = ZezovTopState::game();
    if (top && top->gameType == ZezovTopState::kCareerGame && isHuman && legDartCount <= kNineDarts &&
        legDartCount > 0)
        top->career.setFlag(CareerData::kNineDartFlag, 1);
    // The next leg counts its darts afresh for both players (the loser through startLeg).
    legDartCount = 0;
    const TournamentRound& rules = round();
    remaining = rules.startScore;
    ++legsInSet;
    if (legsInSet >= rules.legsToWinSet)
    {
        legsInSet = 0;
        return 1;
    }
    return 0;
}

int32_t ZezovPlayer::winSet()
{
    ++setsWon;
    return setsWon == round().setsToWinMatch ? 1 : 0;
}

void ZezovPlayer::startLeg()
{
    legDartCount = 0;
    remaining = round().startScore;
}

void ZezovPlayer::clearLegsInSet()
{
    legsInSet = 0;
}

void ZezovPlayer::setAiming(int32_t on)
{
    if (!isHuman)
        return;
    humanAiming = on;
    if (thrower)
        thrower->aiming = on;
}

void ZezovPlayer::attachNextDart()
{
    // The character's hand is not modelled yet: the dart waits where it is.
}

void ZezovPlayer::reportMissingAnimation(const char* what)
{
    bool& reported = what[0] == 't' ? m_reportedNoThrow : m_reportedNoCollect;
    if (reported)
        return;
    reported = true;
    logError("Player %s has no %s animation: it goes on without one", key.c_str(), what);
}

void ZezovPlayer::takeDart()
{
    aiming = 1;
    setAiming(1);
    attachNextDart();
}

int32_t ZezovPlayer::pollThrow()
{
    const int32_t thrown = thrower ? thrower->update() : 1;
    if (thrown && aiming)
    {
        aiming = 0;
        return 1;
    }
    return 0;
}

int32_t ZezovPlayer::releaseStep()
{
    if (!throwCommitted)
        return 0;
    // Without a throw animation there is nothing to wait for: the dart leaves at once and
    // the follow-through ends with it.
    reportMissingAnimation("throw");
    if (dartsInVisit < kDartsInVisit)
    {
        Dart* d = darts[dartsInVisit];
        if (d)
            d->launch(thrower ? thrower->launchTarget() : BcVector3(0.0f, 0.0f, 0.0f), 0);
        ++dartsInVisit;
        ++legDartCount;
        if (dartsInVisit < kDartsInVisit)
            attachNextDart();
    }
    throwCommitted = 0;
    return 1;
}

void ZezovPlayer::collectZezov()
{
    collected = 1;
    setAiming(0);
    reportMissingAnimation("collect");
    collectStarted = 1;
    if (thrower)
    {
        const TournamentRound& rules = round();
        thrower->resetAim(rules.doubleIn && remaining == rules.startScore ? 1 : 0);
    }
    Dart::resetFlyingZezov();
}

void ZezovPlayer::clearVisit()
{
    dartsInVisit = 0;
    visitTotal = 0;
    for (Dart* d : darts)
        if (d)
            d->resetState();
}

void ZezovPlayer::endHumanAim()
{
    setAiming(0);
}

Dart* ZezovPlayer::dart(int32_t index) const
{
    if (index == -1)
        return dartsInVisit < kDartsInVisit ? darts[dartsInVisit] : nullptr;
    if (index < 0 || index >= kDartsInVisit)
        return nullptr;
    return darts[index];
}

Dart* ZezovPlayer::lastThrownDart() const
{
    if (dartsInVisit == 0 || dartsInVisit > kDartsInVisit)
        return nullptr;
    return darts[dartsInVisit - 1];
}
