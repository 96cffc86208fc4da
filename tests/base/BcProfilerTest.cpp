/*
 * Checks the state of a newly made profiler and its on/off switch, through the shared instance;
 * the first test destroys that instance before use, the second afterwards.
 */
#include "base/BcProfiler.h"
#include "base/BcTimer.h"

#include <gtest/gtest.h>

namespace
{

TEST(BcProfiler, StartsClearedWithItsDisplayDefaults)
{
    BcProfiler::destroyInstance();
    // Read before the new instance exists, so its start time must lie between this reading and a
    // later one; equality passes because the clock may not have advanced.
    const double before = BcTimer::instance()->milliseconds();
    BcProfiler* profiler = BcProfiler::instance();
    EXPECT_EQ(profiler->displayMode(), 0);
    EXPECT_EQ(profiler->displayFrame(), 1);
    EXPECT_EQ(profiler->displayFrameCopy(), 0);
    EXPECT_FALSE(profiler->enabled());
    EXPECT_GE(profiler->startTimeMs(), before);
    EXPECT_LE(profiler->startTimeMs(), BcTimer::instance()->milliseconds());
    for (std::size_t i = 0; i < BcProfiler::slotCount; ++i)
        EXPECT_EQ(profiler->slot(i), 0.0) << i;
    EXPECT_EQ(profiler->namedSlotCount(), 0u);
    EXPECT_EQ(profiler->nextSlot(), 1);
}

TEST(BcProfiler, TheLevelSwitchesItOnWhileRunning)
{
    BcProfiler* profiler = BcProfiler::instance();
    profiler->setEnabled(true);
    EXPECT_TRUE(profiler->enabled());
    profiler->setEnabled(false);
    EXPECT_FALSE(profiler->enabled());
    BcProfiler::destroyInstance();
}

} // namespace
