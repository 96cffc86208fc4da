/*
 * Holds its batch for one step: the first step clears the flag and reports unfinished, the next
 * completes.
 */
#include "world/GsMessage_WaitForNextFrame.h"

GsMessage_WaitForNextFrame::GsMessage_WaitForNextFrame(const GsMessageDefinition* definition,
                                                       GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
}

int GsMessage_WaitForNextFrame::step()
{
    if (m_firstStep)
    {
        m_firstStep = 0;
        return 0;
    }
    return 1;
}
