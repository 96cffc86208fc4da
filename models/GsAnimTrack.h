#pragma once

#include "models/GsAnimKey.h"

#include <cstdint>
#include <vector>

// The keys of one bone, in ascending time; a loaded track has at least one.
class GsAnimTrack
{
public:
    uint32_t keyCount() const { return static_cast<uint32_t>(m_keys.size()); }
    const GsAnimKey& key(uint32_t i) const { return m_keys[i]; }
    const std::vector<GsAnimKey>& keys() const { return m_keys; }
    std::vector<GsAnimKey>& keys() { return m_keys; }

private:
    std::vector<GsAnimKey> m_keys;
};
