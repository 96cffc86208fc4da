/*
 * Decides the frame on which a scripted player presses during the sweeping aim. aimAt turns a
 * table bed into a number and ring, waitsForThrow and inFlight read the play state so a test knows
 * when to ask and when to wait, and pressNow compares the thrower's last looked-up bed with the
 * wanted one. pressNow keeps counters between calls, so a skipped or repeated call shifts both the
 * spacing of presses and the run of equal numbers.
 */
#include "tests/game/party/SweepThrower.h"

#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace party_test
{

SweepThrower::Aim SweepThrower::aimAt(const char* bed)
{
    if (std::strcmp(bed, "m") == 0)
        return {-1, 0};
    if (std::strcmp(bed, "ob") == 0)
        return {25, PartyPlayer::kRingOuterBull};
    if (std::strcmp(bed, "b") == 0)
        return {50, PartyPlayer::kRingBull};
    // The bulls and the miss must be matched before this, since atoi skips just one letter: "t7"
    // gives 7, but "ob" would give 0.
    const int32_t number = std::atoi(bed + 1);
    const uint32_t ring = bed[0] == 's'   ? PartyPlayer::kRingSingle
                          : bed[0] == 'd' ? PartyPlayer::kRingDouble
                                          : PartyPlayer::kRingTreble;
    return {number, ring};
}

bool SweepThrower::reaches(uint32_t ring, float r)
{
    // The bands are half-open, so a shared edge belongs to the outer one: 0.38 is treble, not
    // single. The single has two bands, one on either side of the treble.
    switch (ring)
    {
    case PartyPlayer::kRingBull:
        return r < 0.02f;
    case PartyPlayer::kRingOuterBull:
        return r >= 0.02f && r < 0.07f;
    case PartyPlayer::kRingSingle:
        return (r >= 0.07f && r < 0.38f) || (r >= 0.43f && r < 0.64f);
    case PartyPlayer::kRingTreble:
        return r >= 0.38f && r < 0.43f;
    case PartyPlayer::kRingDouble:
        return r >= 0.64f && r < 0.69f;
    default:
        return r >= 0.69f && r <= 0.75f; // the sweep reaches 0.75
    }
}

bool SweepThrower::waitsForThrow(const PartyPlayState* play, const PartyGameState& game)
{
    if (!play || play->currentChild())
        return false;
    const bool aimPhase =
        play->phase() == PartyPlayState::kAim || (play->phase() == PartyPlayState::kFirstRound &&
                                                  play->orderStep() == PartyPlayState::kOrderAim);
    const PartyPlayer* current = game.player(game.currentPlayer());
    return aimPhase && current && current->aiming();
}

bool SweepThrower::inFlight(const PartyPlayState* play, bool firstRound)
{
    if (!play)
        return false;
    if (play->currentChild())
        return true;
    // The first round keeps one phase throughout and tells its flight by the order step; a visit
    // has a phase for it.
    return firstRound ? play->phase() == PartyPlayState::kFirstRound &&
                            play->orderStep() == PartyPlayState::kOrderFlight
                      : play->phase() == PartyPlayState::kFlight;
}

bool SweepThrower::pressNow(const PartyPlayer& thrower, float lastDistance)
{
    int32_t number = 0;
    int32_t multiplier = 0;
    uint32_t flags = 0;
    uint32_t ring = 0;
    thrower.lastDart(number, multiplier, flags, ring);
    // Counts repeats rather than frames: 20, 20, 20 gives 0, 1, 2, so the direction needs three
    // equal looks. It runs even while a press is still barred.
    m_sameNumber = number == m_previousNumber ? m_sameNumber + 1 : 0;
    m_previousNumber = number;
    bool press = false;
    if (m_sincePress >= 2 && thrower.aimPhase() == 0)
    {
        // The direction: anywhere for the bulls and a miss, else well inside the wanted
        // number's segment (seen on two placements running).
        const bool numbered = m_aim.number >= 1 && m_aim.number <= 20;
        press = m_sameNumber >= 2 && (!numbered || number == m_aim.number);
    }
    else if (m_sincePress >= 2 && thrower.aimPhase() == 1)
    {
        const bool bed = number == m_aim.number && ring == m_aim.ring;
        const bool far =
            m_aim.distance < 0.0f || std::fabs(lastDistance - m_aim.distance) <= m_tolerance;
        press = bed && far;
    }
    // After a press the next two calls see 0 and 1 and cannot press; the third sees 2 and may.
    m_sincePress = press ? 0 : m_sincePress + 1;
    if (press)
        m_sameNumber = 0;
    return press;
}

} // namespace party_test
