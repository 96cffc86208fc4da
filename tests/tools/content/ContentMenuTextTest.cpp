#include "tools/content/ContentMenuText.h"
#include "game/frontend/NameEntryMenuState.h"
#include "game/frontend/PartyMenuState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "scene/GsFont.h"
#include "tests/scene/ScreenTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/content/ContentKeyboard.h"
#include "tools/content/ContentMovieArt.h"
#include "tools/content/ContentPartyNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{

// The "Menu" items each screen shows, by screen.
const struct
{
    const char* screen;
    std::vector<uint32_t> items;
} kScreens[] = {
    {"main menu", {27, 45, 46, 47, 48, 49, 50, 82, 83, 84, 85, 86, 88, 183, 184}},
    {"new or load", {29, 51, 52, 53, 54, 90, 91, 92, 93}},
    {"tournament menu and rounds", {34,  2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  149,
                                    150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161}},
    {"venue select", {36, 109, 102, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    {"player editor", {31, 55, 56, 57, 58, 96, 97, 98, 99, 100, 190, 191, 192}},
    {"name entry", {28, 89, 102, 194, 195, 196}},
    {"number of players", {33, 61, 62, 112, 113}},
    {"player select", {32, 193, 102, 21, 22, 23, 24, 190, 191}},
    {"quick-game rules", {1, 33, 103, 104, 106, 107, 79, 141, 142, 146, 147, 148}},
    {"trophies and credits", {35, 40, 80, 81}},
    {"options", {37, 59, 110}},
    {"sound options", {38, 185, 186, 187, 188, 189, 79, 63, 64, 65, 66, 67}},
    {"control options", {39, 70, 71, 72, 73, 74, 75, 117, 118, 119, 120, 121, 122, 123, 124, 125}},
    {"party menus", {30,  76,  77,  78,  79,  94,  95,  126, 127, 128, 129,
                     130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140}},
    {"pause menus", {162, 163, 164, 165, 167, 168, 169, 170, 172, 41, 42, 43, 44}},
    {"statistics", {173, 174, 175, 176, 177, 178}},
    {"questions and boxes", {179, 180, 181, 182}},
};

// Through the game's own table reader, every language has a text at every item a screen shows.
TEST(ContentMenuText, EveryItemAScreenShowsHasATextInEveryLanguage)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* menu = manager->findOrLoad("Menu");
    for (int language = 1; language <= 6; ++language)
    {
        SCOPED_TRACE(language);
        manager->setLanguage(language);
        ASSERT_EQ(menu->count(), static_cast<uint32_t>(content::ContentMenuText::kItems));
        for (const auto& screen : kScreens)
            for (uint32_t item : screen.items)
                EXPECT_STRNE(menu->get(item), "") << screen.screen << ", item " << item;
    }
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// Texts come back in the language chosen, stored in Latin-1.
TEST(ContentMenuText, TextsReadBackInTheLanguageChosen)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* menu = manager->findOrLoad("Menu");
    const struct
    {
        int language;
        const char* mainMenu; // item 27
        const char* yes;      // item 180
        const char* career;   // item 48
    } cases[] = {{1, "Main Menu", "Yes", "Career"},
                 {2, "Menu principal", "Oui", "Carri\xE8re"},
                 {3, "Menu principale", "S\xEC", "Carriera"},
                 {4, "Hauptmen\xFC", "Ja", "Karriere"},
                 {5, "Men\xFA principal", "S\xED", "Carrera"},
                 {6, "Hoofdmenu", "Ja", "Carri\xE8re"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        manager->setLanguage(c.language);
        EXPECT_STREQ(menu->get(27), c.mainMenu);
        EXPECT_STREQ(menu->get(180), c.yes);
        EXPECT_STREQ(menu->get(48), c.career);
        // The quick-game score labels in the order the menu reads them: 301, 501, 701.
        EXPECT_STREQ(menu->get(148), "301");
        EXPECT_STREQ(menu->get(147), "501");
        EXPECT_STREQ(menu->get(146), "701");
    }
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// Each language says its own words: only names and numbers may read the same as in English.
TEST(ContentMenuText, TranslationsAreTheirOwn)
{
    const std::vector<content::ContentText::Item> items = content::ContentMenuText::items();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(content::ContentMenuText::kItems));
    const std::set<std::size_t> sameEverywhere = {2, 12, 15, 18, 125, 146, 147, 148, 174, 176};
    for (const auto& screen : kScreens)
        for (uint32_t item : screen.items)
        {
            if (sameEverywhere.count(item))
                continue;
            int translated = 0;
            for (int language = 1; language < content::ContentText::kLanguages; ++language)
                if (std::string(items[item][language]) != items[item][0])
                    ++translated;
            EXPECT_GE(translated, 3)
                << screen.screen << ", item " << item << ": " << items[item][0];
        }
}

// The name entry's description names the done key by the mark the keyboard's picture letters
// on it, in every language.
TEST(ContentMenuText, TheNameEntryNamesTheDoneKeyByItsMark)
{
    const std::vector<content::ContentText::Item> items = content::ContentMenuText::items();
    const content::ContentText::Item& help = items.at(NameEntryMenuState::kHelpItem);
    for (int language = 0; language < content::ContentText::kLanguages; ++language)
    {
        const char* text =
            help[static_cast<size_t>(language)] ? help[static_cast<size_t>(language)] : help[0];
        EXPECT_NE(std::string(text).find(content::ContentMovieArt::kDoneMark), std::string::npos)
            << text;
    }
}

// The party menu shows the chosen game's badge over its description: each description opens
// with the name the badge letters, in every language ("Cricket (GB)" in French on both). The
// three x01 modes share one badge and open with their start score instead.
TEST(ContentMenuText, EachPartyDescriptionNamesItsGameAsItsBadgeDoes)
{
    const std::vector<content::ContentText::Item> items = content::ContentMenuText::items();
    constexpr uint32_t kFirstDescription = 126;
    for (int32_t mode = 0; mode < PartySettings::kModeCount; ++mode)
    {
        const std::string logo = PartyMenuState::logoName(mode);
        int game = -1;
        for (int g = 0; g < content::kPartyLogoCount; ++g)
            if (logo == content::kPartyGames[g])
                game = g;
        ASSERT_GE(game, 0) << logo;
        for (int language = 0; language < content::ContentText::kLanguages; ++language)
        {
            const std::string text = items.at(kFirstDescription + mode)[language];
            const std::string name =
                logo == "standard" ? text.substr(0, 3) : content::kPartyNames[language][game];
            // French sets a blank before its colon.
            const std::string opening = name + (language == 1 ? " : " : ": ");
            EXPECT_EQ(text.rfind(opening, 0), 0u) << "mode " << mode << ": " << text;
        }
    }
}

// The career's round screen and the trophy cabinet go back to the ranking table by their
// option "ZezovGame" item 12: it names the table as the table's own heading (item 19) does, in
// every language, and says nothing of going on.
TEST(ContentMenuText, TheOptionBackToTheRankingTableNamesTheTable)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    ScopedWorkingDirectory cwd(content.path());
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* game = manager->findOrLoad("ZezovGame");
    for (int language = 1; language <= 6; ++language)
    {
        manager->setLanguage(language);
        EXPECT_STREQ(game->get(12), game->get(19)) << "language " << language;
        // Not the result screen's "Continue", which goes on to the menus.
        EXPECT_STRNE(game->get(12), game->get(4)) << "language " << language;
    }
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The name entry's captions of Caps, Del and Clear, in every language, stay on their key caps
// (as the keyboard's picture draws them): from where each is printed, the pen's advance
// over the caption ends 3 pixels inside the cap's right edge.
class ContentNameEntryCaptions : public ScreenTest
{
};

TEST_F(ContentNameEntryCaptions, StayOnTheirKeyCapsInEveryLanguage)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    ScopedWorkingDirectory cwd(content.path());
    GsFont* font = loadWritten(ZezovTopState::kMenuFontPath);
    ASSERT_NE(font, nullptr);
    // The caps' right edges in the keyboard's picture: Caps, Del, Clear.
    constexpr float kCapRight[3] = {content::kCapsCap.right, content::kDelCap.right,
                                    content::kClearCap.right};
    StringTableManager* manager = StringTableManager::instance();
    manager->setLanguage(1);
    StringTable* menu = manager->findOrLoad("Menu");
    std::set<std::string> seen;
    for (int language = 1; language <= 6; ++language)
    {
        manager->setLanguage(language);
        for (int key = 0; key < 3; ++key)
        {
            const std::string caption = menu->get(NameEntryMenuState::kCaptionItems[key]);
            ASSERT_FALSE(caption.empty()) << "language " << language << ", key " << key;
            seen.insert(caption);
            int64_t advance = 0;
            for (const char c : caption)
                advance += font->charWidth(static_cast<uint8_t>(c));
            EXPECT_LE(NameEntryMenuState::kCaptionX[key] + static_cast<float>(advance),
                      kCapRight[key] - 3.0f)
                << "\"" << caption << "\" (language " << language << ") is " << advance << " wide";
        }
    }
    // Each language has its own words for them.
    EXPECT_GE(seen.size(), 3u * 5u);
    manager->setLanguage(1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

} // namespace
