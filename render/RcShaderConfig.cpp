/*
 * Turns the declarations of a configuration file into two lists, sort orders and property names,
 * and answers lookups with linear searches that ignore letter case. The position of a property in
 * its list is also its slot in a property set, so names are appended and keep their positions. A
 * "properties" block is read into a new set, which is then compared with the sets already held: an
 * equal one is returned in its place, otherwise the new one is kept.
 */
#include "render/RcShaderConfig.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "render/RcShaderProperties.h"

#include <cstdint>
#include <cstdlib>

RcShaderConfig::RcShaderConfig()
{
    read(kFileName);
}

// Defined here, where RcShaderProperties is a complete type: destroying the unique_ptr elements
// needs it, and the header only declares the class.
RcShaderConfig::~RcShaderConfig() = default;

void RcShaderConfig::read(const BcString& path)
{
    if (!fileExists(path))
        return;
    for (BcTokeniser tokeniser(path); !tokeniser.atEnd(); tokeniser.nextLine())
    {
        const uint32_t count = tokeniser.tokenCount();
        const BcString word = tokeniser.token(0);
        if (word.compareNoCase("property") == 0)
        {
            // Surplus tokens trip the assertion but the name is still taken; a line without a name
            // adds nothing.
            if (count != 2)
                assertionFailed();
            if (count >= 2)
                m_propertyNames.append(tokeniser.token(1));
        }
        else if (word.compareNoCase("sortorder") == 0)
        {
            if (count != 3)
                assertionFailed();
            if (count >= 3)
            {
                // Decimal with an optional sign, up to the first other character.
                const long value = std::strtol(tokeniser.token(2).c_str(), nullptr, 10);
                // The clamp matters where long has 64 bits: "3000000000" is stored as 2147483647.
                m_sortOrders.append({tokeniser.token(1),
                                     static_cast<int32_t>(value < INT32_MIN   ? INT32_MIN
                                                          : value > INT32_MAX ? INT32_MAX
                                                                              : value)});
            }
        }
        else
        {
            // An unknown declaration is skipped; the reading goes on with the next line.
            assertionFailed();
            logMessage("RcShaderConfig: \"%s\" line %u: unknown declaration '%s' skipped",
                       path.c_str(), tokeniser.lineNumber(), word.c_str());
        }
    }
}

int32_t RcShaderConfig::propertyIndex(const BcString& name) const
{
    int32_t index = 0;
    for (const BcString& property : m_propertyNames)
    {
        if (property.equalsNoCase(name))
            return index;
        ++index;
    }
    return -1;
}

int RcShaderConfig::sortOrderByName(const BcString& name, int32_t* value) const
{
    for (const SortOrder& order : m_sortOrders)
    {
        if (order.name.equalsNoCase(name))
        {
            *value = order.value;
            return 1;
        }
    }
    return 0;
}

const RcShaderProperties* RcShaderConfig::parseProperties(BcTokeniser& tokeniser)
{
    // One slot for each property declared so far, so an index from propertyIndex() fits the set.
    auto set = std::make_unique<RcShaderProperties>(static_cast<uint32_t>(m_propertyNames.count()));
    readBlock(tokeniser, *set);
    return intern(std::move(set));
}

void RcShaderConfig::readBlock(BcTokeniser& tokeniser, RcShaderProperties& set) const
{
    tokeniser.nextLine();
    if (tokeniser.atEnd() || tokeniser.tokenCount() != 1 || tokeniser.token(0) != "{")
        return;
    for (tokeniser.nextLine(); !tokeniser.atEnd(); tokeniser.nextLine())
    {
        const BcString first = tokeniser.token(0);
        if (first == "}")
        {
            // Text after the "}" keeps the tokeniser on this line, for the caller to meet.
            if (tokeniser.tokenCount() == 1)
                tokeniser.nextLine();
            return;
        }
        const int32_t index = propertyIndex(first);
        if (index < 0)
            return;
        std::vector<BcVariant>& values = set.startSlot(static_cast<uint32_t>(index));
        for (uint32_t i = 1; i < tokeniser.tokenCount(); ++i)
            values.emplace_back(tokeniser.token(i));
    }
}

const RcShaderProperties* RcShaderConfig::intern(std::unique_ptr<RcShaderProperties> set)
{
    // Sets are compared by content. The pointer handed out stays valid when the vector grows,
    // because only the unique_ptr moves.
    for (const std::unique_ptr<RcShaderProperties>& held : m_propertySets)
        if (*held == *set)
            return held.get();
    m_propertySets.push_back(std::move(set));
    return m_propertySets.back().get();
}
