#include "sys/gpu/SdlPresenter.h"

#include "sys/gpu/GpuSurface.h"
#include "sys/gpu/GpuTypes.h"
#include "sys/os/SysLog.h"

#include <SDL.h>

namespace sys
{

SdlPresenter::SdlPresenter(SDL_Window* window) : m_window(window) {}

SdlPresenter::~SdlPresenter()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
}

bool SdlPresenter::prepare(uint32_t width, uint32_t height)
{
    if (m_failed || !m_window)
        return false;
    if (!m_renderer)
    {
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer)
        {
            logLine("gpu: no SDL renderer for the window: %s", SDL_GetError());
            m_failed = true;
            return false;
        }
    }
    if (m_texture && width == m_width && height == m_height)
        return true;
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  static_cast<int>(width), static_cast<int>(height));
    if (!m_texture)
    {
        logLine("gpu: no SDL texture of %u x %u: %s", width, height, SDL_GetError());
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

int SdlPresenter::present(const GpuSurface& backBuffer)
{
    if (!prepare(backBuffer.width(), backBuffer.height()))
        return kGpuFail;
    if (SDL_UpdateTexture(m_texture, nullptr, backBuffer.pixels(),
                          static_cast<int>(backBuffer.width() * 4)) != 0)
        return kGpuFail;
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    return 0;
}

} // namespace sys
