#pragma once

#include "base/BcResource.h"
#include "render/RcResourcePointer.h"
#include "render/RcShaderGroup.h"

#include <cstdint>

class RcShader;

// A named image for 2-D drawing: the shaders of one ".shader" file, loaded by a deferred
// request (GsBitmapRequest) and shared by name. The resource level it was loaded into owns it;
// sprites and fonts only point at it.
class GsBitmap : public BcResource
{
    BC_DECLARE_CLASS(GsBitmap, BcResource)

public:
    GsBitmap() = default;
    // Drops the bitmap's hold on its group; the group releases its shaders when nothing
    // else holds it.
    ~GsBitmap() override;

    // The shader file of `name` ("a/b.tga" and "a/b" read "a/b.shader") into the group; a
    // missing file gives a default shader drawing the ".tga" image of the same name. An
    // emptied group still registered under that file is read afresh. Returns 1.
    int32_t loadShaders(const BcString& name);
    // Empties the group (its shaders are released); the next request for the name loads
    // them again into this same bitmap.
    void releaseShaders();
    void unload() override { releaseShaders(); }

    // The group's shader at the current index; null with no group, an empty group or an
    // index past its end (nothing is then drawn).
    RcShader* currentShader() const;
    // True while the group holds no shader.
    bool isEmpty() const;

    int32_t currentIndex() const { return m_current; }
    void setCurrentIndex(int32_t index) { m_current = index; }
    RcShaderGroup* shaderGroup() const { return m_shaders.get(); }
    // Takes a counted hold on an already loaded group instead of reading a file.
    void setShaderGroup(const RcResourcePointer& group) { m_shaders = group; }

    // "a\b.tga" -> "a\b.shader": the name's directory and file name with ".shader".
    static BcString shaderFileName(const BcString& name);

private:
    int32_t m_current = 0;
    RcResourcePointer m_shaders;
};
