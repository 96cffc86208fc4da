/*
 * Reports the end of a 2D sound by setting an id in the command's dispatch block, at most once.
 * Stopping, playing out and destruction all go through setIdAndDetach, which clears the command
 * pointer so that a later call does nothing.
 */
#include "world/GsSoundIdListener2d.h"

#include "world/GsDispatchBlockInstance.h"
#include "world/GsMessage_Play2d.h"

GsSoundIdListener2d::GsSoundIdListener2d(GsMessage_Play2d* command, const BcPooledString& id)
    : m_command(command), m_id(id)
{
}

GsSoundIdListener2d::~GsSoundIdListener2d()
{
    setIdAndDetach();
}

void GsSoundIdListener2d::started(int channel)
{
    if (m_further)
        m_further->started(channel);
}

void GsSoundIdListener2d::update(int channel)
{
    if (m_further)
        m_further->update(channel);
}

void GsSoundIdListener2d::stopped(int)
{
    setIdAndDetach();
    // The destructor calls setIdAndDetach again; the pointer is null by then.
    delete this;
}

// A sound that plays to its end has stopped as well: the id is set the same way.
void GsSoundIdListener2d::finished(int)
{
    setIdAndDetach();
    delete this;
}

void GsSoundIdListener2d::setIdAndDetach()
{
    if (!m_command)
        return;
    if (GsDispatchBlockInstance* block = m_command->blockInstance())
        block->setId(m_id);
    m_command->forgetListener();
    m_command = nullptr;
}
