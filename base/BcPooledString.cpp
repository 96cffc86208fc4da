/*
 * Each constructor leaves the handle on a string, falling back to the pool's empty entry for null.
 */
#include "base/BcPooledString.h"

#include "base/BcStringPool.h"

BcPooledString::BcPooledString() : m_string(BcStringPool::emptyEntry()) {}

BcPooledString::BcPooledString(const BcString* pooled)
    : m_string(pooled ? pooled : BcStringPool::emptyEntry())
{
}

BcPooledString::BcPooledString(BcStringPool& pool, const BcString& name)
    : m_string(pool.intern(name))
{
}
