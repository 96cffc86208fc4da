#include "world/GsMessage_DoStandardProcessing.h"

#include "base/BcFrameClock.h"
#include "base/BcRandom.h"

#include <cmath>

GsMessage_DoStandardProcessing::GsMessage_DoStandardProcessing(
    const GsMessageDefinition* definition, GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
}

int GsMessage_DoStandardProcessing::step()
{
    if (m_startTime < 0.0)
    {
        const int32_t count = argumentCount();
        if (count == 1)
            m_duration = argumentText(0).number();
        else if (count == 2)
            m_duration = randomRange(argumentText(0).number(), argumentText(1).number());
        // A duration that is no finite number (a number beyond the float range, or a range
        // drawn between such) would never pass: it waits 0.
        if (!std::isfinite(m_duration))
            m_duration = 0.0f;
        m_startTime = BcFrameClock::instance()->gameTime();
        return 0;
    }
    return BcFrameClock::instance()->gameTime() - m_startTime > m_duration ? 1 : 0;
}
