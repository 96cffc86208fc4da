#include "base/BcNoCaseKey.h"

#include <cctype>
#include <cstdint>

std::size_t BcNoCaseKey::operator()(const BcString& name) const
{
    // The compare stops at the first zero byte, so the hash does too; the length joins in
    // because names of other lengths never match.
    uint64_t h = 1469598103934665603ull ^ name.length();
    for (const char* p = name.c_str(); *p; ++p)
    {
        h ^= static_cast<uint64_t>(std::tolower(static_cast<unsigned char>(*p)));
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 32));
}

bool BcNoCaseKey::operator()(const BcString& a, const BcString& b) const
{
    return a.equalsNoCase(b);
}
