#pragma once

#include "base/BcString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A table of brush type names and their flag words, read from a ".cfg" file of one entry a
// line: a name in double quotes (it may hold blanks), then flag keywords. The brush
// collision and render types share this format. Main thread only.
class GsBrushTypeTable
{
public:
    // A flag keyword and its bit.
    struct Keyword
    {
        const char* word;
        uint32_t bit;
    };
    struct Entry
    {
        BcString name;
        uint32_t flags = 0;
    };

    // The answer of flagsFor for a name that is not listed: every bit set.
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;

    // Appends one entry per line of `path`. A missing file leaves the table as it was and
    // says so in the log.
    void read(const BcString& path, const Keyword* keywords, std::size_t keywordCount);
    // The flags of the first entry whose name equals `name` ignoring case; kUnknown if none.
    uint32_t flagsFor(const BcString& name) const;
    // The first entry whose flags equal `flags` exactly; null if none.
    const Entry* entryWithFlags(uint32_t flags) const;

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
