/*
 * Writes string table files into a temporary folder, loads them through the table manager and
 * checks the texts that come out. Each test sets a language and then asks for a table by its bare
 * name; name and language together select the file, such as Strings/Menu_eng.str for Menu in
 * language 1. The manager is a single shared instance, so the fixture destroys it before and after
 * each test to keep loaded tables from carrying over. Broken input is expected to give an empty
 * table and a line in error.log rather than a failed lookup.
 */
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "tests/support/TempDirectory.h"
#include "tools/StrWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

class StringTableTest : public ::testing::Test
{
protected:
    // m_cwd is built from m_dir.path(), so m_dir has to stay declared first; on the way out the
    // manager goes before both of them.
    StringTableTest() : m_cwd(m_dir.path()) { StringTableManager::destroyInstance(); }
    ~StringTableTest() override { StringTableManager::destroyInstance(); }

    void writeTable(const std::string& fileName, const std::string& bytes)
    {
        m_dir.write("Strings/" + fileName, bytes);
    }

    static StringTableManager& manager() { return *StringTableManager::instance(); }

    std::string errorLog() const
    {
        // Without a log file the stream yields no characters and the result is an empty string, so
        // comparing with "" also covers the case where nothing was ever logged.
        std::ifstream in(m_dir.path() + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_cwd;
};

TEST_F(StringTableTest, ItemsMayShareBytesAndComeInAnyOrder)
{
    tools::StrTable table;
    table.block = std::string("Hello\0World\0", 12);
    // Offsets count bytes into the block: World starts at 6, rld at 8 inside it, llo at 2 inside
    // Hello, and 11 is the closing NUL, which gives an empty text.
    table.offsets = {6, 0, 8, 2, 11};
    writeTable("Menu_eng.str", tools::writeStr(table));
    manager().setLanguage(1);

    const StringTable* menu = manager().findOrLoad("Menu");
    ASSERT_EQ(menu->count(), 5u);
    EXPECT_STREQ(menu->get(0), "World");
    EXPECT_STREQ(menu->get(1), "Hello");
    EXPECT_STREQ(menu->get(2), "rld");
    EXPECT_STREQ(menu->get(3), "llo");
    EXPECT_STREQ(menu->get(4), "");
    // Five items end at index 4, so 5 is the first index out of range; it and the largest unsigned
    // value both give an empty text instead of a read past the offsets.
    EXPECT_STREQ(menu->get(5), "");
    EXPECT_STREQ(menu->get(0xFFFFFFFFu), "");
    EXPECT_EQ(menu->name(), BcString("Menu"));
}

TEST_F(StringTableTest, ATableWithoutItemsGivesEmptyTexts)
{
    writeTable("Credits_eng.str", tools::writeStr(tools::strTableOf({})));
    manager().setLanguage(1);
    const StringTable* credits = manager().findOrLoad("Credits");
    EXPECT_EQ(credits->count(), 0u);
    EXPECT_STREQ(credits->get(0), "");
    EXPECT_STREQ(credits->get(7), "");
    EXPECT_EQ(errorLog(), "");
}

TEST_F(StringTableTest, TheLastTextEndsWithTheBlockEvenWithoutItsNul)
{
    tools::StrTable table;
    // The length of 7 leaves out the literal's own NUL, so the second text, from offset 4, runs up
    // to the last byte of the block.
    table.block = std::string("one\0two", 7);
    table.offsets = {0, 4};
    writeTable("Menu_eng.str", tools::writeStr(table));
    manager().setLanguage(1);
    const StringTable* menu = manager().findOrLoad("Menu");
    EXPECT_STREQ(menu->get(0), "one");
    EXPECT_STREQ(menu->get(1), "two");
}

TEST_F(StringTableTest, TablesAreFoundByNameWithoutRegardToCase)
{
    writeTable("Menu_eng.str", tools::writeStr(tools::strTableOf({"Play"})));
    writeTable("Menus_eng.str", tools::writeStr(tools::strTableOf({"Other"})));
    manager().setLanguage(1);
    StringTable* menu = manager().findOrLoad("Menu");
    EXPECT_EQ(manager().findOrLoad("menu"), menu);
    EXPECT_EQ(manager().findOrLoad("MENU"), menu);
    StringTable* longer = manager().findOrLoad("Menus");
    EXPECT_NE(longer, menu);
    EXPECT_STREQ(longer->get(0), "Other");
    // Men is a prefix of both names and has no file, so a lookup that compared only the shorter
    // length would wrongly return Menu here.
    EXPECT_NE(manager().findOrLoad("Men"), menu);
    EXPECT_EQ(manager().findOrLoad("MENUS"), longer);
    EXPECT_STREQ(menu->get(0), "Play");
}

TEST_F(StringTableTest, ALanguageSwitchReloadsEveryTableInPlace)
{
    const char* suffixes[6] = {"_eng.str", "_fre.str", "_itl.str",
                               "_ger.str", "_spa.str", "_dut.str"};
    const char* words[6] = {"Play", "Jouer", "Gioca", "Spielen", "Jugar", "Spelen"};
    for (int i = 0; i < 6; ++i)
    {
        writeTable(std::string("Menu") + suffixes[i],
                   tools::writeStr(tools::strTableOf({words[i], "x"})));
        writeTable(std::string("Players") + suffixes[i],
                   tools::writeStr(tools::strTableOf({suffixes[i]})));
    }
    // A table asked for before the game sets a language stays empty without a word, and
    // loads with the language.
    StringTable* early = manager().findOrLoad("Menu");
    // The pointer handed out now must stay valid: after setLanguage the same object is expected
    // back, filled.
    EXPECT_EQ(early->count(), 0u);
    EXPECT_EQ(errorLog().find("Strings/Menu"), std::string::npos);
    manager().setLanguage(1);
    StringTable* menu = manager().findOrLoad("Menu");
    EXPECT_EQ(menu, early);
    StringTable* players = manager().findOrLoad("Players");
    // Taken before the switches, this copy must still read Play after the table's texts have been
    // replaced several times.
    const BcString copied(menu->get(0));
    // Starts at 2 because 1 is already set, and ends at 1 so that every pass is a real change of
    // language.
    for (int language : {2, 3, 4, 5, 6, 1})
    {
        manager().setLanguage(language);
        EXPECT_EQ(manager().language(), language);
        EXPECT_EQ(manager().findOrLoad("Menu"), menu);
        EXPECT_STREQ(menu->get(0), words[language - 1]) << language;
        EXPECT_STREQ(players->get(0), suffixes[language - 1]) << language;
    }
    EXPECT_EQ(copied, BcString("Play"));

    // The same language again reloads nothing: a changed file is not read.
    manager().setLanguage(4);
    writeTable("Menu_ger.str", tools::writeStr(tools::strTableOf({"Neu"})));
    manager().setLanguage(4);
    EXPECT_STREQ(menu->get(0), "Spielen");
    // Going through another language makes the return to 4 a real change, and only then is the
    // rewritten file read.
    manager().setLanguage(1);
    manager().setLanguage(4);
    EXPECT_STREQ(menu->get(0), "Neu");
}

TEST_F(StringTableTest, LocalisedFileNamesCarryTheAssetSuffix)
{
    // Indexed by language: 0, 1 and 7 get no suffix. Italian is _ita here but _itl for string
    // tables, so the two sets of suffixes can't be merged.
    const char* expected[8] = {"Logo.tga",     "Logo.tga",     "Logo_fre.tga", "Logo_ita.tga",
                               "Logo_ger.tga", "Logo_spa.tga", "Logo_dut.tga", "Logo.tga"};
    for (int language = 0; language < 8; ++language)
    {
        manager().setLanguage(language);
        EXPECT_EQ(manager().localisedFileName("Logo", ".tga"), BcString(expected[language]))
            << language;
    }
}

TEST_F(StringTableTest, DamagedOrMissingFilesLoadEmptyAndAreLogged)
{
    const std::string good = tools::writeStr(tools::strTableOf({"abc", "de"}));
    tools::StrTable longBlock = tools::strTableOf({"abc"});
    longBlock.declaredBlockSize = 100;
    tools::StrTable manyItems = tools::strTableOf({"abc"});
    // At four bytes an offset this count needs 2^32 bytes, which wraps to 0 in 32-bit arithmetic;
    // a size check done that way would let it through.
    manyItems.declaredCount = 0x40000000;
    tools::StrTable negative = tools::strTableOf({"abc"});
    negative.declaredBlockSize = 0x80000000u;
    tools::StrTable pastBlock = tools::strTableOf({"abc", "de"});
    // The block holds abc and de with their NULs, 4 + 3 = 7 bytes, so 6 is the last valid offset
    // and 7 is just outside.
    pastBlock.offsets[1] = 7;
    tools::StrTable atEnd = tools::strTableOf({"abc"});
    atEnd.offsets[0] = 4;
    tools::StrTable before = tools::strTableOf({"abc"});
    before.offsets[0] = -1;

    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"four bytes", good.substr(0, 4)},
        {"seven bytes", good.substr(0, 7)},
        {"offsets cut", good.substr(0, 12)},
        {"block cut", good.substr(0, good.size() - 1)},
        {"block size past the file", tools::writeStr(longBlock)},
        {"count past the file", tools::writeStr(manyItems)},
        {"negative block size", tools::writeStr(negative)},
        {"offset past the block", tools::writeStr(pastBlock)},
        {"offset at the block's end", tools::writeStr(atEnd)},
        {"negative offset", tools::writeStr(before)},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A fresh name for each case forces a new load, since a name already asked for returns the
        // table it has. The suffix in the log search keeps Bad1 from matching Bad10.
        const std::string name = "Bad" + std::to_string(n++);
        writeTable(name + "_eng.str", c.bytes);
        manager().setLanguage(1);
        const StringTable* table = manager().findOrLoad(name.c_str());
        EXPECT_EQ(table->count(), 0u) << c.what;
        EXPECT_STREQ(table->get(0), "") << c.what;
        EXPECT_NE(errorLog().find("Strings/" + name + "_eng.str"), std::string::npos) << c.what;
    }

    // A table with no file in this language: empty, logged, and filled once the file is
    // there for the next switch.
    manager().setLanguage(2);
    StringTable* missing = manager().findOrLoad("Missing");
    EXPECT_STREQ(missing->get(0), "");
    EXPECT_NE(errorLog().find("Strings/Missing_fre.str"), std::string::npos);
    writeTable("Missing_eng.str", good);
    manager().setLanguage(1);
    EXPECT_STREQ(missing->get(1), "de");
}

TEST_F(StringTableTest, ATableLoadsFromMemoryToo)
{
    const std::string bytes = tools::writeStr(tools::strTableOf({"a", "bc"}));
    StringTable table("Memory");
    ASSERT_TRUE(table.loadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     "memory"));
    EXPECT_STREQ(table.get(1), "bc");
    // Unloading drops the texts but keeps the name, so the object can still be identified while
    // empty.
    table.unload();
    EXPECT_EQ(table.count(), 0u);
    EXPECT_STREQ(table.get(1), "");
    EXPECT_EQ(table.name(), BcString("Memory"));
    EXPECT_FALSE(table.loadFromMemory(nullptr, 0, "nothing"));
}

} // namespace
