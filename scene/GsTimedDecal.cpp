/*
 * Fades a decal by the game clock: with lifetime 6 and fadeTime 2, an update 7 seconds after
 * startTime draws at half alpha.
 */
#include "scene/GsTimedDecal.h"

#include "base/BcFrameClock.h"

void GsTimedDecal::update()
{
    if (!m_active)
        return;
    const float now = static_cast<float>(BcFrameClock::instance()->gameTime());
    const float over = now - (startTime + lifetime);
    float f = 1.0f;
    // A fadeTime of 0 divides to infinity here, so the decal ends without a fade.
    if (over > 0.0f)
        f = 1.0f - over / fadeTime;
    if (f <= 0.0f)
    {
        m_active = 0;
        return;
    }
    m_decal.colour.setAlpha(alpha * f);
    m_decal.draw();
}
