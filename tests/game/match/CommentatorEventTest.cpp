/*
 * Drives a Commentator through staged match situations and checks which line it queues, how the
 * crowd answers and how its mood, timers and counters move. The fixture writes a script in which
 * each sequence holds one phrase of one cue named after the sequence, so the first cue in the
 * queue tells which sequence was picked. A test sets fields on the players and the commentator's
 * records, steps the clock by hand, calls onEvent() for each frame and reads the result. The tests
 * that throw darts seed the random generator after building the commentator, which keeps their
 * draws repeatable.
 */
#include "base/BcRandom.h"
#include "game/match/Announcer.h"
#include "game/match/Commentator.h"
#include "game/match/CrowdAmbience.h"
#include "game/match/Dart.h"
#include "game/match/PlayerProfile.h"
#include "tests/game/match/CommentarySequenceNames.h"
#include "tests/game/match/MatchSceneSupport.h"
#include "tools/CommentatorScriptWriter.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// A checkout table made by rule: the fewest darts (at most three, the last a double or the
// bull, the others singles, trebles or the outer bull) that finish a score, or none.
void makeRoutes(int32_t (&routes)[171][3])
{
    // The searches below keep the first hit, so the order of these lists decides which of several
    // equally short routes is stored. For 42 the setters come as 1, 3, 2, and 2 + 40 is the first
    // pair to fit, giving {0, 2, 40}.
    std::vector<int32_t> finishers, setters;
    for (int32_t n = 1; n <= 20; ++n)
    {
        finishers.push_back(2 * n);
        setters.push_back(n);
        setters.push_back(3 * n);
    }
    // 50 is a finisher and not a setter, so no route uses the bull before its last dart.
    finishers.push_back(50);
    setters.push_back(25);
    // Routes are right-aligned: the last dart sits in slot 2 and unused leading slots stay 0. A
    // row of three zeros means no route, as for 1 or 169.
    for (auto& route : routes)
        route[0] = route[1] = route[2] = 0;
    for (int32_t s = 2; s <= 170; ++s)
    {
        // One dart is tried before two and two before three, and found keeps a longer route from
        // overwriting a shorter one. 100 gets nothing from the first search, since no finisher is
        // above 50, and becomes 60 + 40 in the second.
        bool found = false;
        for (int32_t last : finishers)
            if (!found && last == s)
            {
                routes[s][2] = last;
                found = true;
            }
        for (int32_t a : setters)
            for (int32_t last : finishers)
                if (!found && a + last == s)
                {
                    routes[s][1] = a;
                    routes[s][2] = last;
                    found = true;
                }
        // The largest sum of three darts is 60 + 60 + 50 = 170, which is why the table ends there.
        for (int32_t a : setters)
            for (int32_t b : setters)
                for (int32_t last : finishers)
                    if (!found && a + b + last == s)
                    {
                        routes[s][0] = a;
                        routes[s][1] = b;
                        routes[s][2] = last;
                        found = true;
                    }
    }
}

// Where a dart lands: a bed's aim point moved by (dx, dy), or off the board.
struct Landing
{
    int32_t number; // 0: well clear of the board
    int32_t multiplier;
    float dx = 0.0f;
    float dy = 0.0f;
};

// Number 0 makes land() ignore the multiplier and start from the face centre instead of a bed.
constexpr Landing kOff{0, 0};
constexpr Landing kT20{20, 3};
constexpr Landing kD20{20, 2};
// Single 3: 4.3 units from the single-19 aim point.
constexpr Landing kThree{3, 1};
// Single 11, across the board from every usual target.
constexpr Landing kEleven{11, 1};
// Single 1, just over the wire from the single-20 aim point (2.5 units away).
constexpr Landing kOneBeside20{20, 1, -2.5f, 0.0f};
// Single 20, 1.8 units off its aim point, towards the 5.
constexpr Landing kNear20{20, 1, 1.8f, 0.0f};

// The match and its two players last for a whole test, while fresh() swaps only the commentator.
// State set on a player therefore carries over from one table row to the next, and a loop has to
// set again each player field it relies on.
class CommentatorEventTest : public MatchSceneTest
{
protected:
    // The script and the players come first, because fresh() reads the file and hands the match to
    // the new commentator.
    CommentatorEventTest()
    {
        makeRoutes(m_routes);
        std::vector<tools::CommentarySequenceText> sequences;
        for (const char* line : kCommentarySequenceNames)
        {
            // These three get a cue of the player kind, whose sound name ends in an underscore and
            // the player's letter: with letter 0, lost is queued as lost_a. The other sequences
            // are queued under their own name.
            const bool named = std::string(line) == "intro_comment" ||
                               std::string(line) == "lost" || std::string(line) == "outro";
            sequences.push_back({line, {{{{line, named ? "player" : ""}}, {}}}, {}});
        }
        m_dir.write(Commentator::kScriptPath, tools::writeCommentatorScript(sequences));
        makePlayer("hadley", 0);
        makePlayer("stroud", 1);
        fresh();
    }

    // Leaves no counter, mood or queued line from the previous case. The event starts at
    // kBackgroundEvent, the same state dart() expects after each comment; tests of other phases
    // set the event afterwards.
    void fresh()
    {
        c = std::make_unique<Commentator>(m_match.get());
        c->readScript(Commentator::kScriptPath);
        c->setCheckoutTable(m_routes, 171);
        c->event = Commentator::kBackgroundEvent;
    }

    // The match holds its players by raw pointer, so the old one is deleted before the slot is
    // filled again. Pointers and references to the former player of that slot dangle afterwards.
    ZezovPlayer& makePlayer(const char* key, int32_t index)
    {
        delete m_match->players[index];
        m_match->players[index] = new ZezovPlayer(BcString(key), m_match.get(), index, 0);
        return *m_match->players[index];
    }

    ZezovPlayer& player(int32_t i) { return *m_match->players[i]; }

    // Places a dart without simulating its flight, by writing its position, its landed state and
    // the count of darts in the visit. It has to run before noteVisit(), which raises the dart
    // event. It returns void because ASSERT_NE needs that.
    void land(ZezovPlayer& p, const Landing& at)
    {
        Dart* d = p.dart(-1);
        ASSERT_NE(d, nullptr);
        BcVector3 point = m_match->board->faceCentre();
        if (at.number == 0)
            point.x += 400.0f;
        else
            point = m_match->board->aimPoint(at.number, at.multiplier, 0);
        point.x += at.dx;
        point.y += at.dy;
        d->setPosition(point);
        d->flightState = Dart::kLanded;
        ++p.dartsInVisit;
    }

    // The line the last frame queued ("" for none): the first cue's sound name.
    std::string said() const
    {
        // The count is checked first because an empty queue has no cue 0. Call this before
        // drain(), which plays the queue out.
        return c->queue().cueCount() > 0 ? c->queue().cue(0).second.c_str() : "";
    }

    // Frames of 100 ms until the voice is idle (no bank is loaded: each cue is skipped),
    // keeping the pending event.
    void drain()
    {
        // With the event at kNoEvent, these frames move the queue on without acting on the event
        // that is waiting. Between the two passes of a result this matters: the second pass would
        // otherwise run in here and the test would miss its line.
        const int32_t pending = c->event;
        c->event = Commentator::kNoEvent;
        // Ten frames give the queue one second to finish; if it is still busy then, the
        // expectation below fails instead of the loop running on for good.
        for (int i = 0; i < 10 && (c->queue().isArmed() || c->queue().isActive()); ++i)
        {
            stepClock(100.0);
            c->onEvent();
        }
        EXPECT_FALSE(c->queue().isArmed() || c->queue().isActive());
        c->event = pending;
    }

    // A dart of player 0 and the frame that comments it; returns the line said.
    std::string dart(const Landing& at)
    {
        // The order matters: the dart must lie on the board before noteVisit() raises kDartEvent,
        // onEvent() needs a frame to comment it, and the line is copied before drain() empties the
        // queue. One frame settles the event, so the next dart can follow at once.
        land(player(0), at);
        c->noteVisit(&player(0));
        EXPECT_EQ(c->event, Commentator::kDartEvent);
        stepClock(16.0);
        c->onEvent();
        EXPECT_EQ(c->event, Commentator::kBackgroundEvent);
        const std::string line = said();
        drain();
        return line;
    }

    // Books the visit's total against the remaining score, unless visitScore() is negative, in
    // which case the score stays. With 501 left, a total of 60 gives 441. The total is cleared
    // after the subtraction that uses it.
    void newVisit()
    {
        ZezovPlayer& p = player(0);
        if (p.visitScore() >= 0)
            p.remaining -= p.visitTotal;
        p.dartsInVisit = 0;
        p.visitTotal = 0;
    }

    int32_t m_routes[171][3];
    std::unique_ptr<Commentator> c;
};

// The rows cover the edges of the table. 0 needs no dart yet has a checkout, 1 and 169 have no
// route and give 0 darts, and 170 is the last row. From 171 on zezovNeeded() answers 255, which
// keeps a score beyond the table apart from one without a route.
TEST_F(CommentatorEventTest, SituationTestsReadTheCheckoutTable)
{
    struct Row
    {
        int32_t score, needed, checkout, finishable;
    };
    const Row rows[] = {{0, 0, 1, 1},   {1, 0, 0, 0},   {2, 1, 1, 1},     {3, 2, 1, 0},
                        {40, 1, 1, 1},  {42, 2, 1, 0},  {50, 1, 1, 1},    {100, 2, 1, 0},
                        {170, 3, 1, 0}, {169, 0, 0, 0}, {171, 255, 0, 0}, {501, 255, 0, 0}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(c->zezovNeeded(row.score), row.needed) << row.score;
        EXPECT_EQ(c->hasCheckout(row.score), row.checkout) << row.score;
        // isFinishable() is called on the class, so it does not see the table given to c. It holds
        // for 0 and for scores one dart can end, such as 2, 40 and 50, and fails for 3, 42 and
        // 100.
        EXPECT_EQ(Commentator::isFinishable(row.score), row.finishable) << row.score;
    }
    // Without a table no score but 0 has a route.
    c->setCheckoutTable(nullptr, 0);
    EXPECT_EQ(c->zezovNeeded(100), 0);
    EXPECT_EQ(c->hasCheckout(100), 0);
    EXPECT_EQ(c->hasCheckout(0), 1);
}

// newVisit takes effect before the throw, so a step marked with it is the first dart of the next
// visit.
struct DartStep
{
    Landing at;
    const char* line;  // the line said; nullptr: not checked (a random line)
    const char* crowd; // the crowd's last cue afterwards; "": no reaction; nullptr: not checked
    int32_t mood;      // -1: not checked
    bool newVisit = false;
};

// otherRemaining can decide the line: after three missed finishes a rival on 100 can check out,
// while one on 169 cannot.
struct VisitCase
{
    const char* what;
    int32_t remaining;
    int32_t otherRemaining;
    std::vector<DartStep> steps;
    int32_t missedInRow;     // afterwards; -1: not checked
    int32_t nearMisses = -1; // afterwards; -1: not checked
};

// Each case throws its darts in order at one commentator and checks after every dart, so it can
// follow counters that build up over several darts and visits.
TEST_F(CommentatorEventTest, DartsAreCommentedByTheMatchSituation)
{
    // With 40 left one dart would do. The third miss draws lost_their_chance because the rival on
    // 100 has a checkout, the fourth draws accuracy_bad, and the hit on double 20 puts missedInRow
    // back to 0. With the rival on 169 the third miss draws uncharacteristic instead and the count
    // stays at 3. In the last case the seventh near miss brings the line and clears nearMisses.
    const std::vector<VisitCase> cases = {
        {"a 180",
         501,
         501,
         {{kT20, nullptr, "goodshot012", -1},
          {kT20, nullptr, "goodshot013", -1},
          {kT20, "generic_very_positive", "goodshot012", -1}},
         -1},
        {"three missed one-dart finishes, the other player able to check out, then a fourth",
         40,
         100,
         {{kOff, "", "", Commentator::kTense},
          {kOff, "", "", Commentator::kTense},
          {kOff, "lost_their_chance", "", Commentator::kDisappointed},
          {kOff, "accuracy_bad", "poorshot002", Commentator::kDisappointed, true},
          {kD20, "", "", Commentator::kDisappointed}},
         0},
        {"the third miss with the other player out of reach",
         32,
         169,
         {{kOff, "", "", -1}, {kOff, "", "", -1}, {kOff, "uncharacteristic", "poorshot002", -1}},
         3},
        {"a dart that brings a finish nearer",
         100,
         501,
         {{kT20, nullptr, "goodshot012", Commentator::kExcited}},
         -1},
        {"a dart that misses in the finishing range",
         100,
         501,
         {{kOff, nullptr, "miss002", Commentator::kTense}},
         -1},
        {"a single 20 just outside the treble is not cheered",
         501,
         501,
         {{{20, 3, 0.0f, 0.8f}, nullptr, "", -1}},
         -1},
        {"a drifting second dart",
         501,
         501,
         {{kT20, nullptr, nullptr, -1}, {kOneBeside20, "drifter", "miss002", -1}},
         -1},
        {"a single 3 with 300 left, near the 19s, counts as a near miss",
         300,
         501,
         {{kThree, "", "", -1}},
         -1,
         1},
        {"seven near misses",
         501,
         501,
         {{kNear20, "", "", -1},
          {kNear20, "", "", -1},
          {kNear20, "", "", -1},
          {kNear20, "", "", -1, true},
          {kNear20, "", "", -1},
          {kNear20, "", "", -1},
          {kNear20, "uncharacteristic", "", -1, true}},
         -1,
         0},
    };
    for (const VisitCase& vc : cases)
    {
        SCOPED_TRACE(vc.what);
        fresh();
        // Seeded after fresh(), so that draws made while building the commentator cannot shift
        // those made for the darts.
        randomSeed(77);
        player(0).remaining = vc.remaining;
        player(0).dartsInVisit = 0;
        // The thrower's score is set on the player, but the opponent's goes straight into the
        // commentator's record, since player 1 throws no dart here that noteVisit() could report.
        c->records[1].remaining = vc.otherRemaining;
        for (size_t i = 0; i < vc.steps.size(); ++i)
        {
            SCOPED_TRACE("dart " + std::to_string(i + 1));
            const DartStep& step = vc.steps[i];
            if (step.newVisit)
                newVisit();
            // Copied before the throw, because an expected "" means that the last cue is still
            // this one.
            const std::string before = c->crowd()->lastCue().c_str();
            const std::string line = dart(step.at);
            if (step.line)
            {
                EXPECT_EQ(line, step.line);
            }
            const std::string after = c->crowd()->lastCue().c_str();
            if (step.crowd)
            {
                EXPECT_EQ(after, *step.crowd ? std::string(step.crowd) : before);
            }
            if (step.mood >= 0)
            {
                EXPECT_EQ(c->mood, step.mood);
            }
        }
        if (vc.missedInRow >= 0)
        {
            EXPECT_EQ(c->records[0].missedInRow, vc.missedInRow);
        }
        if (vc.nearMisses >= 0)
        {
            EXPECT_EQ(c->records[0].nearMisses, vc.nearMisses);
        }
    }
}

TEST_F(CommentatorEventTest, ATrebleTwentyIsCheeredAndPraisedEightTimesInThirtyThree)
{
    int praised = 0;
    constexpr int kTries = 330;
    for (int seed = 1; seed <= kTries; ++seed)
    {
        fresh();
        player(0).remaining = 501;
        player(0).dartsInVisit = 0;
        randomSeed(seed);
        // The draw succeeds on the eight values 25 to 32 out of 33. The test makes it first, seeds
        // again with the same number and then throws, so the line is known exactly for each seed.
        // This works while the praise draw is the first one after seeding; a draw added ahead of
        // it would break the match.
        const bool expectPraise = randomIntRange(0, 32) > 24;
        randomSeed(seed);
        // An offset of 0.3 both ways lies about 0.42 from the aim point, well within the 1.5
        // checked next.
        const std::string line = dart({20, 3, 0.3f, 0.3f});
        ASSERT_LT(c->distanceToTargets(0), 1.5f);
        EXPECT_EQ(line, expectPraise ? "generic_positive" : "") << seed;
        EXPECT_EQ(std::string(c->crowd()->lastCue().c_str()), "goodshot012");
        praised += line.empty() ? 0 : 1;
    }
    // 330 tries are ten times 33, so about 80 praises are expected, and the tolerance admits 54 to
    // 106.
    EXPECT_NEAR(praised / double(kTries), 8.0 / 33.0, 0.08);
}

TEST_F(CommentatorEventTest, ADartFarFromTheTargetsDrawsANegativeLineAndAGroan)
{
    // The sets are compared whole, so each listed line and crowd cue has to turn up at least once
    // in the 80 seeds, and an empty or different line fails the test.
    std::set<std::string> lines, reactions;
    for (int seed = 1; seed <= 80; ++seed)
    {
        fresh();
        player(0).remaining = 300;
        player(0).dartsInVisit = 0;
        randomSeed(seed);
        lines.insert(dart(kEleven));
        // These two checks guard the setup: if the dart scored something else or lay nearer, the
        // lines collected would belong to another situation.
        ASSERT_EQ(player(0).lastThrownDart()->score(), 11);
        ASSERT_GT(c->distanceToTargets(0), 64.0f);
        reactions.insert(c->crowd()->lastCue().c_str());
    }
    EXPECT_EQ(lines,
              (std::set<std::string>{"generic_very_negative", "generic_negative", "accuracy_bad"}));
    EXPECT_EQ(reactions, (std::set<std::string>{"poorshot002", "miss002"}));
}

// Player 0 is the winner in every row. An empty second line means that the second pass stays
// silent.
struct ResultRow
{
    const char* what;
    int32_t setWon, matchWon;
    int32_t winnerLegs, loserLegs;
    int32_t winnerWins, loserWins;
    int32_t winnerLastDart;
    int32_t loserRemaining;
    const char* second; // the line of the second pass
    int32_t setsCounted;
};

// The first pass names the leg or set, brings a cheer and leaves kResultEvent standing. The second
// adds a remark that depends on legs, earlier wins, the last dart and the loser's score, and then
// returns to background play.
TEST_F(CommentatorEventTest, WonLegsAndSetsAreCommentedInTwoPasses)
{
    // With a clear lead in legs the remark turns on earlier wins: 5 against 1 gives
    // consistantly_good, 0 against 2 gives confident. For a set it turns on the loser's score, 30
    // giving generic_very_positive and 100 giving easy. A last dart of 50 brings accuracy_good
    // instead, and it is the one set row that leaves setsCounted at 0.
    const ResultRow rows[] = {
        {"a leg that takes the lead", 0, 0, 2, 1, 0, 0, 40, 100, "generic_very_positive", 0},
        {"a leg that levels", 0, 0, 1, 1, 0, 0, 40, 100, "", 0},
        {"a leg well ahead, winning most", 0, 0, 3, 0, 5, 1, 40, 100, "consistantly_good", 0},
        {"a leg well ahead, winning some", 0, 0, 3, 1, 0, 2, 40, 100, "confident", 0},
        {"a set, the loser close", 1, 0, 0, 0, 0, 0, 40, 30, "generic_very_positive", 1},
        {"a set, the loser far off", 1, 0, 0, 0, 0, 0, 40, 100, "easy", 1},
        {"the match", 1, 1, 0, 0, 0, 0, 40, 30, "", 1},
        {"a set on the bull", 1, 0, 0, 0, 0, 0, 50, 30, "accuracy_good", 0},
    };
    PlayerProfile profiles[2];
    profiles[0].addMatchStatistics(60, 60, 60, 3, 0, 0, 0);
    profiles[1].addMatchStatistics(20, 5, 1, 3, 0, 0, 0);
    for (const ResultRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        fresh();
        c->setProfiles(&profiles[0], &profiles[1]);
        // lastPlayer marks the winner and is set before setEvent(). The last dart and the loser's
        // score are written after it, so the frames below see the row's own values.
        c->lastPlayer = &player(0);
        player(0).legsInSet = row.winnerLegs;
        player(1).legsInSet = row.loserLegs;
        c->records[0].wins = row.winnerWins;
        c->records[1].wins = row.loserWins;
        c->setEvent(row.setWon, row.matchWon);
        c->records[0].lastDart = row.winnerLastDart;
        c->records[1].remaining = row.loserRemaining;
        c->mood = Commentator::kExcited;

        stepClock(16.0);
        c->onEvent();
        EXPECT_EQ(said(), row.setWon ? "won_set" : "won_leg");
        EXPECT_EQ(c->event, Commentator::kResultEvent);
        EXPECT_EQ(std::string(c->crowd()->lastCue().c_str()), "goodshot013");
        // drain() puts kResultEvent back when it is done, so the next onEvent() is the second
        // pass.
        drain();

        stepClock(16.0);
        c->onEvent();
        EXPECT_EQ(said(), row.second);
        EXPECT_EQ(c->event, Commentator::kBackgroundEvent);
        EXPECT_EQ(c->mood, Commentator::kIdle);
        // The winner's wins rise by two in every row, be it a leg, a set or the match. The
        // averages saved here are the ones that later averages are compared with.
        EXPECT_EQ(c->records[0].wins, row.winnerWins + 2);
        EXPECT_EQ(c->setsCounted, row.setsCounted);
        EXPECT_EQ(c->records[0].savedAverage, profiles[0].averagePerVisit());
        EXPECT_EQ(c->records[1].savedAverage, profiles[1].averagePerVisit());
        drain();
    }
}

TEST_F(CommentatorEventTest, TheIntroSpeaksTwiceFourSecondsApartThenPlayTakesOver)
{
    c->event = Commentator::kIntroEvent;
    const std::string expected =
        std::string("intro_comment_") + static_cast<char>('a' + player(1).rosterIndex);
    std::vector<std::pair<int, std::string>> heard;
    int endedAt = -1;
    for (int frame = 1; frame <= 200 && endedAt < 0; ++frame)
    {
        stepClock(100.0);
        const int32_t before = c->queue().cueCount();
        c->onEvent();
        // A new line is noticed when the queue goes from empty to filled. Comparing texts would
        // miss the second line, which is the same as the first.
        if (before == 0 && c->queue().cueCount() > 0)
            heard.push_back({frame, said()});
        if (c->event != Commentator::kIntroEvent)
            endedAt = frame;
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].second, expected);
    EXPECT_EQ(heard[1].second, expected);
    // From 2.0 the timer passes 4.0 after two seconds, then every four.
    EXPECT_NEAR(heard[0].first, 22, 1);
    EXPECT_NEAR(heard[1].first - heard[0].first, 41, 2);
    EXPECT_EQ(c->event, Commentator::kBackgroundEvent);
    // The intro goes on for three intervals after its first line although it speaks in only two of
    // them. It ends near frame 22 + 123 = 145, inside the loop's limit of 200.
    EXPECT_NEAR(endedAt - heard[0].first, 3 * 41, 6);
    EXPECT_EQ(c->records[0].letter, player(0).rosterIndex);
    EXPECT_TRUE(c->crowd()->isApplauseOn());
}

TEST_F(CommentatorEventTest, TheOutroNamesTheLoserThenFallsSilent)
{
    c->event = Commentator::kOutroEvent;
    // The letters are set by hand because no intro runs in this test; the intro test shows them
    // being filled in.
    c->records[0].letter = player(0).rosterIndex;
    c->records[1].letter = player(1).rosterIndex;
    c->lastPlayer = &player(0);
    const std::string loser(1, static_cast<char>('a' + player(1).rosterIndex));
    std::vector<std::pair<int, std::string>> heard;
    // The second line comes near frame 7 + 61 = 68, so the rest of the 300 frames shows that no
    // third one follows.
    for (int frame = 1; frame <= 300; ++frame)
    {
        stepClock(100.0);
        const int32_t before = c->queue().cueCount();
        c->onEvent();
        if (before == 0 && c->queue().cueCount() > 0)
        {
            heard.push_back({frame, said()});
            if (heard.size() == 1)
            {
                EXPECT_EQ(std::string(c->crowd()->lastCue().c_str()), "poorshot002");
            }
        }
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].second, "lost_" + loser);
    EXPECT_EQ(heard[1].second, "outro_" + loser);
    EXPECT_NEAR(heard[0].first, 7, 1);
    EXPECT_NEAR(heard[1].first - heard[0].first, 61, 2);
    EXPECT_EQ(c->event, Commentator::kNoEvent);
}

// The match won: the caller calls game shot for two seconds, the result's line ("won_set") is
// held for the call, and the result screen begins the outro half a second in. Each closing
// line waits until the voice is free, so that all three are said, in order: the held line once
// the call is over, "lost" for the loser after it, "outro" six seconds later.
TEST_F(CommentatorEventTest, TheOutroWaitsForTheGameShotCallAndTheLineHeldForIt)
{
    Announcer caller;
    // The announcer lives on this function's stack while the match belongs to the fixture, so the
    // pointer is cleared at the end.
    m_match->announcer = &caller;
    c->records[0].letter = player(0).rosterIndex;
    c->records[1].letter = player(1).rosterIndex;
    c->lastPlayer = &player(0);
    const std::string loser(1, static_cast<char>('a' + player(1).rosterIndex));
    c->setEvent(1, 1);
    std::vector<std::pair<int, std::string>> heard;
    int callEnded = 0;
    for (int frame = 1; frame <= 150; ++frame)
    {
        stepClock(100.0);
        // The call goes on for two seconds (each call is heard 0.8 s after it is made).
        if (frame <= 12)
            caller.callScore(60);
        // The last call is made at 1.2 s and takes 0.8 s to be heard, so the caller falls silent
        // near frame 20. Updating the caller before onEvent() lets the commentator see this
        // frame's state.
        caller.update();
        if (!callEnded && !caller.isSpeaking())
            callEnded = frame;
        // The result screen follows the play state's last frame.
        if (frame == 2)
            c->event = Commentator::kOutroEvent;
        c->onEvent();
        // A line said this frame is the newest cue queued (each line here is one cue).
        const int32_t cues = c->queue().cueCount();
        // Here the last cue is watched, because a line may join the queue while an earlier one is
        // still counted in it. The three lines differ in text, so a change of text marks a new
        // line.
        const std::string newest = cues > 0 ? c->queue().cue(cues - 1).second.c_str() : "";
        if (!newest.empty() && (heard.empty() || heard.back().second != newest))
            heard.push_back({frame, newest});
        if (frame == 1)
        {
            EXPECT_EQ(std::string(c->heldSequence.c_str()), "won_set");
        }
    }
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].second, "won_set");
    EXPECT_EQ(heard[1].second, "lost_" + loser);
    EXPECT_EQ(heard[2].second, "outro_" + loser);
    EXPECT_GE(heard[0].first, callEnded);
    EXPECT_GT(heard[1].first, heard[0].first);
    EXPECT_NEAR(heard[2].first - heard[1].first, 61, 2);
    EXPECT_EQ(c->lostSaid, 1);
    EXPECT_EQ(c->event, Commentator::kNoEvent);
    m_match->announcer = nullptr;
}

} // namespace

namespace
{

// crowdTimer is the value the spoken line sets, before the frame's own time is taken off.
struct CrowdMoodRow
{
    int32_t mood;
    const char* line;
    int32_t moodAfter;
    float crowdTimer;
};

// A crowd line also moves the mood on: excited to cheering, cheering and tense to idle,
// disappointed to tense, while idle stays. The wait for the next line is 15 or 30 seconds,
// depending on the mood that was voiced.
TEST_F(CommentatorEventTest, LaterInTheMatchTheCrowdLinesFollowTheMood)
{
    const CrowdMoodRow rows[] = {
        {Commentator::kExcited, "crowd_excited", Commentator::kCheering, 30.0f},
        {Commentator::kCheering, "crowd_cheer", Commentator::kIdle, 30.0f},
        {Commentator::kIdle, "crowd_idle", Commentator::kIdle, 15.0f},
        {Commentator::kTense, "crowd_tense", Commentator::kIdle, 15.0f},
        {Commentator::kDisappointed, "crowd_disappointed", Commentator::kTense, 30.0f},
    };
    for (const CrowdMoodRow& row : rows)
    {
        SCOPED_TRACE(row.line);
        fresh();
        c->lastPlayer = &player(0);
        c->setsCounted = 1; // past half of the one set to win
        // Both timers start just below zero, so the check and the crowd line are due in the very
        // next frame.
        c->checkTimer = -0.1f;
        c->crowdTimer = -0.1f;
        c->mood = row.mood;
        stepClock(100.0);
        c->onEvent();
        EXPECT_EQ(said(), row.line);
        EXPECT_EQ(c->mood, row.moodAfter);
        // The timer is set and then loses the 0.1 s of the same frame, so 30 ends as 29.9 and the
        // check timer's 10 as 9.9.
        EXPECT_NEAR(c->crowdTimer, row.crowdTimer - 0.1f, 1e-4);
        EXPECT_NEAR(c->checkTimer, 10.0f - 0.1f, 1e-4);
        // The comparison leans on the numeric order of the mood constants; reordering them changes
        // which rows expect applause.
        EXPECT_EQ(c->crowd()->isApplauseOn(), row.moodAfter <= Commentator::kCheering ? 1 : 0);
        EXPECT_EQ(c->event, Commentator::kBackgroundEvent);
    }
    // Before the timers run out nothing is said.
    fresh();
    c->setsCounted = 1;
    c->mood = Commentator::kExcited;
    stepClock(100.0);
    c->onEvent();
    EXPECT_EQ(said(), "");
}

struct AverageRow
{
    const char* what;
    uint32_t visit[3]; // one complete visit: the profile's average
    float saved;
    const char* line;
    float averageTimer; // afterwards, before the frame's step; < 0: unchanged
};

TEST_F(CommentatorEventTest, EarlyInTheMatchTheAveragesAreComparedWithTheLastResult)
{
    // One visit makes the average its sum. 130 and 80 both lie 30 above the saved value, yet give
    // average_good and average_up, and a rise from 40 to 50 gives nothing. The falls are all by
    // 20: 30 gives average_bad, 50 average_down and 70 silence, so the level counts as well as the
    // change.
    const AverageRow rows[] = {
        {"well up", {60, 60, 10}, 100.0f, "average_good", 180.0f},
        {"up", {60, 20, 0}, 50.0f, "average_up", 180.0f},
        {"up but modest", {20, 20, 10}, 40.0f, "", -1.0f},
        {"down and poor", {20, 10, 0}, 50.0f, "average_bad", 120.0f},
        {"down", {20, 20, 10}, 70.0f, "average_down", 120.0f},
        {"down but good", {60, 10, 0}, 90.0f, "", -1.0f},
    };
    for (const AverageRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        fresh();
        PlayerProfile profile;
        profile.addMatchStatistics(row.visit[0], row.visit[1], row.visit[2], 3, 0, 0, 0);
        c->setProfiles(&profile, nullptr);
        c->lastPlayer = &player(0);
        player(0).dartsInVisit = 1;
        c->records[0].visitSoFar = 41;
        c->records[0].savedAverage = row.saved;
        c->checkTimer = -0.1f;
        c->averageTimer = -0.1f;
        stepClock(100.0);
        c->onEvent();
        EXPECT_EQ(said(), row.line);
        // A silent row leaves the timer to run on, from -0.1 to -0.2. A spoken line resets it, so
        // 180 ends as 179.9.
        EXPECT_NEAR(c->averageTimer, (row.averageTimer < 0.0f ? -0.1f : row.averageTimer) - 0.1f,
                    1e-4);
    }

    // Banter fills a quiet spell before a visit.
    fresh();
    c->lastPlayer = &player(0);
    // No dart of the visit has been thrown, unlike the rows above with their one dart, and it is
    // the banter timer that is due.
    player(0).dartsInVisit = 0;
    c->checkTimer = -0.1f;
    c->banterTimer = -0.1f;
    stepClock(100.0);
    c->onEvent();
    EXPECT_EQ(said(), "random_banter");
    EXPECT_NEAR(c->banterTimer, 40.0f - 0.1f, 1e-4);
}

// The caller's words come first: a line due while a call is pending or playing is held
// (a second one is not queued behind it), said once the caller is silent, and dropped when
// the caller ran past three seconds.
TEST_F(CommentatorEventTest, ALineWaitsWhileTheCallerSpeaksAndIsDroppedWhenStale)
{
    Announcer caller;
    m_match->announcer = &caller;
    // With no event set, nothing but the say() calls below asks for a line.
    c->event = Commentator::kNoEvent;
    // The caller moves on first, so that the commentator decides on this frame's state of the
    // call.
    const auto frame = [&]
    {
        stepClock(100.0);
        caller.update();
        c->onEvent();
    };

    caller.callScore(60); // heard 0.8 s from now
    c->say("generic_positive", 0);
    c->say("generic_negative", 0);
    EXPECT_EQ(c->queue().isSpeaking(), 0);
    EXPECT_EQ(std::string(c->heldSequence.c_str()), "generic_positive");
    // Seven frames make 0.7 s, still short of the 0.8 s after which the call is heard.
    for (int f = 0; f < 7; ++f)
        frame();
    EXPECT_EQ(std::string(c->heldSequence.c_str()), "generic_positive");
    // The call's delay runs out (its cue is missing, so it is over at once): the line follows.
    for (int f = 0; f < 3 && !c->heldSequence.isEmpty(); ++f)
        frame();
    EXPECT_TRUE(c->heldSequence.isEmpty());
    EXPECT_EQ(said(), "generic_positive");
    drain();

    // A caller that keeps speaking: the held line goes stale and is dropped.
    caller.callScore(60);
    c->say("generic_negative", 0);
    // The line is asked for once, while the call is renewed in each frame so that the caller does
    // not fall silent. 31 frames make 3.1 s, just past the limit.
    for (int f = 0; f < 31; ++f)
    {
        caller.callScore(60);
        frame();
    }
    EXPECT_TRUE(c->heldSequence.isEmpty());
    EXPECT_EQ(c->queue().isSpeaking(), 0);
    EXPECT_EQ(c->queue().cueCount(), 0);
    m_match->announcer = nullptr;
}

} // namespace
