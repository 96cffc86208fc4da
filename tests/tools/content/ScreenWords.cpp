/*
 * Judges printed text against the words of a language's string tables. The two queries,
 * untranslated and unknown, split the text with words() and look each word up in sets that
 * tablesOf() fills from the table files. A language is read once, on its first query, and its sets
 * are kept in m_tables. Trouble met while reading doesn't stop a query: it gathers in m_problems
 * until takeProblems() hands it over.
 */
#include "tests/tools/content/ScreenWords.h"

#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace
{

namespace fs = std::filesystem;

constexpr int32_t kEnglish = 1;
// The "Players" items that are roster keys.
constexpr uint32_t kRosterKeys = 11;

// Bytes from 0xC0 up are Latin-1 letters except 0xD7 and 0xF7, the multiplication and division
// signs.
bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// Upper and lower case lie 0x20 apart in both ranges, so 0xC9 becomes 0xE9. From 0xDF on, the
// letters are in lower case already.
char lower(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        c = static_cast<unsigned char>(c + 0x20);
    return static_cast<char>(c);
}

} // namespace

ScreenWords::ScreenWords(std::string folder) : m_folder(std::move(folder)) {}

std::vector<std::string> ScreenWords::words(const std::string& text)
{
    std::vector<std::string> found;
    std::string word;
    // Runs one step past the end, where a space stands in for the missing character and closes a
    // word that ends the text.
    for (size_t i = 0; i <= text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
        if (isLetter(c))
        {
            word.push_back(lower(c));
            continue;
        }
        // A single letter is dropped: "T20" yields nothing, and "Player's" yields just "player".
        if (word.size() >= 2)
            found.push_back(word);
        word.clear();
    }
    return found;
}

const ScreenWords::Tables& ScreenWords::tablesOf(int32_t language)
{
    const auto known = m_tables.find(language);
    if (known != m_tables.end())
        return known->second;
    // The entry exists before anything is read, so a language that fails stays cached with what it
    // got, and its problems are noted once. A std::map keeps references to its entries valid as
    // others are added, which untranslated() needs while it holds the English set.
    Tables& tables = m_tables[language];
    const std::string suffix = StringTableManager::tableFileSuffix(language);
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_folder + "/Strings", error))
    {
        const std::string file = entry.path().filename().string();
        // An empty suffix would match every file, and a file named by the suffix alone has no
        // table name.
        if (suffix.empty() || file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string name = file.substr(0, file.size() - suffix.size());
        const std::string path = entry.path().string();
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        StringTable table(name.c_str());
        if (bytes.empty() || !table.loadFromMemory(bytes.data(), bytes.size(), path.c_str()))
        {
            m_problems.push_back(path + " cannot be read");
            continue;
        }
        const bool rosterKeys = name == "Players" && language != kEnglish;
        for (uint32_t item = 0; item < table.count(); ++item)
            for (const std::string& word : words(table.get(item)))
            {
                tables.all.insert(word);
                if (!rosterKeys || item >= kRosterKeys)
                    tables.own.insert(word);
            }
    }
    if (error || tables.all.empty())
        m_problems.push_back(m_folder + "/Strings holds no table of language " +
                             std::to_string(language));
    return tables;
}

std::vector<std::string> ScreenWords::untranslated(int32_t language, const std::string& text)
{
    std::vector<std::string> left;
    if (language == kEnglish)
        return left;
    const std::set<std::string>& english = tablesOf(kEnglish).own;
    const std::set<std::string>& own = tablesOf(language).own;
    // A word that occurs twice in the text is listed twice.
    for (const std::string& word : words(text))
        if (english.count(word) && !own.count(word))
            left.push_back(word);
    return left;
}

std::vector<std::string> ScreenWords::unknown(int32_t language, const std::string& text)
{
    std::vector<std::string> strangers;
    const std::set<std::string>& all = tablesOf(language).all;
    for (const std::string& word : words(text))
        if (!all.count(word))
            strangers.push_back(word);
    return strangers;
}

std::vector<std::string> ScreenWords::takeProblems()
{
    return std::exchange(m_problems, {});
}
