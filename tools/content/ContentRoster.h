#pragma once

#include <iterator>

namespace content
{

// One roster entry: the key the "Players" table lists (the model, portrait and animation
// folder are named after it) and the names the match calls the player by.
struct RosterEntry
{
    const char* key;
    const char* firstName;
    const char* surname;
};

// The roster in "Players" order. The game gives the tournament's and career's human entry
// 0's model, portrait and texts, and offers only entries 1 to 10 in the player select: the
// human's entry comes first, the ten professionals after it. The professionals keep the
// order of the match's own roster table (their commentary letters "a" to "j").
inline constexpr RosterEntry kRoster[] = {
    {"Human", "player1", "player2"},
    {"Hadley", "Rupert", "Hadley"},       {"Stroud", "Kieran", "Stroud"},
    {"Hollins", "Trevor", "Hollins"},     {"Fairclough", "Lyle", "Fairclough"},
    {"Tennant", "Gavin", "Tennant"},      {"Kroeskamp", "Jeroen", "Kroeskamp"},
    {"Ashworth", "Norman", "Ashworth"},   {"Holloway-Fenwick", "Glen", "Fenwick"},
    {"Pellow", "Dorian", "Pellow"},       {"Brindle", "Shane", "Brindle"},
};

inline constexpr int kRosterSize = 11;
inline constexpr int kHumanEntry = 0;
inline constexpr int kFirstProfessional = 1;
inline constexpr int kProfessionals = 10;
static_assert(std::size(kRoster) == kRosterSize && kFirstProfessional + kProfessionals == kRosterSize,
              "the human's entry and the ten professionals");

} // namespace content
