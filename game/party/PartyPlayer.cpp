/*
 * Holds one player's side of a party game: score, lives, roles, the darts of the current visit and
 * the timed pause after it. The play state resets the player, starts each throw and reads the last
 * dart back to score it, while landDart() files that dart under the visit's next slot. Many fields
 * are shared between modes, so the getters check m_mode before answering. Losing the last life
 * leads through eliminate() back to the party game, which recounts who is still in.
 */
#include "game/party/PartyPlayer.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/party/PartyGameState.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsSprite.h"
#include "sound/SndSFXManager.h"

namespace
{

bool isCricket(int32_t mode)
{
    return mode == PartyPlayer::kCricketUs || mode == PartyPlayer::kCricketUk;
}

// Covers killer, knockout and odd man in, and depends on their mode values being adjacent.
bool isLastStanding(int32_t mode)
{
    return mode >= PartyPlayer::kKiller && mode <= PartyPlayer::kOddManIn;
}

} // namespace

PartyPlayer::PartyPlayer(PartyGameState* partyGame, int32_t playerNumber)
    : m_partyGame(partyGame), m_playerNumber(playerNumber)
{
    const StringTable* table = StringTableManager::instance()->findOrLoad("PartyGame");
    m_name.format("%s %d", table->get(16), m_playerNumber);
    const PartySettings* settings = PartySettings::instance();
    // The difficulty is 0..4, so the speed runs 0.167 .. 0.831.
    m_aimSpeed =
        0.166f * static_cast<float>(static_cast<uint32_t>(settings->difficulty())) + 0.167f;
    // Read once here, so the scheme and the speed above stay fixed unless set elsewhere.
    m_controlMode = settings->controlScheme();
    loadThrow();
    resetForMode();
}

// The movies and the sprite go with the player; the bitmaps belong to their resource level.
PartyPlayer::~PartyPlayer() = default;

// Clears everything won or thrown, then gives the mode its opening stock. Only the standard games
// start with a score and only knockout with lives; killer starts at 0 lives and has to earn them.
// It also runs after the first round and when a killer number is refused.
void PartyPlayer::resetForMode()
{
    m_progress = 0;
    m_batting = 0;
    m_bowling = 0;
    m_out = 0;
    m_killer = 0;
    m_oddManShown = 0;
    m_lives = 0;
    m_score = 0;
    m_lastNumber = 0;
    m_lastMultiplier = 0;
    m_lastFlags = 0;
    m_lastRing = 0;
    m_zezovThrown = 0;
    m_shanghaiMask = 7;
    m_bonusDart = 0;
    m_lapMask = 1;
    if (m_mode == kStandard701)
        m_score = 701;
    else if (m_mode == kStandard501)
        m_score = 501;
    else if (m_mode == kStandard301)
        m_score = 301;
    else if (m_mode == kKnockout)
        m_lives = 3;
    clearDartSlots();
    resetDartMovies();
}

// Clears the visit only: score, progress, lives and the batting or bowling role stay, which lets
// cricket change innings in mid-visit.
void PartyPlayer::resetVisit()
{
    m_shanghaiMask = 7;
    m_zezovThrown = 0;
    clearDartSlots();
    resetDartMovies();
}

// Leaves m_zezovThrown alone; the two resets zero it themselves. The victim numbers go too, and
// the play state refills them while a killer aims.
void PartyPlayer::clearDartSlots()
{
    for (int32_t slot = 0; slot < kVisitDarts; ++slot)
    {
        m_dartPosition[slot].set(0.0f, 0.0f, 0.0f);
        m_dartNumber[slot] = 0;
        m_dartMultiplier[slot] = 0;
        m_dartOnTarget[slot] = 0;
    }
    for (int32_t& victim : m_victimNumbers)
        victim = -1;
}

void PartyPlayer::startTurn()
{
    // The free aim keeps its place from dart to dart; the other schemes aim from the bull.
    if (m_controlMode != 2)
        m_crosshairPos.set(0.0f, 0.0f, 0.0f);
    m_sweepAngle = 0.0f;
    m_sweepRadiusPhase = 0.0f;
    m_aimPhase = 0;
    // Tells the play state that the turn has begun, so its next frame calls aimAndThrow() instead
    // of this.
    m_aiming = 1;
    if (m_controlMode == 0)
        if (GsFlashMovie* movie = nextDartMovie())
            movie->resetPlayback();
}

void PartyPlayer::beginVisitWait()
{
    m_visitWaitActive = 1;
    m_visitWaitMs = kVisitWaitMs;
}

// Returns 1 once, in the frame the pause runs out, and 0 both before that and when no pause is
// active. At 16 ms a frame, 500 ms ends on the 32nd call, as 31 calls leave 4 ms.
int32_t PartyPlayer::updateVisitWait()
{
    if (!m_visitWaitActive)
        return 0;
    m_visitWaitMs -= BcFrameClock::instance()->deltaMs();
    if (m_visitWaitMs > 0.0f)
        return 0;
    // The darts stay in their slots during the pause and are cleared only now.
    clearDartSlots();
    m_visitWaitActive = 0;
    return 1;
}

// Keeps the hit apart from the slots; landDart() copies the number and multiplier, and scoring
// reads all four values through lastDart().
void PartyPlayer::setLastDart(int32_t number, int32_t multiplier, uint32_t flags, uint32_t ring)
{
    m_lastNumber = number;
    m_lastMultiplier = multiplier;
    m_lastFlags = flags;
    m_lastRing = ring;
}

void PartyPlayer::lastDart(int32_t& number, int32_t& multiplier, uint32_t& flags,
                           uint32_t& ring) const
{
    number = m_lastNumber;
    multiplier = m_lastMultiplier;
    flags = m_lastFlags;
    ring = m_lastRing;
}

// Files the last dart, so setLastDart() has to come first. Returns 0 and changes nothing when the
// visit is full.
int32_t PartyPlayer::landDart()
{
    if (m_zezovThrown < 0 || m_zezovThrown >= kVisitDarts)
    {
        logError("PartyPlayer: %s landed a dart with the visit's %d slots taken\n", m_name.c_str(),
                 kVisitDarts);
        return 0;
    }
    // The count before the increment is the free slot: the second dart finds 1, goes into slot 1
    // and leaves 2, after which landedSlot() gives 1.
    const int32_t slot = m_zezovThrown;
    m_dartNumber[slot] = m_lastNumber;
    m_dartMultiplier[slot] = m_lastMultiplier;
    m_dartPosition[slot] = m_driftPos;
    m_dartInFlight = 0;
    ++m_zezovThrown;
    return 1;
}

// Gives -1 before the visit's first dart has landed.
int32_t PartyPlayer::landedSlot() const
{
    return m_zezovThrown >= 1 && m_zezovThrown <= kVisitDarts ? m_zezovThrown - 1 : -1;
}

int32_t PartyPlayer::dartNumber(int32_t slot) const
{
    return slot >= 0 && slot < kVisitDarts ? m_dartNumber[slot] : 0;
}

int32_t PartyPlayer::dartMultiplier(int32_t slot) const
{
    return slot >= 0 && slot < kVisitDarts ? m_dartMultiplier[slot] : 0;
}

int32_t PartyPlayer::dartOnTarget(int32_t slot) const
{
    return slot >= 0 && slot < kVisitDarts ? m_dartOnTarget[slot] : 0;
}

// The clock games show the number to hit, not a score: progress 4 shows 5 on the clock and 16 in
// reverse.
int32_t PartyPlayer::displayValue() const
{
    if (m_mode == kClock || m_mode == kClockDoublesTrebles)
        return m_progress + 1;
    if (m_mode == kClockReverse)
        return 20 - m_progress;
    if (m_mode >= kStandard701 && m_mode <= kOddManIn)
        return m_score;
    return 0;
}

// Outside cricket the answer is 0 whatever the flag holds; the getters below guard their own modes
// likewise.
int32_t PartyPlayer::isBatting() const
{
    return isCricket(m_mode) ? m_batting : 0;
}

int32_t PartyPlayer::isBowling() const
{
    return isCricket(m_mode) ? m_bowling : 0;
}

int32_t PartyPlayer::isOut() const
{
    return isLastStanding(m_mode) ? m_out : 0;
}

int32_t PartyPlayer::isKiller() const
{
    return m_mode == kKiller ? m_killer : 0;
}

int32_t PartyPlayer::oddManShown() const
{
    return m_mode == kOddManIn ? m_oddManShown : 0;
}

// Setting one role clears the other, so a player is never both; after a reset it has neither.
void PartyPlayer::setBatting()
{
    m_batting = 1;
    m_bowling = 0;
}

void PartyPlayer::setBowling()
{
    m_batting = 0;
    m_bowling = 1;
}

// Slots out of range are ignored here and read back as -1.
void PartyPlayer::setVictimNumber(int32_t slot, int32_t number)
{
    if (slot >= 0 && slot < kVictimSlots)
        m_victimNumbers[slot] = number;
}

int32_t PartyPlayer::victimNumber(int32_t slot) const
{
    return slot >= 0 && slot < kVictimSlots ? m_victimNumbers[slot] : -1;
}

// Returns 1 if the player is out, else 0. From 3 lives it leaves 2 and returns 0; from 1, or
// already at 0, it eliminates, and lives do not go below 0.
int32_t PartyPlayer::loseLife()
{
    // Any lost life ends killer status, even when lives remain.
    m_killer = 0;
    if (m_lives > 0)
        --m_lives;
    if (m_lives > 0)
    {
        playSound(kLoseLifeSound);
        return 0;
    }
    eliminate();
    return 1;
}

void PartyPlayer::eliminate()
{
    // Must be set before the recount below, so that this player is no longer counted as in.
    m_out = 1;
    if (!m_partyGame || m_partyGame->countPlayersIn() <= 1)
        return; // the game is over: the winner's sound follows
    playSound(m_mode == kKiller     ? kKillerOutSound
              : m_mode == kKnockout ? kKnockoutOutSound
                                    : kOutSound);
}

void PartyPlayer::playSound(const char* sound)
{
    SndSFXManager::instance()->playSound(BcString(kSoundBank), BcString(sound), nullptr);
}
