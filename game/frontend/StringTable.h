#pragma once

#include "base/BcString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One localised table of texts, loaded from "Strings/<name><suffix>" in the manager's current
// language. Items are looked up by number; the texts live in one block owned by the table.
//
// File layout, little-endian: i32 block size, u32 item count N, N i32 offsets of the items
// from the start of the block, then the block of NUL-terminated texts. Items may share bytes
// and come in any order. A table whose file is missing or does not hold together loads
// empty (every item then reads as the empty text) and the reason is logged.
class StringTable
{
public:
    explicit StringTable(const BcString& name);
    ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    const BcString& name() const { return m_name; }
    // Item `index`, or the shared empty text when the table has no such item. The pointer
    // is valid until the table is loaded again (a language switch).
    const char* get(uint32_t index) const;
    uint32_t count() const { return static_cast<uint32_t>(m_items.size()); }

    // Loads the file of the current language; the previous texts are released first.
    // False (logged) when the table stays empty because of a missing or damaged file.
    bool load();
    // Reads a table from the bytes of a whole file; `source` names it in the log. False
    // (logged) for a damaged file, which leaves the table empty.
    bool loadFromMemory(const uint8_t* data, std::size_t size, const char* source);
    // Releases the texts; the name stays.
    void unload();

private:
    BcString m_name;
    char* m_blob = nullptr;
    std::vector<const char*> m_items;
};
