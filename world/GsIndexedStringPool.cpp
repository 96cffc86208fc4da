/*
 * Interns names without regard to case: the pool owns the strings, and a hash map from lower-cased
 * text to pooled pointer finds them quickly.
 */
#include "world/GsIndexedStringPool.h"

#include <cctype>

std::string GsIndexedStringPool::keyOf(const BcString& text)
{
    std::string key(text.c_str(), text.length());
    // The cast through unsigned char matters: tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

BcPooledString GsIndexedStringPool::intern(const BcString& text)
{
    if (text.isEmpty())
        return BcPooledString();
    std::string key = keyOf(text);
    auto found = m_index.find(key);
    if (found != m_index.end())
        return BcPooledString(found->second);
    // The index holds every pooled name: the pool's own (linear) search would find nothing.
    const BcString* pooled = m_pool.add(text);
    m_index.emplace(std::move(key), pooled);
    return BcPooledString(pooled);
}

const BcString* GsIndexedStringPool::find(const BcString& text) const
{
    if (text.isEmpty())
        return BcStringPool::emptyEntry();
    auto found = m_index.find(keyOf(text));
    return found == m_index.end() ? nullptr : found->second;
}

void GsIndexedStringPool::clear()
{
    // The index goes first, since its pointers refer to strings the pool is about to delete.
    m_index.clear();
    m_pool.deleteStrings();
}
