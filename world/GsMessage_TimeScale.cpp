/*
 * Passes its first argument to the frame clock as the speed scale when stepped, and completes at
 * once.
 */
#include "world/GsMessage_TimeScale.h"

#include "base/BcFrameClock.h"

GsMessage_TimeScale::GsMessage_TimeScale(const GsMessageDefinition* definition,
                                         GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
}

int GsMessage_TimeScale::step()
{
    BcFrameClock::instance()->setSpeedScale(argumentText(0).number());
    return 1;
}
