#pragma once

#include "base/BcBox.h"
#include "base/BcRefPointer.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"
#include "render/RcShader.h"

// What a decal to be projected looks like: a centre, a radius with its box, a colour and a
// shader (a counted reference, dropped with the projector).
class GsDecalProjector
{
public:
    void setShader(RcShader* shader) { m_shader.assign(shader); }
    RcShader* shader() const { return m_shader.get(); }

    BcVector3 centre = {0.0f, 0.0f, 0.0f};
    float radius = 64.0f;
    BcBox box = {{-64.0f, -64.0f, -64.0f}, {64.0f, 64.0f, 64.0f}};
    RcColour colour = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    BcRefPointer<RcShader> m_shader;
};
