/*
 * Keeps one table per name and maps the language number to file endings. Tables are created on
 * first request and deleted with the manager; a language switch refills the same objects, so table
 * pointers survive it but text pointers do not. Numbers outside 1 to 6 give empty endings, with
 * which a table stays empty.
 */
#include "game/frontend/StringTableManager.h"

#include "game/frontend/StringTable.h"

namespace
{

struct LanguageSuffixes
{
    const char* table;
    const char* asset;
};

// Languages 1 to 6. Italian tables end in "_itl" while the other Italian assets use "_ita":
// both namings are in the shipped data.
constexpr LanguageSuffixes kSuffixes[] = {
    {"_eng.str", ""},     {"_fre.str", "_fre"}, {"_itl.str", "_ita"},
    {"_ger.str", "_ger"}, {"_spa.str", "_spa"}, {"_dut.str", "_dut"},
};

const LanguageSuffixes* suffixesOf(int32_t language)
{
    return language >= 1 && language <= 6 ? &kSuffixes[language - 1] : nullptr;
}

} // namespace

StringTableManager::~StringTableManager()
{
    for (StringTable* table : m_tables)
        delete table;
}

StringTable* StringTableManager::findOrLoad(const BcString& name)
{
    for (StringTable* table : m_tables)
        if (table->name().equalsNoCase(name)) // same length, case ignored
            return table;
    // The table is kept even when load() fails, so later requests get the same empty table without
    // trying the file again.
    StringTable* table = new StringTable(name);
    m_tables.push_back(table);
    table->load();
    return table;
}

void StringTableManager::setLanguage(int32_t language)
{
    if (language == m_language)
        return;
    // Set before the loads, because StringTable::load() asks the manager for the language to
    // choose its file.
    m_language = language;
    for (StringTable* table : m_tables)
        table->unload();
    for (StringTable* table : m_tables)
        table->load();
}

BcString StringTableManager::localisedFileName(const BcString& base,
                                               const BcString& extension) const
{
    return base.concatCString(assetSuffix(m_language)).concat(extension);
}

const char* StringTableManager::tableFileSuffix(int32_t language)
{
    const LanguageSuffixes* suffixes = suffixesOf(language);
    return suffixes ? suffixes->table : "";
}

const char* StringTableManager::assetSuffix(int32_t language)
{
    const LanguageSuffixes* suffixes = suffixesOf(language);
    return suffixes ? suffixes->asset : "";
}
