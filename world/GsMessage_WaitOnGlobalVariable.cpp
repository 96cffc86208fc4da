/*
 * Polls a global variable at each step until it equals 0 or 1, as fixed at construction.
 */
#include "world/GsMessage_WaitOnGlobalVariable.h"

#include "world/GsMessageRegistry.h"
#include "world/GsObjectRegistry.h"

GsMessage_WaitOnGlobalVariable::GsMessage_WaitOnGlobalVariable(
    const GsMessageDefinition* definition, GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
    m_name = GsObjectRegistry::instance()->objectName(argumentText(0).text());
    if (argumentCount() >= 2)
        m_expected = argumentText(1).flag() ? 1 : 0;
}

int GsMessage_WaitOnGlobalVariable::step()
{
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    // A variable that does not exist yet keeps the command waiting, even when the expected value
    // is 0.
    if (!registry->hasGlobal(m_name))
        return 0;
    return registry->getGlobal(m_name) == BcVariant(static_cast<float>(m_expected)) ? 1 : 0;
}
