/*
 * Plays whole random games and checks the state of all players after each dart. play() sets up the
 * game, then repeats one cycle: aimedDart() picks a dart from the thrower's target, throwDart()
 * lands it, expectInvariants() checks the players, and referee() applies the result and passes the
 * turn. The checks come before the referee, so they also see the state in which a game or innings
 * ends. The innings count and the knockout bar last from dart to dart and are reset for each game.
 */
#include "tests/game/party/PartyTestSupport.h"

#include "base/BcRandom.h"
#include "game/match/Dartboard.h"

#include <string>

namespace
{

using party_test::Dart;
using party_test::throwDart;

// Seeded random games in every mode for two to four players: about half the darts go at
// the thrower's current target, the rest anywhere on or off the board. A small referee
// applies what the play state does with the results, and after every dart the state of
// every player must stay inside its mode's rules.
class PartyRandomGamesTest : public party_test::PartyFixture
{
protected:
    // The bulls ignore the ring argument, as each has a ring of its own. For the numbers, a ring
    // other than double or treble counts once.
    static Dart bedDart(int32_t number, uint32_t ring)
    {
        if (number == 25)
            return {25, 1, Dartboard::kOuterBullFlag, PartyPlayer::kRingOuterBull};
        if (number == 50)
            return {50, 1, Dartboard::kBullFlag, PartyPlayer::kRingBull};
        const int32_t multiplier = ring == PartyPlayer::kRingTreble   ? 3
                                   : ring == PartyPlayer::kRingDouble ? 2
                                                                      : 1;
        return {number, multiplier, Dartboard::numberFlag(number), ring};
    }

    // Falls back to the single after eight draws, so the ring can lie outside the mask: with one
    // ring allowed and even draws, eight failures have a chance of (2/3)^8, about 4 percent.
    static uint32_t randomRing(uint32_t allowed)
    {
        const uint32_t rings[] = {PartyPlayer::kRingSingle, PartyPlayer::kRingDouble,
                                  PartyPlayer::kRingTreble};
        for (int32_t attempt = 0; attempt < 8; ++attempt)
        {
            const uint32_t ring = rings[randomIntRange(0, 2)];
            if (ring & allowed)
                return ring;
        }
        return PartyPlayer::kRingSingle;
    }

    static Dart anyDart()
    {
        // Of the 24 picks, 0 is a miss, 21 and 22 are the bulls, and the other 21 lead to a random
        // number.
        const uint32_t pick = randomIntRange(0, 23);
        if (pick == 0)
            return {-1, -1, 0, 0};
        if (pick == 21)
            return bedDart(25, 0);
        if (pick == 22)
            return bedDart(50, 0);
        return bedDart(static_cast<int32_t>(randomIntRange(1, 20)), randomRing(7));
    }

    static Dart aimedDart(const PartyPlayer& p)
    {
        uint32_t flags = 0;
        uint32_t rings = 0;
        p.currentTarget(flags, rings);
        // Without a particular target, and half the time with one, the dart goes anywhere. Past
        // this line flags must have a bit from 0 to 21 set, or the loop below would not end.
        if (flags == PartyPlayer::kEveryBed || flags == 0 || randomIntRange(0, 1) == 0)
            return anyDart();
        for (;;)
        {
            const uint32_t bit = randomIntRange(0, 21);
            if (!(flags & (1u << bit)))
                continue;
            const int32_t number = bit == 20 ? 25 : bit == 21 ? 50 : static_cast<int32_t>(bit) + 1;
            return bedDart(number, randomRing(rings));
        }
    }

    void expectInvariants(int32_t mode)
    {
        for (int32_t i = 0; i < m_game->playerCount(); ++i)
        {
            const PartyPlayer& p = player(i);
            SCOPED_TRACE("player " + std::to_string(i + 1));
            if (mode <= PartyPlayer::kStandard301)
            {
                EXPECT_GE(p.score(), 0);
                // One left cannot be finished on a double, so a dart that would leave 1 has to
                // bust.
                EXPECT_NE(p.score(), 1);
            }
            // Indexed by mode, so a new mode needs an entry of its own. Mode 8 may pass by one the
            // ten that end an innings, and mode 14 stops at 19 because its rounds wrap to 0.
            const int32_t highest[] = {0, 0, 0, 20, 20, 20, 10, 10, 11, 0, 0, 20, 0, 0, 19};
            EXPECT_GE(p.progress(), mode == PartyPlayer::kKiller ? 1 : 0);
            EXPECT_LE(p.progress(), highest[mode]);
            EXPECT_GE(p.lives(), 0);
            EXPECT_LE(p.lives(), 3);
            EXPECT_TRUE(!p.isKiller() || p.lives() == 3) << "a killer has " << p.lives();
            EXPECT_TRUE(p.lapMask() == 1 || p.lapMask() == 2 || p.lapMask() == 4) << p.lapMask();
            EXPECT_GE(p.zezovThrown(), 0);
            EXPECT_LE(p.zezovThrown(), 3);
        }
    }

    void setUpGame(int32_t mode)
    {
        const int32_t count = m_game->playerCount();
        if (mode == PartyPlayer::kCricketUs || mode == PartyPlayer::kCricketUk)
            setSides(0);
        if (mode == PartyPlayer::kKiller)
        {
            for (int32_t i = 0; i < count; ++i)
            {
                int32_t number = 0;
                bool taken = true;
                // Redraws until no earlier player has the number. The referee takes a life from
                // each player still in who holds the number hit, so a shared one would cost two
                // players.
                while (taken)
                {
                    number = static_cast<int32_t>(randomIntRange(1, 20));
                    taken = false;
                    for (int32_t j = 0; j < i; ++j)
                        taken = taken || player(j).progress() == number;
                }
                player(i).setProgress(number);
            }
        }
    }

    void setSides(int32_t battingSide)
    {
        for (int32_t i = 0; i < m_game->playerCount(); ++i)
        {
            // Even and odd indexes form the sides, so with four players 0 and 2 play together.
            if ((i & 1) == battingSide)
                player(i).setBatting();
            else
                player(i).setBowling();
        }
    }

    void refillVictims(PartyPlayer& thrower)
    {
        // The other players fill the slots in order without gaps; one who is out leaves -1 and is
        // no longer a target.
        int32_t slot = 0;
        for (int32_t i = 0; i < m_game->playerCount(); ++i)
            if (&player(i) != &thrower)
                thrower.setVictimNumber(slot++, player(i).isOut() ? -1 : player(i).progress());
    }

    // What the play state does after a dart; true when the game is over.
    bool referee(int32_t mode, PartyPlayer& p, int32_t result)
    {
        const int32_t current = m_game->currentPlayer();
        const int32_t count = m_game->playerCount();
        const bool visitOver = p.zezovThrown() == 3;
        switch (mode)
        {
        case PartyPlayer::kCricketUs:
        case PartyPlayer::kCricketUk:
            if (p.isBatting() && count > 2)
                player((current + 2) % count).setScore(p.score());
            if (p.isBowling() && p.progress() >= 10)
            {
                // The first side to lose ten wickets ends an innings, the second ends the game.
                if (++m_innings == 2)
                    return true;
                // The side that bowled bats next. The visit may have been cut short, so its slots
                // are cleared before the turn is set.
                setSides(current & 1);
                p.resetVisit();
                m_game->setCurrentPlayer(1);
                return false;
            }
            if (p.isBowling() && visitOver && count > 2)
                player((current + 2) % count).setProgress(p.progress());
            break;
        case PartyPlayer::kKiller:
            // The two excluded results are not beds; what remains is a bed flag, turned into the
            // number hit.
            if (p.isKiller() && result != PartyPlayer::kResultNothing &&
                result != PartyPlayer::kResultBecameKiller)
            {
                const int32_t hit = Dartboard::flagNumber(static_cast<uint32_t>(result));
                // A killer who hits its own number loses a life as well.
                for (int32_t i = 0; i < count; ++i)
                    if (player(i).progress() == hit && (i == current || !player(i).isOut()))
                        player(i).loseLife();
            }
            if (m_game->playersIn() == 1)
                return true;
            break;
        case PartyPlayer::kKnockout:
            if (result != PartyPlayer::kResultNothing)
            {
                // The bar is the last result, not the best: after 60, a 45 costs a life, and the
                // next player then has only to beat 45. An equal result costs a life too.
                if (static_cast<uint32_t>(result) <= m_knockoutBar)
                    p.loseLife();
                m_knockoutBar = static_cast<uint32_t>(result);
                if (m_game->playersIn() == 1)
                    return true;
            }
            break;
        case PartyPlayer::kOddManIn:
            if (m_game->countPlayersIn() == 1)
                return true;
            break;
        default:
            if (result == PartyPlayer::kResultFinished)
                return true;
            // A bust ends the visit before its third dart, so the turn passes at once. A 0 from
            // nextPlayer() ends the game.
            if (result == PartyPlayer::kResultBust)
                return m_game->nextPlayer() == 0;
            break;
        }
        if (p.zezovThrown() == 3)
            return m_game->nextPlayer() == 0;
        return false;
    }

    // Plays one game; the number of darts it took.
    int32_t play(int32_t mode, int32_t players)
    {
        makeGame(mode, players);
        setUpGame(mode);
        m_innings = 0;
        m_knockoutBar = 0;
        int32_t darts = 0;
        for (; darts < 5000; ++darts)
        {
            PartyPlayer& p = player(m_game->currentPlayer());
            EXPECT_EQ(p.isOut(), 0) << "an eliminated player has the turn";
            // Players go out during the game, so the victims are entered afresh before aimedDart()
            // reads the target.
            if (mode == PartyPlayer::kKiller && p.isKiller())
                refillVictims(p);
            const int32_t result = throwDart(p, aimedDart(p));
            expectInvariants(mode);
            // A broken rule stops the game before the referee acts on it. The break skips the
            // increment, so only a game without an end returns 5000.
            if (HasFailure() || referee(mode, p, result))
                break;
        }
        return darts;
    }

    int32_t m_innings = 0;
    uint32_t m_knockoutBar = 0;
};

TEST_F(PartyRandomGamesTest, EveryModeKeepsItsInvariantsToTheEnd)
{
    for (int32_t mode = 0; mode < PartyPlayer::kModeCount; ++mode)
    {
        for (int32_t players = 2; players <= 4; ++players)
        {
            for (int32_t seed = 1; seed <= 3; ++seed)
            {
                SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(players) +
                             " players, seed " + std::to_string(seed));
                // Gives each game its own seed, such as 732 for mode 7, three players and seed 2,
                // so a failing game can be repeated alone.
                randomSeed(mode * 100 + players * 10 + seed);
                EXPECT_LT(play(mode, players), 5000) << "the game never ended";
                // The failure stays set for the rest of the test, so later games would stop after
                // their first dart.
                if (HasFailure())
                    return;
            }
        }
    }
}

} // namespace
