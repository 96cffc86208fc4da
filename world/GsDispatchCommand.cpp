/*
 * Interns argument text so that equal ids share one string address.
 */
#include "world/GsDispatchCommand.h"

#include "world/GsMessageRegistry.h"

BcPooledString GsDispatchCommand::idArgument(int32_t index) const
{
    return BcPooledString(GsMessageRegistry::instance()->ids(), argumentText(index).text());
}
