/*
 * Reports the end of a 3D sound by setting an id in the command's dispatch block, at most once.
 * Stop, play-out and destruction share setIdAndDetach, whose null command pointer marks the work
 * as done.
 */
#include "world/GsSoundIdListener3d.h"

#include "world/GsDispatchBlockInstance.h"
#include "world/GsMessage_Play3d.h"

GsSoundIdListener3d::GsSoundIdListener3d(GsMessage_Play3d* command, const BcPooledString& id)
    : m_command(command), m_id(id)
{
}

GsSoundIdListener3d::~GsSoundIdListener3d()
{
    setIdAndDetach();
}

void GsSoundIdListener3d::started(int channel)
{
    if (m_further)
        m_further->started(channel);
}

void GsSoundIdListener3d::update(int channel)
{
    if (m_further)
        m_further->update(channel);
}

void GsSoundIdListener3d::stopped(int)
{
    setIdAndDetach();
    delete this;
}

// A sound that plays to its end has stopped as well: the id is set the same way.
void GsSoundIdListener3d::finished(int)
{
    setIdAndDetach();
    delete this;
}

void GsSoundIdListener3d::setIdAndDetach()
{
    // Null after a detach or an earlier call, so the id is not set a second time.
    if (!m_command)
        return;
    if (GsDispatchBlockInstance* block = m_command->blockInstance())
        block->setId(m_id);
    m_command->forgetListener();
    m_command = nullptr;
}
