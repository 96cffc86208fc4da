/*
 * Builds a state test from the arguments once, at construction, and has the block evaluate it at
 * each step until it holds. The last argument is the expected value, and what lies between it and
 * the object name is property and words.
 */
#include "world/GsMessage_WaitOnState.h"

#include "world/GsDispatchBlockInstance.h"
#include "world/GsObjectRegistry.h"

GsMessage_WaitOnState::GsMessage_WaitOnState(const GsMessageDefinition* definition,
                                             GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    const int32_t count = argumentCount();
    // The object is looked up, not interned: a name nothing uses cannot be met.
    if (const BcString* known = objects->objectNames().find(argumentText(0).text()))
        m_test.objectName = BcPooledString(known);
    else
        m_test.hasObjectName = 0;
    // With two arguments the second is the value, so a property needs at least three.
    if (count >= 3)
        m_test.propertyName = objects->propertyName(argumentText(1).text());
    // Five arguments "door anim open fast 1" give the words "open fast ", with a trailing space,
    // and the expected value 1.
    if (count >= 4)
        for (int32_t i = 2; i <= count - 2; ++i)
        {
            m_test.argumentWords.append(argumentText(i).text());
            m_test.argumentWords.appendChar(' ');
        }
    if (count <= 1)
        m_test.expected = BcVariant(1.0f);
    else if (count == 2)
        m_test.expected = argumentText(1);
    else if (count == 3)
        m_test.expected = argumentText(2);
    else
        m_test.expected = argumentText(count - 1);
    m_test.updateSeveralWords();
}

int GsMessage_WaitOnState::step()
{
    GsDispatchBlockInstance* block = blockInstance();
    return !block || block->evaluate(m_test) ? 1 : 0;
}
