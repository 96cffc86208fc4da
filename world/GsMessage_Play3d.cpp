/*
 * Plays a sound at a world object's position and, when given an id, ties that id to the end of the
 * sound. The constructor resolves the sound and registers the id with the block; step looks up the
 * object, then starts the sound with a listener that holds the id. When the sound or the object is
 * missing, setIdNow stands in for the listener, so commands waiting on the id still go on.
 */
#include "world/GsMessage_Play3d.h"

#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "sound/SndSound.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsMessageRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsSoundIdListener3d.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

GsMessage_Play3d::GsMessage_Play3d(const GsMessageDefinition* definition,
                                   GsMessageBatchRunner* context)
    : GsDispatchCommand(definition, context)
{
    m_possibly = name().string().compareNoCase("PossiblyPlay3d") == 0 ? 1 : 0;
    m_sound =
        GsMessageRegistry::instance()->soundFor(argumentText(1).text(), argumentText(2).text());
    // Argument 3 is the chance for PossiblyPlay3d, so that form never carries an id.
    if (!m_possibly && argumentCount() > 3)
    {
        m_hasId = 1;
        m_id = idArgument(3);
        if (GsDispatchBlockInstance* block = blockInstance())
            block->registerId(m_id);
    }
}

GsMessage_Play3d::~GsMessage_Play3d()
{
    if (GsSoundIdListener3d* listener = m_listener)
    {
        // Cleared before the delete, so the member never points at a deleted listener.
        m_listener = nullptr;
        listener->detach();
        delete listener;
    }
    m_sound = nullptr;
}

// Without a sound nothing would ever set the id: it is set now.
void GsMessage_Play3d::setIdNow()
{
    GsDispatchBlockInstance* block = blockInstance();
    if (block && m_hasId)
        block->setId(m_id);
}

int GsMessage_Play3d::step()
{
    if (!m_sound)
    {
        setIdNow();
        return 1;
    }
    // With a chance of 25, a draw of 10 plays and a draw of 25 or more completes silently.
    if (m_possibly && !(randomRange(0.0f, 100.0f) < argumentText(3).number()))
        return 1;
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    const BcString objectText = argumentText(0).text();
    auto* object = bcCast<GsWorldObject>(objects->findObject(objects->objectName(objectText)));
    if (!object || !object->transform())
    {
        logMessage("\"%s\" names no world object \"%s\"; the sound is not played", name().c_str(),
                   objectText.c_str());
        setIdNow();
        return 1;
    }
    const BcVector3 position = object->transform()->position;
    const BcVector3* at = &position;
    if (m_hasId && blockInstance())
    {
        if (GsSoundIdListener3d* earlier = m_listener)
        {
            // Played again: the earlier voice no longer reports to this command.
            m_listener = nullptr;
            earlier->detach();
            delete earlier;
        }
        // Stored before play, so a forgetListener call made during play clears the right pointer.
        m_listener = new GsSoundIdListener3d(this, m_id);
        m_sound->play(at, m_listener);
    }
    else
        m_sound->play(at, nullptr);
    return 1;
}
