#include "sys/input/PadAxis.h"

#include <gtest/gtest.h>

namespace
{

TEST(PadAxis, ScalesToTheEngineRangeWithAQuarterDeadZone)
{
    struct Case
    {
        int raw;
        int expected;
    };
    const Case cases[] = {
        {0, 5000},                      // at rest
        {8191, 5000},    {-8191, 5000}, // just inside the dead zone (a quarter of 32767)
        {8192, 5000},                   // just outside: still rounds to the centre
        {8200, 5002},    {-8200, 4998}, // moving off the centre
        {8300, 5022},    {-8300, 4978},
        {16384, 6667},   {-16384, 3333}, // half-way: a third of the live range
        {24576, 8333},   {-24576, 1667}, // three-quarters
        {32767, 10000},  {-32767, 0},    // the ends
        {-32768, 0},                     // SDL's extra negative value
        {100000, 10000}, {-100000, 0},   // beyond the device's range
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::padAxisFromSdl(c.raw), c.expected) << c.raw;
}

TEST(PadAxis, RisesSteadilyAcrossTheRange)
{
    int previous = sys::padAxisFromSdl(-32768);
    for (int raw = -32768; raw <= 32767; raw += 7)
    {
        const int value = sys::padAxisFromSdl(raw);
        ASSERT_GE(value, previous) << raw;
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 10000);
        EXPECT_EQ(value - 5000, 5000 - sys::padAxisFromSdl(-raw == 32768 ? 32767 : -raw)) << raw;
        previous = value;
    }
}

} // namespace
