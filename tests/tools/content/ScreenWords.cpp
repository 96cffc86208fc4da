#include "tests/tools/content/ScreenWords.h"

#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace
{

constexpr int32_t kEnglish = 1;
constexpr const char* kTables[] = {"Menu", "Players", "ZezovGame", "PartyGame", "Credits"};
// The "Players" items that are roster keys.
constexpr uint32_t kRosterKeys = 11;

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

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
    for (size_t i = 0; i <= text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
        if (isLetter(c))
        {
            word.push_back(lower(c));
            continue;
        }
        if (word.size() >= 2)
            found.push_back(word);
        word.clear();
    }
    return found;
}

const std::set<std::string>& ScreenWords::wordsOf(int32_t language)
{
    const auto known = m_words.find(language);
    if (known != m_words.end())
        return known->second;
    std::set<std::string>& all = m_words[language];
    for (const char* name : kTables)
    {
        const std::string path =
            m_folder + "/Strings/" + name + StringTableManager::tableFileSuffix(language);
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        StringTable table(name);
        if (bytes.empty() || !table.loadFromMemory(bytes.data(), bytes.size(), path.c_str()))
        {
            m_problems.push_back(path + " cannot be read");
            continue;
        }
        const bool players = std::string(name) == "Players";
        for (uint32_t item = 0; item < table.count(); ++item)
        {
            if (players && item < kRosterKeys && language != kEnglish)
                continue;
            for (const std::string& word : words(table.get(item)))
                all.insert(word);
        }
    }
    return all;
}

std::vector<std::string> ScreenWords::untranslated(int32_t language, const std::string& text)
{
    std::vector<std::string> left;
    if (language == kEnglish)
        return left;
    const std::set<std::string>& english = wordsOf(kEnglish);
    const std::set<std::string>& own = wordsOf(language);
    for (const std::string& word : words(text))
        if (english.count(word) && !own.count(word))
            left.push_back(word);
    return left;
}

std::vector<std::string> ScreenWords::takeProblems()
{
    return std::exchange(m_problems, {});
}
