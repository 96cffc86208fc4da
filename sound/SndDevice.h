#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

// The sound device: opened at start-up, updated once per frame with the game time and closed
// at shutdown.
//
// No sound output is built yet: open() reports that and leaves the device closed, which is
// how the engine runs whenever the device cannot start. Main thread only.
class SndDevice : public BcSingletonObject<SndDevice>
{
    BC_DECLARE_CLASS(SndDevice, BcSingletonObject<SndDevice>)

public:
    // Opens the output; a failure is logged and leaves the device closed.
    void open();
    // Brings the device to `seconds` of game time; called after the frame is presented.
    void update(double seconds);
    // Releases the output when open.
    void close();

    bool isOpen() const { return m_open; }
    int32_t openAttempts() const { return m_openAttempts; }
    int32_t updateCount() const { return m_updateCount; }
    double lastUpdateTime() const { return m_lastUpdateTime; }

private:
    bool m_open = false;
    int32_t m_openAttempts = 0;
    int32_t m_updateCount = 0;
    double m_lastUpdateTime = 0.0;
};
