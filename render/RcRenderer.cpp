#include "render/RcRenderer.h"

#include "base/BcLog.h"

void RcRenderer::init(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen,
                      int32_t vSync, int32_t /*pal*/, int32_t /*tvXOffset*/, int32_t /*tvYOffset*/)
{
    m_window = window;
    m_width = width > 0 ? static_cast<uint32_t>(width) : 0;
    m_height = height > 0 ? static_cast<uint32_t>(height) : 0;
    m_fullScreen = fullScreen != 0 ? 1 : 0;
    m_vSync = vSync;
    m_initialised = true;
    logMessage("RcRenderer: %u x %u %s, no graphics device yet", m_width, m_height,
               m_fullScreen ? "full screen" : "windowed");
}

void RcRenderer::beginFrame()
{
    m_inFrame = true;
}

void RcRenderer::endFrame()
{
    if (!m_inFrame)
        logMessage("RcRenderer: a frame was ended that was not begun");
    m_inFrame = false;
    ++m_frameNumber;
}

void RcRenderer::shutdown()
{
    if (!m_initialised)
        return;
    m_initialised = false;
    m_inFrame = false;
    m_window = nullptr;
    logMessage("RcRenderer: shut down after %d frames", m_frameNumber);
}
