/*
 * Checks a player's scoring and bookkeeping in a darts match: what a visit is worth, when a leg,
 * set or match is won, what a roster key yields and how a throw runs. Scoring tests place darts
 * straight into beds and call visitScore, while others go through takeDart, releaseStep,
 * collectZezov and clearVisit in that order. The player takes its starting score from the round
 * format, so setFormat comes before makePlayer.
 */
#include "tests/game/match/MatchSceneSupport.h"

#include "game/match/CareerData.h"
#include "game/match/Dart.h"
#include "game/match/HumanThrower.h"

#include <string>
#include <vector>

namespace
{

// The bull is number 50 with multiplier 1, not 25 doubled, so a bed's points are number times
// multiplier in every case.
struct Bed
{
    int32_t number;     // 1..20, 25 or 50; 0 for a dart off the board
    int32_t multiplier; // 1..3
};

constexpr Bed kOff{0, 0};

class ZezovPlayerTest : public MatchSceneTest
{
protected:
    // A player of the match in slot `index`, replacing the bare one there.
    ZezovPlayer& makePlayer(const char* key, int32_t index, int32_t human)
    {
        // Gives up the match's hold on the old player before its pointer is overwritten. A
        // reference returned earlier for the same slot must not be used after this.
        m_match->players[index]->release();
        m_match->players[index] = new ZezovPlayer(BcString(key), m_match.get(), index, human);
        return *m_match->players[index];
    }

    // Lands the player's next dart in a bed (placed where the board aims for it), or well
    // clear of the board for kOff.
    void land(ZezovPlayer& p, Bed bed)
    {
        // Index -1 asks for the next dart to throw, which is null once all three are gone. The
        // assertion below leaves only this helper, not the calling test.
        Dart* d = p.dart(-1);
        ASSERT_NE(d, nullptr);
        BcVector3 at = m_match->board->faceCentre();
        if (bed.number == 0)
            at.x += 400.0f;
        else
            at = m_match->board->aimPoint(bed.number, bed.multiplier, 0);
        d->setPosition(at);
        // Placing a dart by hand bypasses releaseStep, which otherwise raises dartsInVisit, so the
        // state and the count are set here.
        d->flightState = Dart::kLanded;
        ++p.dartsInVisit;
    }

    void setFormat(int32_t doubleIn, int32_t legs, int32_t sets, int32_t startScore)
    {
        m_top->currentMatch.setRound(0, "round", 1, 0.0f, doubleIn, legs, sets, startScore);
    }

    // Throws `darts` darts through the release, collecting after each visit.
    static void throwDarts(ZezovPlayer& p, int32_t darts)
    {
        // A visit closes after its third dart or with the last dart asked for: ten darts are
        // collected after darts 3, 6, 9 and 10.
        for (int32_t i = 0; i < darts; ++i)
        {
            p.takeDart();
            // Has to be set for each dart, since releaseStep returns 0 until the current throw is
            // committed.
            p.throwCommitted = 1;
            ASSERT_EQ(p.releaseStep(), 1);
            if (p.dartsInVisit == ZezovPlayer::kDartsInVisit || i + 1 == darts)
            {
                // Collecting comes before clearVisit, which makes dart 0 the next one to throw
                // again.
                p.collectZezov();
                p.clearVisit();
            }
        }
    }
};

struct VisitRow
{
    const char* what;
    int32_t startScore;
    int32_t doubleIn;
    // The player's score before the visit; when it is below startScore, the leg is already under
    // way.
    int32_t remaining;
    std::vector<Bed> darts;
    std::vector<int32_t> after; // visitScore after each dart
    int32_t lastVisit;          // -1: unchanged
    int32_t lastMultiplier;
};

TEST_F(ZezovPlayerTest, VisitScoresFollowTheX01Rules)
{
    // With a double in, darts count from the first double or bull onwards: from 501, a single 20
    // leaves 501, double 20 leaves 461 and treble 20 leaves 401, a visit of 100. A player at 461
    // of 501 is already in, so its first single counts. A bust is -1: going below zero, leaving
    // one, or reaching zero on anything but a double or the bull.
    const std::vector<VisitRow> rows = {
        {"double in: single void, double opens, treble counts", 501, 1, 501,
         {{20, 1}, {20, 2}, {20, 3}}, {501, 461, 401}, 100, 3},
        {"double in: the bull opens", 501, 1, 501, {{50, 1}, {20, 1}, {20, 3}},
         {451, 431, 371}, 130, 3},
        {"double in: nothing opens", 501, 1, 501, {{20, 1}, {20, 3}, {25, 1}},
         {501, 501, 501}, 0, 1},
        {"double in: the last dart opens", 301, 1, 301, {{20, 3}, {19, 1}, {1, 2}},
         {301, 301, 299}, 2, 2},
        {"double in: a later visit scores freely", 501, 1, 461, {{20, 1}, {20, 1}, {20, 3}},
         {441, 421, 361}, 100, 3},
        {"no double in: any bed counts", 701, 0, 701, {{20, 3}, {25, 1}, {7, 1}},
         {641, 616, 609}, 92, 1},
        {"finish on a double", 501, 0, 40, {{20, 2}}, {0}, -1, 2},
        {"finish on the bull", 501, 0, 50, {{50, 1}}, {0}, -1, 1},
        {"zero off a single busts", 501, 0, 40, {{20, 1}, {20, 1}}, {20, -1}, -1, 1},
        {"zero off a treble busts", 501, 0, 3, {{1, 3}}, {-1}, -1, 3},
        {"one left busts", 501, 0, 2, {{1, 1}}, {-1}, -1, 1},
        {"one left off a double busts", 501, 0, 3, {{1, 2}}, {-1}, -1, 2},
        {"below zero busts", 501, 0, 30, {{20, 3}}, {-1}, -1, 3},
        {"darts off the board score nothing", 501, 0, 32, {kOff, kOff, kOff}, {32, 32, 32}, 0,
         -1},
        {"off the board at two left is no bust", 501, 0, 2, {kOff}, {2}, -1, -1},
        {"finish after a miss", 501, 0, 41, {{1, 1}, kOff, {20, 2}}, {40, 40, 0}, 41, 2},
    };
    for (const VisitRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        setFormat(row.doubleIn, 3, 1, row.startScore);
        ZezovPlayer& p = makePlayer("hadley", 0, 0);
        ASSERT_EQ(p.remaining, row.startScore);
        p.remaining = row.remaining;
        // A marker that no visit can score, as three darts make 180 at most; it shows whether
        // lastVisit was written.
        p.lastVisit = 777;
        for (size_t i = 0; i < row.darts.size(); ++i)
        {
            land(p, row.darts[i]);
            const int32_t left = p.visitScore();
            EXPECT_EQ(left, row.after[i]) << "dart " << i;
            // A bust wipes the whole visit, including darts that had counted: 40 with two single
            // 20s goes to 20, then to -1 with a total of 0.
            if (left < 0)
                EXPECT_EQ(p.visitTotal, 0);
            else
                EXPECT_EQ(p.visitTotal, row.remaining - left);
            // lastVisit is written with the third dart only, so a finish or bust on an earlier
            // dart leaves the marker in place.
            if (i + 1 < 3)
            {
                EXPECT_EQ(p.lastVisit, 777) << "dart " << i;
            }
        }
        // visitScore reports what would be left but does not subtract it from remaining.
        EXPECT_EQ(p.remaining, row.remaining);
        EXPECT_EQ(p.lastVisit, row.lastVisit < 0 ? 777 : row.lastVisit);
        // This follows the last dart alone, and is -1 when that dart missed the board.
        EXPECT_EQ(p.lastMultiplier, row.lastMultiplier);
    }
}

TEST_F(ZezovPlayerTest, EveryDoubleAndTheBullFinishes)
{
    ZezovPlayer& p = makePlayer("stroud", 1, 0);
    for (int32_t n = 1; n <= 21; ++n)
    {
        // The 21st round stands for the bull, which finishes 50 with multiplier 1.
        const Bed bed = n <= 20 ? Bed{n, 2} : Bed{50, 1};
        SCOPED_TRACE(n);
        // Each finish must be the first dart of its visit; without this, earlier doubles would
        // still count and the darts would run out after three.
        p.clearVisit();
        p.remaining = bed.number * bed.multiplier;
        land(p, bed);
        EXPECT_EQ(p.visitScore(), 0);
        EXPECT_EQ(p.visitTotal, p.remaining);
    }
}

TEST_F(ZezovPlayerTest, LegsAndSetsEndTheMatchInEachFormat)
{
    struct Format
    {
        int32_t legs;
        int32_t sets;
    };
    for (const Format f : {Format{1, 1}, Format{3, 1}, Format{1, 3}, Format{3, 3}, Format{2, 5}})
    {
        SCOPED_TRACE(std::to_string(f.legs) + " legs, " + std::to_string(f.sets) + " sets");
        setFormat(0, f.legs, f.sets, 301);
        ZezovPlayer& p = makePlayer("pellow", 0, 0);
        int32_t legsWon = 0;
        int32_t matchWon = 0;
        // The limit of 100 legs ends the loop if the match is never reported as won; the longest
        // format here needs ten.
        while (!matchWon && legsWon < 100)
        {
            // Any value other than 301 serves, so that the check below proves winLeg restored the
            // starting score.
            p.remaining = 17;
            const int32_t setWon = p.winLeg();
            ++legsWon;
            EXPECT_EQ(p.remaining, 301);
            // With three legs to a set, winLeg returns 1 on legs 3, 6 and 9 and legsInSet goes
            // back to 0. winSet is called only then, and its result ends the match.
            EXPECT_EQ(setWon, legsWon % f.legs == 0 ? 1 : 0) << "leg " << legsWon;
            EXPECT_EQ(p.legsInSet, legsWon % f.legs);
            if (setWon)
                matchWon = p.winSet();
        }
        EXPECT_EQ(legsWon, f.legs * f.sets);
        EXPECT_EQ(p.setsWon, f.sets);
    }
}

TEST_F(ZezovPlayerTest, RosterKeysInAnyCaseAndHumanSlots)
{
    struct Row
    {
        const char* key;
        int32_t slot;
        int32_t human;
        int32_t index;
        const char* first;
        const char* surname;
        int32_t design;
    };
    // A human takes index 10 plus the slot, through the flag or through the key HUMAN, and is
    // named after the slot. The dart design still follows the key, so a human Stroud keeps design
    // 3. An unknown key gives index -1, empty names and design 0.
    const Row rows[] = {
        {"hadley", 0, 0, 0, "Rupert", "Hadley", 8},
        {"BRINDLE", 1, 0, 9, "Shane", "Brindle", 2},
        {"Holloway-Fenwick", 0, 0, 7, "Glen", "Fenwick", 1},
        {"nobody", 0, 0, -1, "", "", 0},
        {"Stroud", 0, 1, 10, "player1", "player1", 3},
        {"kroeskamp", 1, 1, 11, "player2", "player2", 6},
        {"HUMAN", 1, 0, 11, "player2", "player2", 0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.key);
        ZezovPlayer& p = makePlayer(r.key, r.slot, r.human);
        EXPECT_EQ(p.rosterIndex, r.index);
        EXPECT_STREQ(p.firstName.c_str(), r.first);
        EXPECT_STREQ(p.surname.c_str(), r.surname);
        EXPECT_EQ(p.dartDesign, r.design);
        EXPECT_EQ(p.isHuman, r.index >= 10 ? 1 : 0);
        for (int32_t i = 0; i < 3; ++i)
        {
            ASSERT_NE(p.dart(i), nullptr);
            EXPECT_EQ(p.dart(i)->design, r.design);
            // Dart names use the key as it was passed, not the displayed name: a human Stroud in
            // slot 0 has Dart_0_Stroud, though shown as player1.
            EXPECT_EQ(p.dart(i)->nameId(), GsObjectRegistry::instance()->objectName(
                                               BcString().format("Dart_%i_%s", i, r.key)));
        }
        EXPECT_EQ(p.thrower, r.index >= 10 ? m_top->humanThrower.get()
                                           : static_cast<HumanThrower*>(m_top->computerThrower.get()));
    }
}

TEST_F(ZezovPlayerTest, NineDartCareerLegSetsTheFlag)
{
    struct Row
    {
        const char* what;
        int32_t gameType;
        int32_t human;
        std::vector<int32_t> legs; // darts the player threw in each leg it won
        int32_t flag;
    };
    // The flag needs a career game, a human and a leg won in nine darts or fewer. The {12, 9} row
    // shows that the count restarts with each leg, since 21 darts in all would miss the limit.
    const std::vector<Row> rows = {
        {"nine darts", ZezovTopState::kCareerGame, 1, {9}, 1},
        {"seven darts", ZezovTopState::kCareerGame, 1, {7}, 1},
        {"twelve darts", ZezovTopState::kCareerGame, 1, {12}, 0},
        {"nine right after a won leg", ZezovTopState::kCareerGame, 1, {12, 9}, 1},
        {"ten after a won leg of twelve", ZezovTopState::kCareerGame, 1, {12, 10}, 0},
        {"not a career", ZezovTopState::kQuickGame, 1, {9}, 0},
        {"a computer", ZezovTopState::kCareerGame, 0, {9}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The career state outlives the player, so a flag set by the previous row has to be
        // cleared.
        m_top->career.setFlag(CareerData::kNineDartFlag, 0);
        m_top->gameType = row.gameType;
        ZezovPlayer& p = makePlayer("tennant", 0, row.human);
        for (int32_t darts : row.legs)
        {
            throwDarts(p, darts);
            p.winLeg();
        }
        EXPECT_EQ(m_top->career.flag(CareerData::kNineDartFlag), row.flag);
    }
}

TEST_F(ZezovPlayerTest, WithoutAnimationsAVisitStillEnds)
{
    ZezovPlayer& p = makePlayer("hollins", 0, 1);
    for (uint32_t i = 0; i < 3; ++i)
    {
        p.takeDart();
        EXPECT_EQ(p.humanAiming, 1);
        EXPECT_EQ(m_top->humanThrower->aiming, 1);
        EXPECT_EQ(p.releaseStep(), 0) << "nothing is released before the throw is committed";
        p.throwCommitted = 1;
        EXPECT_EQ(p.releaseStep(), 1);
        EXPECT_EQ(p.dartsInVisit, i + 1);
        EXPECT_EQ(p.lastThrownDart(), p.dart(static_cast<int32_t>(i)));
        EXPECT_EQ(p.dart(static_cast<int32_t>(i))->flightState, Dart::kFlying);
    }
    // After three releases there is no fourth dart until clearVisit runs.
    EXPECT_EQ(p.dart(-1), nullptr);
    p.collectZezov();
    EXPECT_EQ(p.collectStarted, 1);
    EXPECT_EQ(p.humanAiming, 0);
    EXPECT_EQ(m_top->humanThrower->aiming, 0);
    p.clearVisit();
    EXPECT_EQ(p.lastThrownDart(), nullptr);
    EXPECT_EQ(p.dart(-1), p.dart(0));
    // Three throws were made without an animation, yet the message may appear once only; the
    // second search starts just past the first match.
    const std::string log = errorLog();
    for (const char* what : {"no throw animation", "no collect animation"})
    {
        const size_t at = log.find(what);
        ASSERT_NE(at, std::string::npos) << what;
        EXPECT_EQ(log.find(what, at + 1), std::string::npos) << what << " is logged once";
    }
}

} // namespace
