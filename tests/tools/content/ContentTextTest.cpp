#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/content/ContentText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

TEST(ContentText, Latin1KeepsWhatItCanStoreAndRefusesTheRest)
{
    const struct
    {
        const char* utf8;
        bool stored;
        const char* latin1;
    } cases[] = {
        {"Game on", true, "Game on"},
        {"Fünfer", true, "F\xFCnfer"},
        {"Écosse", true, "\xC9" "cosse"},
        {"Estándar ¿sí?", true, "Est\xE1ndar \xBFs\xED?"},
        {"5 €", false, nullptr},
        {"\xC3", false, nullptr}, // cut short
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        std::string latin1;
        ASSERT_EQ(content::ContentText::toLatin1(c.utf8, latin1), c.stored);
        if (c.stored)
        {
            EXPECT_EQ(latin1, c.latin1);
        }
    }
}

// The roster keys, the columns at 12, 24, 36, 48 and 60, in each language through the game's
// own table reader. The human's entry comes first, as the tournament and career take entry 0
// for the human and the player select offers 1 to 10: its key, its name in the language
// (the default player name) and its own texts; the professionals follow in roster order.
TEST(ContentText, ThePlayersTableReadsBackInEveryLanguageWithTheHumanFirst)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    const struct
    {
        const char* key;  // items 1-10
        const char* name; // items 13-22
    } professionals[] = {
        {"Hadley", "Rupert Hadley"},     {"Stroud", "Kieran Stroud"},
        {"Hollins", "Trevor Hollins"},   {"Fairclough", "Lyle Fairclough"},
        {"Tennant", "Gavin Tennant"},    {"Kroeskamp", "Jeroen Kroeskamp"},
        {"Ashworth", "Norman Ashworth"}, {"Holloway-Fenwick", "Glen Fenwick"},
        {"Pellow", "Dorian Pellow"},     {"Brindle", "Shane Brindle"},
    };
    const struct
    {
        int language;
        const char* you;      // item 12, the human's name
        const char* country;  // item 24, the human's
        const char* since;    // item 60, the human's
        const char* country6; // Kroeskamp's country
        const char* country4; // Fairclough's
        const char* double3;  // Hollins's favourite double
    } cases[] = {
        {1, "You", "Your country", "Today", "Netherlands", "Scotland", "Double 8"},
        {2, "Vous", "Votre pays", "Aujourd'hui", "Pays-Bas", "\xC9" "cosse", "Double 8"},
        {3, "Tu", "Il tuo paese", "Oggi", "Paesi Bassi", "Scozia", "Doppio 8"},
        {4, "Du", "Dein Land", "Heute", "Niederlande", "Schottland", "Doppel 8"},
        {5, "T\xFA", "Tu pa\xEDs", "Hoy", "Pa\xEDses Bajos", "Escocia", "Doble 8"},
        {6, "Jij", "Jouw land", "Vandaag", "Nederland", "Schotland", "Dubbel 8"},
    };
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1); // as the game does before its first table
    StringTable* players = manager->findOrLoad("Players");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        manager->setLanguage(c.language);
        EXPECT_STREQ(players->get(0), "Human");
        EXPECT_STREQ(players->get(12), c.you);
        EXPECT_STREQ(players->get(24), c.country);
        EXPECT_STREQ(players->get(60), c.since);
        for (uint32_t i = 1; i <= 10; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_STREQ(players->get(i), professionals[i - 1].key);
            EXPECT_STREQ(players->get(12 + i), professionals[i - 1].name);
            for (uint32_t column : {24u, 36u, 48u, 60u})
                EXPECT_STRNE(players->get(column + i), "") << column;
        }
        EXPECT_STREQ(players->get(24 + 6), c.country6);
        EXPECT_STREQ(players->get(24 + 4), c.country4);
        EXPECT_STREQ(players->get(36 + 9), "Penzance");
        EXPECT_STREQ(players->get(48 + 3), c.double3);
        EXPECT_STREQ(players->get(60 + 7), "1976");
        for (int gap : {11, 23, 35, 47, 59})
            EXPECT_STREQ(players->get(static_cast<uint32_t>(gap)), "");
        EXPECT_EQ(players->count(), 71u);
    }
    manager->setLanguage(1);
    EXPECT_TRUE(std::filesystem::exists("Strings/Players_itl.str"));
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The credits: 81 lines in every language, the title first and the ten professionals listed.
TEST(ContentText, TheCreditsRunToEightyOneLines)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* credits = manager->findOrLoad("Credits");
    StringTable* players = manager->findOrLoad("Players");
    const struct
    {
        int language;
        const char* thanks; // item 70
    } cases[] = {{1, "Thank you for playing!"}, {2, "Merci d'avoir jou\xE9 !"},
                 {3, "Grazie per aver giocato!"}, {4, "Danke f\xFCrs Spielen!"},
                 {5, "\xA1Gracias por jugar!"}, {6, "Bedankt voor het spelen!"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        manager->setLanguage(c.language);
        ASSERT_EQ(credits->count(), 81u);
        EXPECT_STREQ(credits->get(0), "Arrowfield Masters Zezov");
        EXPECT_STREQ(credits->get(52), "Rupert \"Rocket\" Hadley");
        // The ten professionals, not the human, in roster order: each credited name ends
        // with the surname of "Players" items 13 to 22.
        for (uint32_t i = 0; i < 10; ++i)
        {
            const std::string name = players->get(13 + i);
            const std::string surname = name.substr(name.find(' ') + 1);
            EXPECT_TRUE(std::string(credits->get(52 + i)).ends_with(surname))
                << credits->get(52 + i);
        }
        EXPECT_STREQ(credits->get(70), c.thanks);
        EXPECT_STRNE(credits->get(80), "");
    }
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The credits' worded lines (each heading's team, the font and speech lines, the thanks) read
// in each language's own words; names and the game's title stay as they are.
TEST(ContentText, TheCreditsWordedLinesReadInEveryLanguage)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* credits = manager->findOrLoad("Credits");
    // The team under each of the 21 headings (items 1 to 41), then the lines that say what
    // a name did or thank whom.
    std::vector<uint32_t> worded;
    for (uint32_t item = 2; item <= 42; item += 2)
        worded.push_back(item);
    for (uint32_t item : {45u, 50u, 63u, 64u, 65u, 66u, 69u})
        worded.push_back(item);
    std::vector<std::string> english;
    for (uint32_t item : worded)
        english.emplace_back(credits->get(item));
    for (int language = 2; language <= 6; ++language)
    {
        SCOPED_TRACE(language);
        manager->setLanguage(language);
        for (size_t i = 0; i < worded.size(); ++i)
            EXPECT_STRNE(credits->get(worded[i]), english[i].c_str()) << worded[i];
    }
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The save dialogue's lines: every text a screen shows is there in every language.
TEST(ContentText, TheSaveDialogueHasEveryLineItShows)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* memcard = manager->findOrLoad("Memcard");
    const uint32_t shown[] = {7,  8,  9,  10, 11, 12, 13, 14, 16, 17, 18, 19, 20,
                              28, 29, 30, 31, 32, 36, 37, 38, 39, 40, 41, 42, 43};
    for (int language = 1; language <= 6; ++language)
    {
        SCOPED_TRACE(language);
        manager->setLanguage(language);
        ASSERT_EQ(memcard->count(), 44u);
        for (uint32_t item : shown)
            EXPECT_STRNE(memcard->get(item), "") << item;
    }
    manager->setLanguage(4);
    EXPECT_STREQ(memcard->get(20), "M\xF6" "chtest du ihn \xFC" "berschreiben?");
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The party table: a rules text for every mode, the question and the player word.
TEST(ContentText, ThePartyTableHasRulesForEveryMode)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* party = manager->findOrLoad("PartyGame");
    const char* const playerWord[] = {"Player", "Joueur", "Giocatore", "Spieler", "Jugador", "Speler"};
    for (int language = 1; language <= 6; ++language)
    {
        SCOPED_TRACE(language);
        manager->setLanguage(language);
        ASSERT_EQ(party->count(), 17u);
        EXPECT_STREQ(party->get(16), playerWord[language - 1]);
        for (uint32_t item = 0; item <= 15; ++item)
            EXPECT_STRNE(party->get(item), "") << item;
        // Texts 0, 1 and 2 are the 301, 501 and 701 rules.
        EXPECT_NE(std::string(party->get(0)).find("301"), std::string::npos);
        EXPECT_NE(std::string(party->get(2)).find("701"), std::string::npos);
    }
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The match's table: headings and statistics rows in the language chosen.
TEST(ContentText, TheMatchTableHasATextAtEveryItemTheMatchReads)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* match = manager->findOrLoad("ZezovGame");
    // Sets and legs by the words each language's darts broadcasts use (German and Spanish keep
    // the English ones; a leg is no "Piernas", the legs of a body).
    const struct
    {
        int language;
        const char* sets;    // item 35
        const char* legs;    // item 37
        const char* perDart; // item 45
    } cases[] = {{1, "Sets", "Legs", "Dart"},  {2, "Sets", "Manches", "Fl\xE9" "ch."},
                 {3, "Set", "Leg", "Tiro"},    {4, "Sets", "Legs", "Dart"},
                 {5, "Sets", "Legs", "Dardo"}, {6, "Sets", "Legs", "Pijl"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        manager->setLanguage(c.language);
        ASSERT_EQ(match->count(), 54u);
        EXPECT_STREQ(match->get(35), c.sets);
        EXPECT_STREQ(match->get(37), c.legs);
        EXPECT_STREQ(match->get(45), c.perDart);
        for (uint32_t item : {0u, 4u, 12u, 18u, 19u, 20u, 37u, 39u, 42u, 48u, 49u, 51u, 52u, 53u})
            EXPECT_STRNE(match->get(item), "") << item;
    }
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The tournament result screen's title, "%s %s %s" of ("ZezovGame" items 0, 1 or 2, 3) around
// a tournament's name ("Menu" items 2 to 6): no blank before a stop, a comma or an exclamation
// mark, no two blanks in a row, in every language.
TEST(ContentText, TheTournamentResultTitlesReadWithoutStrayBlanks)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* match = manager->findOrLoad("ZezovGame");
    StringTable* menu = manager->findOrLoad("Menu");
    for (int language = 1; language <= 6; ++language)
    {
        SCOPED_TRACE(language);
        manager->setLanguage(language);
        for (uint32_t tournament = 2; tournament <= 6; ++tournament)
            for (uint32_t first : {0u, 2u})
            {
                // The title as the screen prints it, its blank at the end not shown.
                std::string title = std::string(match->get(first)) + " " + menu->get(tournament) +
                                    " " + match->get(first + 1);
                while (!title.empty() && title.back() == ' ')
                    title.pop_back();
                for (const char* stray : {" .", " ,", " !", "  "})
                    EXPECT_EQ(title.find(stray), std::string::npos) << "\"" << title << "\"";
            }
    }
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

} // namespace
