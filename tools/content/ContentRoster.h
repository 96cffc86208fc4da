#pragma once

namespace content
{

// The professionals of the roster, in roster order: the key the "Players" table lists and
// the names the match calls them by. Entry 10 is the human player's key.
struct RosterEntry
{
    const char* key;
    const char* firstName;
    const char* surname;
};

inline constexpr RosterEntry kRoster[] = {
    {"Hadley", "Rupert", "Hadley"},       {"Stroud", "Kieran", "Stroud"},
    {"Hollins", "Trevor", "Hollins"},     {"Fairclough", "Lyle", "Fairclough"},
    {"Tennant", "Gavin", "Tennant"},      {"Kroeskamp", "Jeroen", "Kroeskamp"},
    {"Ashworth", "Norman", "Ashworth"},   {"Holloway-Fenwick", "Glen", "Fenwick"},
    {"Pellow", "Dorian", "Pellow"},       {"Brindle", "Shane", "Brindle"},
    {"Human", "player1", "player2"},
};

inline constexpr int kProfessionals = 10;

} // namespace content
