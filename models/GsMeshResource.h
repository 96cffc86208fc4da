#pragma once

#include "base/BcResource.h"
#include "render/RcResourcePointer.h"

#include <cstdint>

// What every drawable model resource has: the flags its instances start with, its shaders
// and its shadow settings.
class GsMeshResource : public BcResource
{
    BC_DECLARE_CLASS(GsMeshResource, BcResource)

public:
    GsMeshResource();
    ~GsMeshResource() override;

    enum : uint32_t
    {
        kVisible = 1u << 0,
    };

    uint32_t instanceFlags() const { return m_instanceFlags; }
    void setInstanceFlags(uint32_t flags) { m_instanceFlags = flags; }
    // The shaders of the model's ".shader" file, one per shader slot.
    RcResourcePointer& shaderGroup() { return m_shaderGroup; }
    const RcResourcePointer& shaderGroup() const { return m_shaderGroup; }
    // Half the size of the "shadow" line; 0 without one.
    float shadowRadius() const { return m_shadowRadius; }
    int32_t shadowFlag() const { return m_shadowFlag; }
    void setShadow(float radius, int32_t flag)
    {
        m_shadowRadius = radius;
        m_shadowFlag = flag;
    }

private:
    uint32_t m_instanceFlags = 0;
    RcResourcePointer m_shaderGroup;
    float m_shadowRadius = 0.0f;
    int32_t m_shadowFlag = 0;
};
