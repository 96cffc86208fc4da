/*
 * Keeps named groups of entries with string values and reads and writes them as one stream block.
 * Names are held in a shared pool, so a lookup finds the pooled name first and then compares
 * handles. read() and write() follow the same order: a count, then for each record its name and
 * the nested counts and values.
 */
#include "scene/GsVisWorld.h"

#include "base/BcLog.h"
#include "base/BcStream.h"

namespace
{
// Smallest record sizes, so that a count can be checked against the bytes left.
constexpr uint64_t kGroupBytes = 8;
constexpr uint64_t kEntryBytes = 8;
constexpr uint64_t kValueBytes = 4;
} // namespace

GsVisWorldGroup* GsVisWorld::findGroup(const BcString& name) const
{
    // The empty name is never stored in the pool: it is the pool's shared empty entry.
    const BcString* pooled = name.isEmpty() ? BcStringPool::emptyEntry() : m_names.find(name);
    // A name that is not in the pool belongs to no group, since addGroup() pools the names it
    // stores.
    if (!pooled)
        return nullptr;
    const BcPooledString handle(pooled);
    // Groups of the same name are not merged; the one added first is found.
    for (const auto& group : m_groups)
        if (group->name == handle)
            return group.get();
    return nullptr;
}

GsVisWorldGroup* GsVisWorld::addGroup(const BcString& name)
{
    auto group = std::make_unique<GsVisWorldGroup>();
    group->name = BcPooledString(m_names, name);
    m_groups.push_back(std::move(group));
    // The group has its own allocation, so the pointer outlasts growth of m_groups.
    return m_groups.back().get();
}

GsVisWorldEntry* GsVisWorld::addEntry(GsVisWorldGroup* group, const BcString& name,
                                      const std::vector<BcString>& values)
{
    auto entry = std::make_unique<GsVisWorldEntry>();
    entry->name = BcPooledString(m_names, name);
    entry->values = values;
    group->entries.push_back(std::move(entry));
    return group->entries.back().get();
}

bool GsVisWorld::readGroup(BcStream& stream)
{
    BcString name;
    name.read(stream);
    uint32_t entryCount = 0;
    readFromStream(stream, &entryCount);
    if (stream.failed() || !stream.checkCount(entryCount, kEntryBytes))
        return false;
    // The group joins m_groups before its entries are read, so a failure further on leaves it half
    // filled; read() then clears everything.
    GsVisWorldGroup* group = addGroup(name);
    for (uint32_t e = 0; e < entryCount; ++e)
    {
        BcString entryName;
        entryName.read(stream);
        uint32_t valueCount = 0;
        readFromStream(stream, &valueCount);
        if (stream.failed() || !stream.checkCount(valueCount, kValueBytes))
            return false;
        // The count is checked before it sizes this vector; a damaged one could otherwise ask for
        // a huge allocation.
        std::vector<BcString> values(valueCount);
        for (BcString& value : values)
            value.read(stream);
        if (stream.failed())
            return false;
        addEntry(group, entryName, values);
    }
    return true;
}

bool GsVisWorld::read(BcStream& stream)
{
    // Old content goes first, so groups from an earlier read do not mix with the new ones.
    clear();
    uint32_t groupCount = 0;
    readFromStream(stream, &groupCount);
    bool good = !stream.failed() && stream.checkCount(groupCount, kGroupBytes);
    for (uint32_t g = 0; good && g < groupCount; ++g)
        good = readGroup(stream);
    if (good)
        return true;
    clear();
    logError("GsVisWorld: the vis-world block is damaged; the level has no surface groups\n");
    return false;
}

bool GsVisWorld::write(BcStream& stream) const
{
    writeToStream(stream, static_cast<uint32_t>(m_groups.size()));
    for (const auto& group : m_groups)
    {
        group->name.string().write(stream);
        writeToStream(stream, static_cast<uint32_t>(group->entries.size()));
        for (const auto& entry : group->entries)
        {
            entry->name.string().write(stream);
            writeToStream(stream, static_cast<uint32_t>(entry->values.size()));
            for (const BcString& value : entry->values)
                value.write(stream);
        }
    }
    return !stream.failed();
}
