/*
 * Interning searches the pool's vector for a match and appends a heap copy only when none turns
 * up.
 */
#include "base/BcStringPool.h"

BcStringPool::~BcStringPool()
{
    deleteStrings();
}

const BcString* BcStringPool::emptyEntry()
{
    // Belongs to no pool, so deleteStrings leaves its address valid.
    static const BcString empty;
    return &empty;
}

const BcString* BcStringPool::intern(const BcString& s)
{
    if (s.isEmpty())
        return emptyEntry();
    if (const BcString* pooled = find(s))
        return pooled;
    return add(s);
}

const BcString* BcStringPool::add(const BcString& s)
{
    // Growth of the vector moves only the owning pointers, so addresses handed out earlier stay
    // good.
    m_strings.push_back(std::make_unique<BcString>(s));
    return m_strings.back().get();
}

bool BcStringPool::contains(const BcString& s) const
{
    return find(s) != nullptr;
}

const BcString* BcStringPool::find(const BcString& s) const
{
    for (const auto& pooled : m_strings)
    {
        // The cheap length test spares a character comparison when lengths differ.
        if (pooled->length() == s.length() && stricmpBytes(pooled->c_str(), s.c_str()) == 0)
            return pooled.get();
    }
    return nullptr;
}

uint32_t BcStringPool::memoryUsed() const
{
    uint32_t total = 0;
    // Pooled "abc" and "de" give 16 + 15 = 31.
    for (const auto& pooled : m_strings)
        total += pooled->length() + 13;
    return total;
}

void BcStringPool::deleteStrings()
{
    m_strings.clear();
}
