#include "sound/SndDevice.h"

#include "base/BcLog.h"

void SndDevice::open()
{
    ++m_openAttempts;
    if (m_open)
        return;
    logMessage("SndDevice: no sound output is available; running without sound");
}

void SndDevice::update(double seconds)
{
    m_lastUpdateTime = seconds;
    ++m_updateCount;
}

void SndDevice::close()
{
    if (!m_open)
        return;
    m_open = false;
}
