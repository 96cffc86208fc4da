#pragma once

namespace sys
{

// The dead zone around an axis's centre, in ten-thousandths of the way from the centre
// to either end: a quarter. Inside it the axis reads as centred; beyond it the rest of
// the way is spread over the whole half range, so the axis still reaches its end.
constexpr int padDeadZone = 2500;

// An SDL controller axis (-32768..32767) as a pad axis (0..10000, 5000 at rest).
int padAxisFromSdl(int raw);

} // namespace sys
