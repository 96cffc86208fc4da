/*
 * Looks its sound up when the command is made and starts it when stepped, without waiting for it
 * to end. An id given to the plain form is registered with the block, then handed to a listener
 * for the started voice.
 */
#include "world/GsMessage_Play2d.h"

#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "sound/SndSound.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsMessageRegistry.h"
#include "world/GsSoundIdListener2d.h"

GsMessage_Play2d::GsMessage_Play2d(const GsMessageDefinition* definition,
                                   GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
    m_possibly = name().string().compareNoCase("PossiblyPlay2d") == 0 ? 1 : 0;
    m_sound =
        GsMessageRegistry::instance()->soundFor(argumentText(0).text(), argumentText(1).text());
    if (!m_possibly && argumentCount() > 2)
    {
        m_hasId = 1;
        m_id = idArgument(2);
        if (GsDispatchBlockInstance* block = blockInstance())
            block->registerId(m_id);
    }
}

GsMessage_Play2d::~GsMessage_Play2d()
{
    // The command owns its listener, so it is detached and deleted here before the sound reference
    // is let go.
    if (GsSoundIdListener2d* listener = m_listener)
    {
        m_listener = nullptr;
        listener->detach();
        delete listener;
    }
    m_sound = nullptr;
}

// Without a sound nothing would ever set the id: it is set now.
void GsMessage_Play2d::setIdNow()
{
    GsDispatchBlockInstance* block = blockInstance();
    if (block && m_hasId)
        block->setId(m_id);
}

int GsMessage_Play2d::step()
{
    if (!m_sound)
    {
        setIdNow();
        return 1;
    }
    // The third argument is a percentage for this form, not an id: with 25, a draw of 10 plays and
    // a draw of 60 skips. A skipped sound still completes the command.
    if (m_possibly && !(randomRange(0.0f, 100.0f) < argumentText(2).number()))
        return 1;
    const BcVector3* at = nullptr;
    if (m_hasId && blockInstance())
    {
        if (GsSoundIdListener2d* earlier = m_listener)
        {
            // Played again: the earlier voice no longer reports to this command.
            m_listener = nullptr;
            earlier->detach();
            delete earlier;
        }
        m_listener = new GsSoundIdListener2d(this, m_id);
        m_sound->play(at, m_listener);
    }
    else
        m_sound->play(at, nullptr);
    return 1;
}
