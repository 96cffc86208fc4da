#pragma once

#include "base/BcObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class RcLayerContext;
class RcShaderGroup;

// One model instance's layer contexts, one per shader of its mesh in the mesh's shader-list
// order: the sections drawn with shader i animate through context i. The list owns them.
class GsInstanceShaderList : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsInstanceShaderList)

public:
    GsInstanceShaderList();
    virtual ~GsInstanceShaderList();
    GsInstanceShaderList(const GsInstanceShaderList&) = delete;
    GsInstanceShaderList& operator=(const GsInstanceShaderList&) = delete;

    uint32_t count() const { return static_cast<uint32_t>(m_entries.size()); }
    // Takes ownership of the context and appends it; returns it.
    RcLayerContext* add(RcLayerContext* context);
    // Appends a copy of each shader's own context, in group order; returns the count added.
    uint32_t addShaders(const RcShaderGroup* group);
    // Context i, or null past the end.
    RcLayerContext* entry(uint32_t i) const
    {
        return i < m_entries.size() ? m_entries[i].get() : nullptr;
    }
    // The seconds context i adds to the shader clock.
    void setPhase(uint32_t i, float seconds);

    // On every layer of every context: RcLayerContext::playAnimation / setLayerValues.
    void playAll(int32_t mode, float from, float to, float duration);
    void setAllLayerValues(int32_t override, int32_t sourceFactor, int32_t destinationFactor);

private:
    std::vector<std::unique_ptr<RcLayerContext>> m_entries;
};
