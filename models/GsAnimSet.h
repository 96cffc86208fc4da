#pragma once

#include "base/BcResource.h"
#include "models/GsAnim.h"

#include <cstdint>
#include <memory>
#include <vector>

// The animations of one request, in the order of its file list. Owned by the resource level
// that loaded it; deleting the set deletes its anims.
class GsAnimSet : public BcResource
{
    BC_DECLARE_CLASS(GsAnimSet, BcResource)

public:
    GsAnimSet() = default;
    ~GsAnimSet() override = default;

    // Reads every file; a file that fails is read once more, and when it fails again the set
    // drops what it read and fails. An empty list fails.
    bool load(uint32_t count, const BcString* names);

    uint32_t animCount() const { return static_cast<uint32_t>(m_anims.size()); }
    // Anim i, or null when i is not below animCount().
    GsAnim* anim(uint32_t i) const { return i < m_anims.size() ? m_anims[i].get() : nullptr; }

private:
    std::vector<std::unique_ptr<GsAnim>> m_anims;
};
