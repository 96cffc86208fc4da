#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

// The shader manager: owns the shaders and brings their animated layers to the frame's
// time. Shaders themselves are not built yet; the manager keeps the time it was last
// brought to and whether it has been shut down. Main thread only.
class RcShaderManager : public BcSingletonObject<RcShaderManager>
{
    BC_DECLARE_CLASS(RcShaderManager, BcSingletonObject<RcShaderManager>)

public:
    // Brings every shader's layer animation to `seconds` of game time.
    void update(float seconds);
    // Releases every shader.
    void shutdown();

    float time() const { return m_time; }
    int32_t updateCount() const { return m_updateCount; }
    bool isShutDown() const { return m_shutDown; }

private:
    float m_time = 0.0f;
    int32_t m_updateCount = 0;
    bool m_shutDown = false;
};
