#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The words of the game's string tables, language by language, read from the "Strings" folder
// of the content. Two questions are asked of a text shown on a screen of a language:
// - is a word left in English: the English tables hold it and the language's tables do not.
//   Names and numbers, which every language's tables share, pass; so does a word no table
//   holds (a checkout such as "T20"). The "Players" table's roster keys (items 0 to 10) name
//   models and portraits, not texts of a language: they count as English words, never as
//   another language's;
// - is a word in none of the language's tables at all (roster keys included, as the names
//   they are): a printed text then comes from somewhere other than the language's tables.
class ScreenWords
{
public:
    explicit ScreenWords(std::string folder);

    // The words of `text` (8-bit, as printed) that are English and not `language`'s (1 to 6);
    // none for English.
    std::vector<std::string> untranslated(int32_t language, const std::string& text);
    // The words of `text` that no table of `language` holds.
    std::vector<std::string> unknown(int32_t language, const std::string& text);
    // The tables that could not be read since the last call, one line each.
    std::vector<std::string> takeProblems();

    // The words of a text: runs of letters (the Latin-1 ones too) of two or more, in lower case.
    static std::vector<std::string> words(const std::string& text);

private:
    struct Tables
    {
        std::set<std::string> own; // the language's words, roster keys left out
        std::set<std::string> all; // every word of its tables
    };
    const Tables& tablesOf(int32_t language);

    std::string m_folder;
    std::map<int32_t, Tables> m_tables;
    std::vector<std::string> m_problems;
};
