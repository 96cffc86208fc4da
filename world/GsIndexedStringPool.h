#pragma once

#include "base/BcPooledString.h"
#include "base/BcStringPool.h"

#include <string>
#include <unordered_map>

// A string pool with a hash index in front: names are interned once a frame or more (a
// direct send by name, every message name), and the pool's own search is linear.
class GsIndexedStringPool
{
public:
    GsIndexedStringPool() = default;
    GsIndexedStringPool(const GsIndexedStringPool&) = delete;
    GsIndexedStringPool& operator=(const GsIndexedStringPool&) = delete;

    // The pooled name equal to the text ignoring case, added when missing.
    BcPooledString intern(const BcString& text);
    // The pooled name, or null when the pool does not hold it (nothing is added).
    const BcString* find(const BcString& text) const;
    // Deletes every pooled name: handles taken before are invalid afterwards.
    void clear();

    const BcStringPool& pool() const { return m_pool; }

private:
    static std::string keyOf(const BcString& text);

    BcStringPool m_pool;
    std::unordered_map<std::string, const BcString*> m_index;
};
