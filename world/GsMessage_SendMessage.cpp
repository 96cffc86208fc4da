/*
 * Sends a message through the registry in a single step, reading the arguments at that moment: 0
 * is the object, 1 the message, and those from 2 on travel as texts, possibly none.
 */
#include "world/GsMessage_SendMessage.h"

#include "world/GsMessageRegistry.h"

#include <vector>

GsMessage_SendMessage::GsMessage_SendMessage(const GsMessageDefinition* definition,
                                             GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
}

int GsMessage_SendMessage::step()
{
    std::vector<BcString> texts;
    for (int32_t i = 2; i < argumentCount(); ++i)
        texts.push_back(argumentText(i).text());
    GsMessageRegistry::instance()->sendMessage(argumentText(0).text(), argumentText(1).text(),
                                               &texts);
    return 1;
}
