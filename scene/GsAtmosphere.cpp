/*
 * Recomputes the phase from total game time, so skipped calls cause no drift.
 */
#include "scene/GsAtmosphere.h"

#include "base/BcFrameClock.h"
#include "base/BcMaths.h"

int32_t GsAtmosphere::advancePhase()
{
    phase = roundToInt(static_cast<float>(BcFrameClock::instance()->gameTime()) * phaseRate);
    return phase;
}
