#include "sys/input/PadAxis.h"

#include "sys/input/Pad.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace sys
{

int padAxisFromSdl(int raw)
{
    constexpr int64_t fullDeflection = 32767;
    constexpr int64_t range = 10000;
    constexpr int64_t halfRange = PadState::axisMaximum - PadState::axisCentre;
    const int64_t deflection =
        std::min<int64_t>(std::abs(static_cast<int64_t>(raw)), fullDeflection);
    // Deflection and dead zone compared in the same units: deflection x 10000 against
    // dead zone x full deflection.
    const int64_t beyond = deflection * range - padDeadZone * fullDeflection;
    if (beyond <= 0)
        return PadState::axisCentre;
    const int64_t span = (range - padDeadZone) * fullDeflection;
    const int64_t offset = (halfRange * beyond + span / 2) / span;
    return static_cast<int>(raw < 0 ? PadState::axisCentre - offset
                                    : PadState::axisCentre + offset);
}

} // namespace sys
