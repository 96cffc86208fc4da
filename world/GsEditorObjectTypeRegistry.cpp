/*
 * Keeps a process-wide list of type names with creators, and a second list of the descriptions
 * made from level records. create picks a creator by name but does not store its result, since
 * descriptions enrol themselves on construction. The later passes walk that second list, so
 * createInstances has to finish before postLoadAll links the objects.
 */
#include "world/GsEditorObjectTypeRegistry.h"

#include "base/BcLog.h"
#include "world/GsObjectDescription.h"

#include <cstring>

GsEditorObjectTypeRegistry& GsEditorObjectTypeRegistry::instance()
{
    static GsEditorObjectTypeRegistry registry;
    return registry;
}

void GsEditorObjectTypeRegistry::registerType(const BcString& typeName, GsObjectCreator creator,
                                              uint32_t recordSize)
{
    m_entries.push_back({typeName, creator, recordSize});
}

const GsEditorObjectTypeEntry* GsEditorObjectTypeRegistry::findEntry(const BcString& typeName) const
{
    // The first match wins, so a later entry with the same name is never reached. Comparing
    // lengths first keeps memcmp inside both texts.
    for (const GsEditorObjectTypeEntry& entry : m_entries)
    {
        if (entry.typeName.length() == typeName.length() &&
            std::memcmp(entry.typeName.c_str(), typeName.c_str(), typeName.length()) == 0)
            return &entry;
    }
    return nullptr;
}

GsObjectDescription* GsEditorObjectTypeRegistry::create(const uint8_t* record, int32_t zoneIndex,
                                                        const BcString& typeName,
                                                        uint64_t available)
{
    if (typeName.length() == 0)
        return nullptr;
    const GsEditorObjectTypeEntry* entry = findEntry(typeName);
    if (!entry || !entry->creator)
        return nullptr;
    // With a recordSize of 64, 64 available bytes pass and 63 are refused.
    if (available < entry->recordSize)
    {
        logError("Level record of type %s is cut short: %llu of %u bytes; skipped\n",
                 typeName.c_str(), static_cast<unsigned long long>(available),
                 entry->recordSize);
        return nullptr;
    }
    return entry->creator(record, zoneIndex);
}

void GsEditorObjectTypeRegistry::createInstances()
{
    // By index: a createInstance may not add descriptions, but a reallocation must not bite.
    for (std::size_t i = 0; i < m_descriptions.size(); ++i)
        m_descriptions[i]->createInstance();
}

void GsEditorObjectTypeRegistry::postLoadAll()
{
    // The size is read again on each pass, so a description enrolled meanwhile is visited too.
    for (std::size_t i = 0; i < m_descriptions.size(); ++i)
        m_descriptions[i]->postLoad();
}

void GsEditorObjectTypeRegistry::destroyOwnedObjects()
{
    std::vector<GsObjectDescription*> descriptions;
    // Empties the member list before the first delete, so a destructor reaching the registry finds
    // no dying descriptions.
    descriptions.swap(m_descriptions);
    for (GsObjectDescription* description : descriptions)
        delete description;
}
