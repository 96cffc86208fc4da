#pragma once

#include <cstdint>

class PartyGameState;
class PartyPlayState;
class PartyPlayer;

namespace party_test
{

// A scripted player on the sweep aim: it presses "PartyThrow" on the frame after the
// crosshair's looked-up bed was the wanted one. It only decides; the test steps the frames
// and delivers the press its own way (an action event, or the key bound to it).
class SweepThrower
{
public:
    // Where a dart should land: a bed as the board lookup gives it (number -1 for a miss, 25
    // the outer bull, 50 the bull; a PartyPlayer ring, 0 off the board) and, in the first
    // round, its distance from the centre (negative: anywhere in the bed).
    struct Aim
    {
        int32_t number = -1;
        uint32_t ring = 0;
        float distance = -1.0f;
    };

    // The aim at a bed written as the table writes it ("s20", "d3", "t7", "ob" the outer
    // bull, "b" the bull, "m" a miss), anywhere in it.
    static Aim aimAt(const char* bed);
    // Whether a bed of `ring` reaches distance `r` from the centre of the flat board.
    static bool reaches(uint32_t ring, float r);

    // True while the play state waits for the game's current player to throw: the aim of a
    // visit or of the first round, with no pause over it.
    static bool waitsForThrow(const PartyPlayState* play, const PartyGameState& game);
    // True while the dart just thrown (in the first round or not) has not landed, or a
    // pause holds it.
    static bool inFlight(const PartyPlayState* play, bool firstRound);

    // `tolerance`: how near the first round's distance the looked-up point must be.
    SweepThrower(const Aim& aim, float tolerance) : m_aim(aim), m_tolerance(tolerance) {}

    // Looks at `thrower`'s crosshair in this frame, and at `lastDistance` (the game's last
    // looked-up distance from the centre); true when "PartyThrow" goes in this frame. Called
    // once a frame, before the frame runs, while the thrower aims.
    bool pressNow(const PartyPlayer& thrower, float lastDistance);

private:
    Aim m_aim;
    float m_tolerance;
    // Frames since the last press: the thrower waits two before pressing again.
    int32_t m_sincePress = 2;
    // Frames running the crosshair has stayed on one number.
    int32_t m_sameNumber = 0;
    int32_t m_previousNumber = 0;
};

} // namespace party_test
