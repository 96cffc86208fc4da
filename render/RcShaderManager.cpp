#include "render/RcShaderManager.h"

void RcShaderManager::update(float seconds)
{
    m_time = seconds;
    ++m_updateCount;
}

void RcShaderManager::shutdown()
{
    m_shutDown = true;
}
