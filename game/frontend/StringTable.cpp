#include "game/frontend/StringTable.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "game/frontend/StringTableManager.h"

#include <cstring>

namespace
{

constexpr std::size_t kHeaderBytes = 8;

int32_t readInt32(const uint8_t* bytes)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[i];
    return static_cast<int32_t>(value);
}

} // namespace

StringTable::StringTable(const BcString& name) : m_name(name) {}

StringTable::~StringTable()
{
    unload();
}

const char* StringTable::get(uint32_t index) const
{
    static const BcString empty;
    if (index < m_items.size())
        return m_items[index];
    // An empty table reported its file already; one line per item would bury that.
    if (!m_items.empty())
        reportMissingAsset(BcMissingAssetReport::kStringItem,
                           BcString().format("%s#%u", m_name.c_str(), index).c_str(),
                           "StringTable");
    return empty.c_str();
}

bool StringTable::load()
{
    unload();
    const char* suffix =
        StringTableManager::tableFileSuffix(StringTableManager::instance()->language());
    // Before the game sets a language no file is meant: the table stays empty until the
    // language is set, which loads it.
    if (!*suffix)
        return false;
    BcString path = cStringConcat("Strings/", m_name).concatCString(suffix);
    BcFile file;
    if (!file.open(path, BcFile::modeRead))
    {
        reportMissingAsset(BcMissingAssetReport::kFile, path.c_str(), "StringTable");
        return false;
    }
    const int64_t size = file.length();
    uint8_t* data = file.readAll();
    file.close();
    if (!data)
    {
        logError("String table \"%s\": the file is empty or unreadable; its texts stay empty\n",
                 path.c_str());
        return false;
    }
    const bool loaded = loadFromMemory(data, static_cast<std::size_t>(size), path.c_str());
    delete[] data;
    // Which file a table came from shows which language the game reads.
    if (loaded)
        logMessage("String table \"%s\": %u items", path.c_str(), static_cast<unsigned>(count()));
    return loaded;
}

bool StringTable::loadFromMemory(const uint8_t* data, std::size_t size, const char* source)
{
    unload();
    if (!data || size < kHeaderBytes)
    {
        logError("String table \"%s\": %zu bytes cannot hold the 8-byte header\n", source, size);
        return false;
    }
    const int32_t blobSize = readInt32(data);
    const uint32_t count = static_cast<uint32_t>(readInt32(data + 4));
    // 64-bit sums: a count or block size near the 32-bit limit cannot wrap past the check.
    const uint64_t needed = kHeaderBytes + 4ull * count + static_cast<uint64_t>(blobSize);
    if (blobSize < 0 || needed > size)
    {
        logError("String table \"%s\": the header asks for %u items and a %d-byte block, more "
                 "than the file's %zu bytes\n",
                 source, count, blobSize, size);
        return false;
    }
    const uint8_t* offsets = data + kHeaderBytes;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t offset = readInt32(offsets + 4ull * i);
        if (offset < 0 || offset >= blobSize)
        {
            logError("String table \"%s\": item %u starts at %d, outside the %d-byte block\n",
                     source, i, offset, blobSize);
            return false;
        }
    }
    // One byte more than the block: a NUL that ends the last text even when the file's
    // block does not.
    m_blob = new char[static_cast<std::size_t>(blobSize) + 1];
    std::memcpy(m_blob, offsets + 4ull * count, static_cast<std::size_t>(blobSize));
    m_blob[blobSize] = '\0';
    m_items.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        m_items.push_back(m_blob + readInt32(offsets + 4ull * i));
    return true;
}

void StringTable::unload()
{
    delete[] m_blob;
    m_blob = nullptr;
    m_items.clear();
}
