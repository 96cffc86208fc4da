#pragma once

#include "base/BcObject.h"
#include "base/BcRefPointer.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"
#include "render/RcShader.h"

#include <cstdint>

// The settings record of a level's atmosphere: a shader, two colours, the numbers the
// atmosphere object copies from its level record, and a phase that follows the game clock.
class GsAtmosphere : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsAtmosphere)

public:
    GsAtmosphere() = default;
    virtual ~GsAtmosphere() = default;

    // Holds a counted reference to the shader (null lets go).
    void setShader(RcShader* shader) { m_shader.assign(shader); }
    RcShader* shader() const { return m_shader.get(); }

    // phase = game time in seconds x phase rate, to the nearest integer; returns it.
    int32_t advancePhase();

    RcColour firstColour = {1.0f, 1.0f, 1.0f, 1.0f};
    RcColour secondColour = {1.0f, 1.0f, 1.0f, 1.0f};
    float setting1 = 0.0f;
    float setting2 = 100.0f;
    float setting3 = 4096.0f;
    float setting4 = 1.0f;
    float setting5 = 512.0f;
    uint32_t count = 0;
    float phaseRate = 0.0f;
    int32_t phase = 0;
    int16_t setting6 = 0;
    float setting7 = 0.4f;
    int32_t flag = 1;
    BcVector3 position = {0.0f, 0.0f, 0.0f};

private:
    BcRefPointer<RcShader> m_shader;
};
