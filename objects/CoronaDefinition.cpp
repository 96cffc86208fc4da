#include "objects/CoronaDefinition.h"

#include <vector>

CoronaDefinition::CoronaDefinition(const BcString& lowerName) : name(lowerName) {}

CoronaDefinition::~CoronaDefinition()
{
    if (CoronaDefinitionTable::hasInstance())
        CoronaDefinitionTable::instance()->forget(name);
}

CoronaDefinitionTable::~CoronaDefinitionTable()
{
    // Unheld definitions go with the table; a held one stays with its holders, whose last
    // release deletes it (the table is then gone, so it leaves nothing).
    m_closing = true;
    std::vector<CoronaDefinition*> unheld;
    for (auto it = m_table.begin(); it != m_table.end(); ++it)
        if (it.value()->referenceCount() == 0)
            unheld.push_back(it.value());
    m_table.clear();
    for (CoronaDefinition* definition : unheld)
        delete definition;
}

CoronaDefinition* CoronaDefinitionTable::find(const BcString& name)
{
    const BcString key = name.lowerCased();
    CoronaDefinition* definition = nullptr;
    if (m_table.find(key, &definition) && definition)
        return definition;
    definition = new CoronaDefinition(key);
    m_table.insert(key, definition, 1);
    return definition;
}

void CoronaDefinitionTable::forget(const BcString& lowerName)
{
    if (!m_closing)
        m_table.remove(lowerName);
}

CoronaDefinition* findCoronaDefinition(const BcString& name)
{
    return CoronaDefinitionTable::instance()->find(name);
}
