#pragma once

#include "base/BcString.h"

#include <cstdint>
#include <memory>
#include <vector>

// Interned names compared without regard to case. A registry interns each name once and
// hands out the pooled string's address, so names compare by pointer. Pooled strings live
// until the pool is cleared or destroyed. Main thread only.
class BcStringPool
{
public:
    BcStringPool() = default;
    ~BcStringPool();
    BcStringPool(const BcStringPool&) = delete;
    BcStringPool& operator=(const BcStringPool&) = delete;

    // The one empty entry that stands for the empty name in every pool.
    static const BcString* emptyEntry();

    // The pooled string equal to `s` ignoring case, added when missing (the first spelling
    // stays). The empty string gives emptyEntry() and adds nothing.
    const BcString* intern(const BcString& s);
    // Adds a copy of the non-empty `s` without searching: for a caller whose own index
    // already tells that the pool lacks it. Interning costs a search of the whole pool.
    const BcString* add(const BcString& s);
    bool contains(const BcString& s) const;
    // The pooled string equal to `s` ignoring case, or null.
    const BcString* find(const BcString& s) const;
    // Bytes held: each pooled string's length plus 13.
    uint32_t memoryUsed() const;
    uint32_t count() const { return static_cast<uint32_t>(m_strings.size()); }
    // Deletes every pooled string; handles to them must not be used afterwards.
    void deleteStrings();
    void clear() { deleteStrings(); }

private:
    // Owned copies in interning order; the search is linear, as pools are small.
    std::vector<std::unique_ptr<BcString>> m_strings;
};
