#pragma once

#include "base/BcString.h"

class BcStringPool;

// A handle to an interned name of a BcStringPool. Two handles from the same pool are equal
// exactly when they name the same text ignoring case; comparison is by pointer. The handle
// does not own the string: it is valid while the pool keeps it.
class BcPooledString
{
public:
    // The empty name.
    BcPooledString();
    // Holds a string that `BcStringPool::intern` returned; null means the empty name.
    explicit BcPooledString(const BcString* pooled);
    // Interns `name` in `pool` and holds the result.
    BcPooledString(BcStringPool& pool, const BcString& name);

    bool equals(const BcPooledString& other) const { return m_string == other.m_string; }
    bool operator==(const BcPooledString& other) const { return equals(other); }
    bool operator!=(const BcPooledString& other) const { return !equals(other); }

    const BcString& string() const { return *m_string; }
    const char* c_str() const { return m_string->c_str(); }
    bool isEmpty() const { return m_string->isEmpty(); }

private:
    const BcString* m_string;
};
