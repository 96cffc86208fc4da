#pragma once

#include "base/BcObject.h"

#include <cstdint>
#include <vector>

class RcLayerContext;

// One model instance's layer contexts, one per shader of its mesh in the mesh's shader-list
// order: the sections drawn with shader i animate through context i.
class GsInstanceShaderList : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsInstanceShaderList)

public:
    GsInstanceShaderList() = default;
    virtual ~GsInstanceShaderList() = default;

    // The contexts (not owned here), in shader-list order.
    RcLayerContext* const* entries() const { return m_entries.data(); }
    uint32_t count() const { return static_cast<uint32_t>(m_entries.size()); }
    void add(RcLayerContext* context) { m_entries.push_back(context); }
    // Context i, or null past the end.
    RcLayerContext* entry(uint32_t i) const { return i < m_entries.size() ? m_entries[i] : nullptr; }

private:
    std::vector<RcLayerContext*> m_entries;
};
