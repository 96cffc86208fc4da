#include "world/GsSoundIdListener.h"

#include "world/GsDispatchBlockInstance.h"
#include "world/GsDispatchCommand.h"

GsSoundIdListener::GsSoundIdListener(GsDispatchCommand* command, const BcPooledString& id)
    : m_command(command), m_id(id)
{
}

GsSoundIdListener::~GsSoundIdListener()
{
    setIdAndDetach();
}

void GsSoundIdListener::started(int channel)
{
    if (m_further)
        m_further->started(channel);
}

void GsSoundIdListener::update(int channel)
{
    if (m_further)
        m_further->update(channel);
}

void GsSoundIdListener::stopped(int)
{
    setIdAndDetach();
    delete this;
}

// A sound that plays to its end has stopped as well: the id is set the same way.
void GsSoundIdListener::finished(int)
{
    setIdAndDetach();
    delete this;
}

void GsSoundIdListener::setIdAndDetach()
{
    if (!m_command)
        return;
    if (GsDispatchBlockInstance* block = m_command->blockInstance())
        block->setId(m_id);
    m_command->forgetListener();
    m_command = nullptr;
}
