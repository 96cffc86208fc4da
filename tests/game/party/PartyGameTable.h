#pragma once

// Whole party games, dart by dart, worked out by hand from the rules of the modes. Plain
// data: the rules' tests replay it player by player, and a play-state test can replay the
// same darts through the whole game (first round, turn order, winner).
//
// Players are numbered 1..4 as at the table (0 = none). A bed is "s", "d" or "t" and a
// number 1..20, "ob" the outer bull, "b" the bull, "m" a miss. Expected fields after a
// dart are the thrower's; kAny leaves a field unchecked.
//
// Steps that the play state takes itself (copies between cricket partners, sides, killer
// numbers, lives taken, the turn passing) are written out where the play state takes them,
// so that the rules can be replayed without it; a copy gives the runs or wickets the partner
// then holds. A killer's victims are refilled before each
// of its darts with the other players' numbers in player order (-1 for a player out).

#include <cstddef>
#include <cstdint>
#include <span>

namespace party_table
{

constexpr int32_t kAny = INT32_MIN;

enum class StepKind : int32_t
{
    kOrder,        // first-round dart: player, bed, distance from the centre
    kStart,        // player takes the turn (start of game, change of innings)
    kSides,        // cricket: the side of `value` bats (1: players 1 and 3; 2: players 2 and 4)
    kNumber,       // killer: player's own number is `value`
    kDart,         // player throws bed: result, then score, progress, lives, darts thrown
    kMissVisit,    // player throws three misses: each -1, nothing changes
    kCopyScore,    // cricket: player's score goes to player `value`, who then has score
    kCopyProgress, // cricket: player's progress goes to player `value`, who then has progress
    kEndVisit,     // player's visit ends without the turn passing on (change of innings)
    kLoseLife,     // player loses a life: `value` is what loseLife gives, then lives
    kNext,         // the turn passes on to player `value` (skipping players out)
    kFirstIn,      // the first player still in is player `value` (0: none)
    kCount,        // `value` players are still in
    kTarget,       // player's current target is flags and rings
    kDisplay,      // player shows `value`
    kWinner,       // player `value` (cricket: that player's side) wins; the game is over
    kSounds,       // the rules' sounds since the last such step, in order: `bed` names them
};

struct Step
{
    StepKind kind;
    int32_t player;
    const char* bed;
    int32_t value; // kDart: the result code
    int32_t score;
    int32_t progress;
    int32_t lives;
    int32_t thrown;
    float distance;
    uint32_t flags;
    uint32_t rings;
};

constexpr Step step(StepKind kind, int32_t player, int32_t value)
{
    return {kind, player, nullptr, value, kAny, kAny, kAny, kAny, 0.0f, 0, 0};
}
constexpr Step order(int32_t player, const char* bed, float distance)
{
    return {StepKind::kOrder, player, bed, kAny, kAny, kAny, kAny, kAny, distance, 0, 0};
}
constexpr Step start(int32_t player)
{
    return step(StepKind::kStart, player, player);
}
constexpr Step sides(int32_t battingSide)
{
    return step(StepKind::kSides, 0, battingSide);
}
constexpr Step number(int32_t player, int32_t n)
{
    return step(StepKind::kNumber, player, n);
}
constexpr Step dart(int32_t player, const char* bed, int32_t result, int32_t score = kAny,
                    int32_t progress = kAny, int32_t lives = kAny, int32_t thrown = kAny)
{
    return {StepKind::kDart, player, bed, result, score, progress, lives, thrown, 0.0f, 0, 0};
}
constexpr Step missVisit(int32_t player)
{
    return step(StepKind::kMissVisit, player, -1);
}
constexpr Step copyScore(int32_t from, int32_t to, int32_t runs)
{
    return {StepKind::kCopyScore, from, nullptr, to, runs, kAny, kAny, kAny, 0.0f, 0, 0};
}
constexpr Step copyProgress(int32_t from, int32_t to, int32_t wickets)
{
    return {StepKind::kCopyProgress, from, nullptr, to, kAny, wickets, kAny, kAny, 0.0f, 0, 0};
}
constexpr Step endVisit(int32_t player)
{
    return step(StepKind::kEndVisit, player, 0);
}
constexpr Step loseLife(int32_t player, int32_t gives, int32_t lives)
{
    return {StepKind::kLoseLife, player, nullptr, gives, kAny, kAny, lives, kAny, 0.0f, 0, 0};
}
constexpr Step next(int32_t player)
{
    return step(StepKind::kNext, 0, player);
}
constexpr Step firstIn(int32_t player)
{
    return step(StepKind::kFirstIn, 0, player);
}
constexpr Step count(int32_t players)
{
    return step(StepKind::kCount, 0, players);
}
constexpr Step target(int32_t player, uint32_t flags, uint32_t rings)
{
    return {StepKind::kTarget, player, nullptr, kAny, kAny, kAny, kAny, kAny, 0.0f, flags, rings};
}
constexpr Step display(int32_t player, int32_t value)
{
    return step(StepKind::kDisplay, player, value);
}
constexpr Step winner(int32_t player)
{
    return step(StepKind::kWinner, 0, player);
}
// Sound names separated by blanks; "" for none.
constexpr Step sounds(const char* names)
{
    return {StepKind::kSounds, 0, names, kAny, kAny, kAny, kAny, kAny, 0.0f, 0, 0};
}

constexpr uint32_t kNone = 0xffffffffu;
constexpr uint32_t kAnyRing = 0xffffu;

struct Game
{
    const char* title;
    int32_t mode;
    int32_t players;
    std::span<const Step> steps;
};

// One visit to a line.
// clang-format off
// 301, two players: no first round, player 1 throws first and finishes on a double.
inline constexpr Step kStandard301[] = {
    start(1),
    dart(1, "t20", -1, 241), dart(1, "t20", -1, 181), dart(1, "t20", -1, 121),
    next(2),
    missVisit(2),
    next(1),
    dart(1, "t20", -1, 61), dart(1, "t11", -1, 28),
    target(1, 0x2000, 2),
    dart(1, "d14", 1000, 0),
    winner(1),
};

// 501: three visits, the last finishing on double 12.
inline constexpr Step kStandard501[] = {
    start(1),
    dart(1, "t20", -1, 441), dart(1, "t20", -1, 381), dart(1, "t20", -1, 321),
    next(2), missVisit(2), next(1),
    dart(1, "t20", -1, 261), dart(1, "t20", -1, 201), dart(1, "t20", -1, 141),
    next(2), missVisit(2), next(1),
    dart(1, "t20", -1, 81), dart(1, "t19", -1, 24),
    target(1, 0x800, 2),
    dart(1, "d12", 1000, 0),
    winner(1),
};

// 701: 41 left has no target, 40 left is double 20.
inline constexpr Step kStandard701[] = {
    start(1),
    dart(1, "t20", -1, 641), dart(1, "t20", -1, 581), dart(1, "t20", -1, 521),
    next(2), missVisit(2), next(1),
    dart(1, "t20", -1, 461), dart(1, "t20", -1, 401), dart(1, "t20", -1, 341),
    next(2), missVisit(2), next(1),
    dart(1, "t20", -1, 281), dart(1, "t20", -1, 221), dart(1, "t20", -1, 161),
    next(2), missVisit(2), next(1),
    dart(1, "t20", -1, 101), dart(1, "t20", -1, 41),
    target(1, kNone, kAnyRing),
    dart(1, "s1", -1, 40),
    target(1, 0x80000, 2),
    next(2), missVisit(2), next(1),
    target(1, 0x80000, 2),
    dart(1, "d20", 1000, 0),
    winner(1),
};

// 301, three players, a bust each: the bull on 50 (not a double), a treble 20 after two
// single 20s on 60 (the singles stay counted), a single 20 on 21 (would leave 1). A bust
// passes the turn at once.
inline constexpr Step kStandardBusts[] = {
    start(1),
    dart(1, "t20", -1, 241), dart(1, "t20", -1, 181), dart(1, "t20", -1, 121),
    next(2),
    dart(2, "t20", -1, 241), dart(2, "t20", -1, 181), dart(2, "t20", -1, 121),
    next(3),
    dart(3, "t20", -1, 241), dart(3, "t20", -1, 181), dart(3, "t20", -1, 121),
    next(1),
    dart(1, "t20", -1, 61), dart(1, "s11", -1, 50), dart(1, "m", -1, 50),
    next(2),
    dart(2, "t20", -1, 61), dart(2, "s1", -1, 60), dart(2, "m", -1, 60),
    next(3),
    dart(3, "t20", -1, 61), dart(3, "s20", -1, 41), dart(3, "s20", -1, 21),
    next(1),
    target(1, kNone, kAnyRing),
    dart(1, "b", 1002, 50),
    next(2),
    dart(2, "s20", -1, 40),
    target(2, 0x80000, 2),
    dart(2, "s20", -1, 20), dart(2, "t20", 1002, 20),
    next(3),
    target(3, kNone, kAnyRing),
    dart(3, "s20", 1002, 21),
    next(1),
};

// Clock, three players: players 2 and 3 tie nearest the centre in the first round and the
// earlier one starts.
inline constexpr Step kClock[] = {
    order(1, "s20", 0.30f), order(2, "ob", 0.05f), order(3, "ob", 0.05f),
    start(2),
    target(2, 0x1, kAnyRing),
    dart(2, "s1", 1, kAny, 1), dart(2, "t2", 2, kAny, 2), dart(2, "d3", 3, kAny, 3),
    display(2, 4), target(2, 0x8, kAnyRing),
    next(3),
    dart(3, "s5", -1, kAny, 0), dart(3, "m", -1, kAny, 0), dart(3, "m", -1, kAny, 0),
    next(1), missVisit(1), next(2),
    dart(2, "s4", 4, kAny, 4), dart(2, "s5", 5, kAny, 5), dart(2, "s6", 6, kAny, 6),
    next(3), missVisit(3), next(1), missVisit(1), next(2),
    dart(2, "s7", 7, kAny, 7), dart(2, "s8", 8, kAny, 8), dart(2, "s9", 9, kAny, 9),
    next(3), missVisit(3), next(1), missVisit(1), next(2),
    dart(2, "s10", 10, kAny, 10), dart(2, "s11", 11, kAny, 11), dart(2, "s12", 12, kAny, 12),
    next(3), missVisit(3), next(1), missVisit(1), next(2),
    dart(2, "s13", 13, kAny, 13), dart(2, "s14", 14, kAny, 14), dart(2, "s15", 15, kAny, 15),
    next(3), missVisit(3), next(1), missVisit(1), next(2),
    dart(2, "s16", 16, kAny, 16), dart(2, "s17", 17, kAny, 17), dart(2, "s18", 18, kAny, 18),
    next(3), missVisit(3), next(1), missVisit(1), next(2),
    display(2, 19),
    dart(2, "s19", 19, kAny, 19), dart(2, "s20", 1000, kAny, 20),
    winner(2),
};

// Clock backwards, from 20 down to 1.
inline constexpr Step kClockReverse[] = {
    order(1, "s20", 0.10f), order(2, "s20", 0.50f),
    start(1),
    display(1, 20), target(1, 0x80000, kAnyRing),
    dart(1, "s20", 1, kAny, 1), dart(1, "s19", 2, kAny, 2), dart(1, "s18", 3, kAny, 3),
    display(1, 17),
    next(2), missVisit(2), next(1),
    dart(1, "s17", 4, kAny, 4), dart(1, "s16", 5, kAny, 5), dart(1, "s15", 6, kAny, 6),
    next(2), missVisit(2), next(1),
    dart(1, "s14", 7, kAny, 7), dart(1, "s13", 8, kAny, 8), dart(1, "s12", 9, kAny, 9),
    next(2), missVisit(2), next(1),
    dart(1, "s11", 10, kAny, 10), dart(1, "s10", 11, kAny, 11), dart(1, "s9", 12, kAny, 12),
    display(1, 8),
    next(2), missVisit(2), next(1),
    dart(1, "s8", 13, kAny, 13), dart(1, "s7", 14, kAny, 14), dart(1, "s6", 15, kAny, 15),
    next(2), missVisit(2), next(1),
    dart(1, "s5", 16, kAny, 16), dart(1, "s4", 17, kAny, 17), dart(1, "s3", 18, kAny, 18),
    next(2), missVisit(2), next(1),
    display(1, 2), target(1, 0x2, kAnyRing),
    dart(1, "s2", 19, kAny, 19),
    display(1, 1),
    dart(1, "s1", 1000, kAny, 20),
    winner(1),
};

// Clock in singles, then doubles, then trebles: the twentieth single starts the doubles lap
// (progress back to 0), where a single no longer counts.
inline constexpr Step kClockDoublesTrebles[] = {
    order(1, "ob", 0.05f), order(2, "s20", 0.20f),
    start(1),
    target(1, 0x1, 1),
    dart(1, "s1", 1, kAny, 1), dart(1, "s2", 2, kAny, 2), dart(1, "s3", 3, kAny, 3),
    next(2), missVisit(2), next(1),
    dart(1, "s4", 4, kAny, 4), dart(1, "s5", 5, kAny, 5), dart(1, "s6", 6, kAny, 6),
    next(2), missVisit(2), next(1),
    dart(1, "s7", 7, kAny, 7), dart(1, "s8", 8, kAny, 8), dart(1, "s9", 9, kAny, 9),
    next(2), missVisit(2), next(1),
    dart(1, "s10", 10, kAny, 10), dart(1, "s11", 11, kAny, 11), dart(1, "s12", 12, kAny, 12),
    next(2), missVisit(2), next(1),
    dart(1, "s13", 13, kAny, 13), dart(1, "s14", 14, kAny, 14), dart(1, "s15", 15, kAny, 15),
    next(2), missVisit(2), next(1),
    dart(1, "s16", 16, kAny, 16), dart(1, "s17", 17, kAny, 17), dart(1, "s18", 18, kAny, 18),
    next(2), missVisit(2), next(1),
    dart(1, "s19", 19, kAny, 19), dart(1, "s20", 0, kAny, 0),
    target(1, 0x1, 2), display(1, 1),
    dart(1, "s1", -1, kAny, 0),
    next(2), missVisit(2), next(1),
    dart(1, "d1", 1, kAny, 1), dart(1, "d2", 2, kAny, 2), dart(1, "d3", 3, kAny, 3),
    next(2), missVisit(2), next(1),
    dart(1, "d4", 4, kAny, 4), dart(1, "d5", 5, kAny, 5), dart(1, "d6", 6, kAny, 6),
    next(2), missVisit(2), next(1),
    dart(1, "d7", 7, kAny, 7), dart(1, "d8", 8, kAny, 8), dart(1, "d9", 9, kAny, 9),
    next(2), missVisit(2), next(1),
    dart(1, "d10", 10, kAny, 10), dart(1, "d11", 11, kAny, 11), dart(1, "d12", 12, kAny, 12),
    next(2), missVisit(2), next(1),
    dart(1, "d13", 13, kAny, 13), dart(1, "d14", 14, kAny, 14), dart(1, "d15", 15, kAny, 15),
    next(2), missVisit(2), next(1),
    dart(1, "d16", 16, kAny, 16), dart(1, "d17", 17, kAny, 17), dart(1, "d18", 18, kAny, 18),
    next(2), missVisit(2), next(1),
    dart(1, "d19", 19, kAny, 19), dart(1, "d20", 0, kAny, 0),
    target(1, 0x1, 4),
    dart(1, "t1", 1, kAny, 1),
    next(2), missVisit(2), next(1),
    dart(1, "t2", 2, kAny, 2), dart(1, "t3", 3, kAny, 3), dart(1, "t4", 4, kAny, 4),
    next(2), missVisit(2), next(1),
    dart(1, "t5", 5, kAny, 5), dart(1, "t6", 6, kAny, 6), dart(1, "t7", 7, kAny, 7),
    next(2), missVisit(2), next(1),
    dart(1, "t8", 8, kAny, 8), dart(1, "t9", 9, kAny, 9), dart(1, "t10", 10, kAny, 10),
    next(2), missVisit(2), next(1),
    dart(1, "t11", 11, kAny, 11), dart(1, "t12", 12, kAny, 12), dart(1, "t13", 13, kAny, 13),
    next(2), missVisit(2), next(1),
    dart(1, "t14", 14, kAny, 14), dart(1, "t15", 15, kAny, 15), dart(1, "t16", 16, kAny, 16),
    next(2), missVisit(2), next(1),
    dart(1, "t17", 17, kAny, 17), dart(1, "t18", 18, kAny, 18), dart(1, "t19", 19, kAny, 19),
    next(2), missVisit(2), next(1),
    target(1, 0x80000, 4),
    dart(1, "t20", 1000, kAny, 20),
    winner(1),
};

// Black and white, player 2 finishing its tenth number with 12 points against player 1's
// 15: the higher score wins.
inline constexpr Step kBlackAndWhiteHigher[] = {
    start(1),
    target(1, 0x1, kAnyRing), target(2, 0x80000, kAnyRing),
    dart(1, "t1", -1, 3, 1), dart(1, "d4", -1, 5, 2), dart(1, "s6", -1, 6, 3),
    next(2),
    dart(2, "s20", -1, 1, 1), dart(2, "s12", -1, 2, 2), dart(2, "m", -1, 2, 2),
    next(1),
    dart(1, "t15", -1, 9, 4), dart(1, "t17", -1, 12, 5), dart(1, "t19", -1, 15, 6),
    next(2),
    dart(2, "s14", -1, 3, 3), dart(2, "s8", -1, 4, 4), dart(2, "s7", -1, 5, 5),
    next(1), missVisit(1), next(2),
    dart(2, "s3", -1, 6, 6), dart(2, "s2", -1, 7, 7), dart(2, "s10", -1, 8, 8),
    next(1), missVisit(1), next(2),
    dart(2, "s13", -1, 9, 9), dart(2, "t18", 1000, 12, 10),
    display(1, 15), display(2, 12),
    winner(1),
};

// Black and white ending 15 each: the tie goes to the finisher, player 2.
inline constexpr Step kBlackAndWhiteTie[] = {
    start(1),
    dart(1, "t1", -1, 3, 1), dart(1, "d4", -1, 5, 2), dart(1, "s6", -1, 6, 3),
    next(2),
    dart(2, "s20", -1, 1, 1), dart(2, "s12", -1, 2, 2), dart(2, "m", -1, 2, 2),
    next(1),
    dart(1, "t15", -1, 9, 4), dart(1, "t17", -1, 12, 5), dart(1, "t19", -1, 15, 6),
    next(2),
    dart(2, "s14", -1, 3, 3), dart(2, "s8", -1, 4, 4), dart(2, "s7", -1, 5, 5),
    next(1), missVisit(1), next(2),
    dart(2, "t3", -1, 8, 6), dart(2, "t2", -1, 11, 7), dart(2, "s10", -1, 12, 8),
    next(1), missVisit(1), next(2),
    dart(2, "s13", -1, 13, 9), dart(2, "d18", 1000, 15, 10),
    display(1, 15), display(2, 15),
    winner(2),
};

// US cricket, four players. Player 3 is nearest in the first round, so players 1 and 3 bat
// first and player 1 throws first. Three wickets in a visit earn a bonus dart (thrown into
// the third slot, so the visit counts two darts again), and every bonus dart that hits earns
// another. The partners' copies are written once a visit; the play state makes them after
// every dart, which leaves the same values.
inline constexpr Step kCricketUs[] = {
    order(1, "s20", 0.30f), order(2, "s20", 0.20f), order(3, "ob", 0.05f),
    order(4, "s20", 0.50f),
    start(1), sides(1),
    target(1, kNone, kAnyRing), target(2, 0x1, kAnyRing),
    dart(1, "t20", -1, 60), dart(1, "s5", -1, 65), dart(1, "m", -1, 65),
    copyScore(1, 3, 65), display(3, 65),
    next(2),
    dart(2, "s1", 1, 0, 1, kAny, 1), dart(2, "s2", 2, 0, 2, kAny, 2),
    dart(2, "s3", 3, 0, 3, kAny, 2), dart(2, "s4", 4, 0, 4, kAny, 2),
    dart(2, "m", -1, 0, 4, kAny, 3),
    copyProgress(2, 4, 4),
    next(3), missVisit(3), copyScore(3, 1, 65), next(4),
    target(4, 0x10, kAnyRing),
    dart(4, "s5", 5, 0, 5, kAny, 1), dart(4, "s6", 6, 0, 6, kAny, 2),
    dart(4, "s7", 7, 0, 7, kAny, 2), dart(4, "s8", 8, 0, 8, kAny, 2),
    dart(4, "s9", 9, 0, 9, kAny, 2), dart(4, "s10", 10, 0, 10, kAny, 2),
    endVisit(4), sides(2), start(2),
    target(2, kNone, kAnyRing), target(3, 0x1, kAnyRing),
    dart(2, "t20", -1, 60), dart(2, "s5", -1, 65), dart(2, "m", -1, 65),
    copyScore(2, 4, 65),
    next(3),
    dart(3, "s1", 1, 65, 1, kAny, 1), dart(3, "s2", 2, 65, 2, kAny, 2),
    dart(3, "s3", 3, 65, 3, kAny, 2), dart(3, "s4", 4, 65, 4, kAny, 2),
    dart(3, "s5", 5, 65, 5, kAny, 2), dart(3, "s6", 6, 65, 6, kAny, 2),
    dart(3, "s7", 7, 65, 7, kAny, 2), dart(3, "s8", 8, 65, 8, kAny, 2),
    dart(3, "s9", 9, 65, 9, kAny, 2), dart(3, "s10", 10, 65, 10, kAny, 2),
    display(1, 65), display(2, 65),
    winner(2),
};

// UK cricket, four players: runs are what a dart scores above 20, wickets come from the
// bulls (the outer bull 1, the bull 2).
inline constexpr Step kCricketUk[] = {
    order(1, "ob", 0.05f), order(2, "s20", 0.30f), order(3, "s20", 0.40f),
    order(4, "s20", 0.50f),
    start(1), sides(1),
    target(2, 0x300000, kAnyRing),
    dart(1, "s20", -1, 0), dart(1, "t7", -1, 1), dart(1, "ob", -1, 6),
    copyScore(1, 3, 6),
    next(2),
    dart(2, "ob", 1, 0, 1), dart(2, "b", 3, 0, 3), dart(2, "s20", -1, 0, 3),
    copyProgress(2, 4, 3),
    next(3),
    dart(3, "b", -1, 36), dart(3, "t20", -1, 76), dart(3, "m", -1, 76),
    copyScore(3, 1, 76),
    next(4),
    dart(4, "b", 5, 0, 5), dart(4, "b", 7, 0, 7), dart(4, "b", 9, 0, 9),
    copyProgress(4, 2, 9),
    next(1), missVisit(1), copyScore(1, 3, 76), next(2),
    dart(2, "ob", 10, 0, 10),
    endVisit(2), sides(2), start(2),
    dart(2, "t20", -1, 40), dart(2, "t20", -1, 80), dart(2, "t20", -1, 120),
    copyScore(2, 4, 120),
    next(3),
    dart(3, "b", 2, 76, 2), dart(3, "b", 4, 76, 4), dart(3, "b", 6, 76, 6),
    copyProgress(3, 1, 6),
    next(4), missVisit(4), copyScore(4, 2, 120), next(1),
    dart(1, "b", 8, 76, 8), dart(1, "b", 10, 76, 10),
    display(1, 76), display(2, 120),
    winner(2),
};

// Fives: value / 5 for 5, 10, 15, 20 and the bulls; 50 or more wins.
inline constexpr Step kFives[] = {
    start(1),
    target(1, 0x384210, kAnyRing),
    dart(1, "t20", -1, 12), dart(1, "t20", -1, 24), dart(1, "t20", -1, 36),
    next(2),
    dart(2, "t5", -1, 3), dart(2, "ob", -1, 8), dart(2, "b", -1, 18),
    next(1),
    dart(1, "t20", -1, 48), dart(1, "s10", 1000, 50),
    winner(1),
};

// 21: only a visit's third dart on 10 or 11 scores, and only when the visit holds both.
inline constexpr Step kTwentyOne[] = {
    order(1, "s20", 0.10f), order(2, "s20", 0.20f),
    start(1),
    target(1, 0x600, kAnyRing),
    dart(1, "s10", -1, 0), dart(1, "s11", -1, 0),
    target(1, 0x600, kAnyRing),
    dart(1, "s5", -1, 0),
    next(2),
    dart(2, "t10", -1, 0), dart(2, "t11", -1, 0), dart(2, "t11", -1, 9),
    next(1),
    dart(1, "s10", -1, 0), dart(1, "s5", -1, 0),
    target(1, 0x400, kAnyRing),
    dart(1, "d11", -1, 3),
    next(2),
    dart(2, "t10", -1, 9), dart(2, "t11", -1, 9), dart(2, "t11", -1, 18),
    next(1), missVisit(1), next(2),
    dart(2, "t10", -1, 18), dart(2, "t11", -1, 18), dart(2, "t11", 1000, 27),
    winner(2),
};

// Killer, three players. In the first round a bull, a miss or a number already taken is
// thrown again: the numbers are 5, 12 and 9, and player 1 starts.
inline constexpr Step kKiller[] = {
    order(1, "s5", 0.60f),
    order(2, "ob", 0.05f), order(2, "s5", 0.60f), order(2, "s12", 0.60f),
    order(3, "m", 0.80f), order(3, "s9", 0.60f),
    number(1, 5), number(2, 12), number(3, 9),
    start(1),
    sounds(""),
    target(1, 0x10, kAnyRing), target(2, 0x800, kAnyRing),
    dart(1, "s5", 0x10, kAny, 5, 1), dart(1, "s5", 0x10, kAny, 5, 2),
    sounds("party_gains_life party_gains_life"),
    dart(1, "s5", 1001, kAny, 5, 3),
    sounds("party_becomes_killer"),
    next(2),
    dart(2, "s12", 0x800, kAny, 12, 1), dart(2, "m", -1, kAny, 12, 1),
    dart(2, "m", -1, kAny, 12, 1),
    sounds("party_gains_life"),
    next(3), missVisit(3), next(1),
    target(1, 0x910, kAnyRing),
    dart(1, "s12", 0x800, kAny, 5, 3),
    loseLife(2, 1, 0), count(2), firstIn(1),
    sounds("party_elim_killer"),
    dart(1, "s9", 0x100, kAny, 5, 3),
    loseLife(3, 1, 0), count(1), firstIn(1),
    sounds(""), // the last one out: the game is over
    winner(1),
};

// Killer again: a killer that hits its own number loses a life and is a killer no more
// until its next own-number hit; the turn passes over the player who is out.
inline constexpr Step kKillerOwnNumber[] = {
    number(1, 5), number(2, 12), number(3, 9),
    start(1),
    dart(1, "s5", 0x10, kAny, 5, 1), dart(1, "s5", 0x10, kAny, 5, 2),
    dart(1, "s5", 1001, kAny, 5, 3),
    next(2),
    dart(2, "s12", 0x800, kAny, 12, 1), dart(2, "m", -1, kAny, 12, 1),
    dart(2, "m", -1, kAny, 12, 1),
    next(3), missVisit(3), next(1),
    dart(1, "s12", 0x800, kAny, 5, 3),
    loseLife(2, 1, 0), count(2),
    sounds("party_gains_life party_gains_life party_becomes_killer party_gains_life "
           "party_elim_killer"),
    target(1, 0x110, kAnyRing),
    dart(1, "s5", 0x10, kAny, 5, 3),
    loseLife(1, 0, 2),
    sounds("party_lose_life"),
    target(1, 0x10, kAnyRing),
    dart(1, "s5", 1001, kAny, 5, 3),
    sounds("party_becomes_killer"),
    next(3), missVisit(3), next(1),
    dart(1, "s9", 0x100, kAny, 5, 3),
    loseLife(3, 1, 0), count(1), firstIn(1),
    winner(1),
};

// Knockout: the third dart gives the game's running total, which must beat the one of the
// visit before; three lost lives put a player out.
inline constexpr Step kKnockout[] = {
    start(1),
    target(1, kNone, kAnyRing),
    dart(1, "s20", -1, 20, kAny, 3), dart(1, "m", -1, 20), dart(1, "m", 20, 20),
    next(2),
    dart(2, "s5", -1, 5, kAny, 3), dart(2, "s5", -1, 10), dart(2, "s5", 15, 15),
    loseLife(2, 0, 2),
    sounds("party_lose_life"),
    next(1),
    dart(1, "m", -1, 20), dart(1, "m", -1, 20), dart(1, "m", 20, 20, kAny, 3),
    next(2),
    dart(2, "m", -1, 15), dart(2, "m", -1, 15), dart(2, "m", 15, 15),
    loseLife(2, 0, 1),
    sounds("party_lose_life"),
    next(1),
    dart(1, "m", -1, 20), dart(1, "m", -1, 20), dart(1, "m", 20, 20),
    next(2),
    dart(2, "m", -1, 15), dart(2, "m", -1, 15), dart(2, "m", 15, 15),
    loseLife(2, 1, 0), count(1), firstIn(1),
    winner(1),
};

// Knockout for three: the second and the third player score nothing, each losing a life
// every round (nothing does not beat the first player's 20, nor the second player's
// nothing); the second is out while two are left, the third ends the game.
inline constexpr Step kKnockoutForThree[] = {
    start(1),
    dart(1, "s20", -1, 20), dart(1, "m", -1, 20), dart(1, "m", 20, 20),
    next(2), dart(2, "m", -1, 0), dart(2, "m", -1, 0), dart(2, "m", 0, 0), loseLife(2, 0, 2),
    next(3), dart(3, "m", -1, 0), dart(3, "m", -1, 0), dart(3, "m", 0, 0), loseLife(3, 0, 2),
    sounds("party_lose_life party_lose_life"),
    next(1), dart(1, "m", -1, 20), dart(1, "m", -1, 20), dart(1, "m", 20, 20),
    next(2), dart(2, "m", -1, 0), dart(2, "m", -1, 0), dart(2, "m", 0, 0), loseLife(2, 0, 1),
    next(3), dart(3, "m", -1, 0), dart(3, "m", -1, 0), dart(3, "m", 0, 0), loseLife(3, 0, 1),
    next(1), dart(1, "m", -1, 20), dart(1, "m", -1, 20), dart(1, "m", 20, 20),
    next(2), dart(2, "m", -1, 0), dart(2, "m", -1, 0), dart(2, "m", 0, 0), loseLife(2, 1, 0),
    count(2),
    sounds("party_lose_life party_lose_life party_elim_knockout"),
    next(3), dart(3, "m", -1, 0), dart(3, "m", -1, 0), dart(3, "m", 0, 0), loseLife(3, 1, 0),
    count(1), firstIn(1),
    sounds(""),
    winner(1),
};

// Odd man in: a visit must total an odd number above 10; a miss counts 0.
inline constexpr Step kOddManIn[] = {
    start(1),
    dart(1, "s5", 5, 5), dart(1, "s3", 8, 8), dart(1, "s1", 9, 9),
    count(2), firstIn(2),
    sounds("party_elim_generic"),
    next(2),
    dart(2, "s5", 5, 5), dart(2, "s3", 8, 8), dart(2, "s3", 11, 11),
    count(2),
    next(3),
    dart(3, "s7", 7, 7), dart(3, "s4", 11, 11), dart(3, "m", 11, 11),
    count(2),
    next(2),
    dart(2, "s10", 10, 10), dart(2, "s2", 12, 12), dart(2, "m", 12, 12),
    count(1), firstIn(3),
    sounds(""),
    winner(3),
};

// Shanghai: single, double and treble of the round's number in one visit; a ring already hit
// in the visit counts nothing.
inline constexpr Step kShanghai[] = {
    start(1),
    target(1, 0x1, 7),
    dart(1, "s1", -1, kAny, 0),
    target(1, 0x1, 6),
    dart(1, "s1", -1, kAny, 0), dart(1, "d1", -1, kAny, 1),
    next(2),
    target(1, 0x2, 7),
    dart(2, "t1", -1, kAny, 0), dart(2, "s1", -1, kAny, 0),
    target(2, 0x1, 2),
    dart(2, "d1", 1000, kAny, 0),
    winner(2),
};

// clang-format on

inline constexpr Game kGames[] = {
    {"standard 701", 0, 2, kStandard701},
    {"standard 501", 1, 2, kStandard501},
    {"standard 301", 2, 2, kStandard301},
    {"standard 301 busts", 2, 3, kStandardBusts},
    {"clock", 3, 3, kClock},
    {"clock backwards", 4, 2, kClockReverse},
    {"clock doubles and trebles", 5, 2, kClockDoublesTrebles},
    {"black and white, higher score", 6, 2, kBlackAndWhiteHigher},
    {"black and white, tie", 6, 2, kBlackAndWhiteTie},
    {"US cricket", 7, 4, kCricketUs},
    {"UK cricket", 8, 4, kCricketUk},
    {"fives", 9, 2, kFives},
    {"21", 10, 2, kTwentyOne},
    {"killer", 11, 3, kKiller},
    {"killer, own number", 11, 3, kKillerOwnNumber},
    {"knockout", 12, 2, kKnockout},
    {"knockout for three", 12, 3, kKnockoutForThree},
    {"odd man in", 13, 3, kOddManIn},
    {"shanghai", 14, 2, kShanghai},
};

} // namespace party_table
