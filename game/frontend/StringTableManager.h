#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <vector>

class StringTable;

// Owner of every loaded string table and of the current language (1 English, 2 French,
// 3 Italian, 4 German, 5 Spanish, 6 Dutch; 0 before the game sets one).
class StringTableManager : public BcSingletonObject<StringTableManager>
{
public:
    StringTableManager() = default;
    ~StringTableManager() override;

    // The loaded table of that name (compared without regard to case), else a new one
    // loaded in the current language. The manager owns it; the pointer stays valid, with
    // new texts after a language switch, until the manager goes.
    StringTable* findOrLoad(const BcString& name);

    int32_t language() const { return m_language; }
    // Switches the language and reloads every loaded table in place; the same language
    // reloads nothing. Texts fetched before the switch must be fetched again.
    void setLanguage(int32_t language);

    // base + the current language's asset suffix + extension ("_fre", "_ita", "_ger",
    // "_spa", "_dut"; none for English or an unknown language).
    BcString localisedFileName(const BcString& base, const BcString& extension) const;
    // The table file ending of a language ("_eng.str" ...); empty for an unknown language.
    static const char* tableFileSuffix(int32_t language);
    // The asset suffix of a language; empty for English or an unknown language.
    static const char* assetSuffix(int32_t language);

private:
    std::vector<StringTable*> m_tables;
    int32_t m_language = 0;
};
