#include "scene/GsBrushTypeTable.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcTokeniser.h"

namespace
{

bool endsWithQuote(const BcString& token)
{
    return token.length() > 0 && token.at(token.length() - 1) == '"';
}

// The token without its first (or last) character.
BcString withoutFirst(const BcString& token)
{
    return token.length() > 1 ? token.substring(1, token.length() - 1) : BcString();
}
BcString withoutLast(const BcString& token)
{
    return token.length() > 1 ? token.substring(0, token.length() - 2) : BcString();
}

// The line's name runs from the first token up to and including the first token that ends
// in a double quote; an unquoted name therefore takes the whole line. The later tokens are
// flag keywords, compared ignoring case; others are skipped.
GsBrushTypeTable::Entry readEntry(const BcTokeniser& tokeniser,
                                  const GsBrushTypeTable::Keyword* keywords,
                                  std::size_t keywordCount)
{
    GsBrushTypeTable::Entry entry;
    bool inName = true;
    const uint32_t count = tokeniser.tokenCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        BcString token = tokeniser.token(i);
        if (i == 0 && token.length() > 0 && token.at(0) == '"')
            token = withoutFirst(token);
        if (inName)
        {
            if (endsWithQuote(token))
            {
                token = withoutLast(token);
                inName = false;
            }
            if (i > 0)
                entry.name.appendChar(' ');
            entry.name.append(token);
            continue;
        }
        for (std::size_t k = 0; k < keywordCount; ++k)
            if (token.equalsNoCase(BcString(keywords[k].word)))
                entry.flags |= keywords[k].bit;
    }
    return entry;
}

} // namespace

void GsBrushTypeTable::read(const BcString& path, const Keyword* keywords, std::size_t keywordCount)
{
    if (!fileExists(path))
    {
        reportMissingAsset(BcMissingAssetReport::kFile, path.c_str(), "GsBrushTypeTable");
        return;
    }
    // Names keep their case: the render types turn flags back into a name.
    for (BcTokeniser tokeniser(path, true); !tokeniser.atEnd(); tokeniser.nextLine())
        m_entries.push_back(readEntry(tokeniser, keywords, keywordCount));
}

uint32_t GsBrushTypeTable::flagsFor(const BcString& name) const
{
    for (const Entry& entry : m_entries)
        if (entry.name.equalsNoCase(name))
            return entry.flags;
    return kUnknown;
}

const GsBrushTypeTable::Entry* GsBrushTypeTable::entryWithFlags(uint32_t flags) const
{
    for (const Entry& entry : m_entries)
        if (entry.flags == flags)
            return &entry;
    return nullptr;
}
