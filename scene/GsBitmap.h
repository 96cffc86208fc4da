#pragma once

#include "base/BcResource.h"
#include "render/RcResourcePointer.h"
#include "render/RcShaderGroup.h"

#include <cstdint>

class RcShader;

// A bitmap for 2-D drawing (sprites, the console backdrop, the loading screen, lens flares),
// owned by the resource level it was loaded into.
//
// For now a bitmap stands for a file that exists under its name; its image is not read yet.
// It draws with the shader at its current index of its shader group.
class GsBitmap : public BcResource
{
    BC_DECLARE_CLASS(GsBitmap, BcResource)

public:
    explicit GsBitmap(const BcString& name) { setName(name); }

    // The group the bitmap draws with (a counted reference is kept).
    void setShaderGroup(const RcResourcePointer& group) { m_shaders = group; }
    void setCurrentIndex(uint32_t index) { m_current = index; }
    // The shader at the current index of the group; null without a group or past its end.
    RcShader* currentShader() const
    {
        return m_shaders && m_current < m_shaders->shaderCount() ? m_shaders->shaderAt(m_current)
                                                                 : nullptr;
    }

private:
    RcResourcePointer m_shaders;
    uint32_t m_current = 0;
};
