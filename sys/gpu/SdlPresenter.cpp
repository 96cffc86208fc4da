#include "sys/gpu/SdlPresenter.h"

#include "sys/gpu/GpuSurface.h"
#include "sys/os/SysLog.h"

#include <SDL.h>

#include <thread>

namespace sys
{

namespace
{

constexpr int kFallbackRefreshRate = 60;
// Presents this many times in a row at a quarter of the refresh period or less mean the
// vertical sync the renderer reports is not there.
constexpr int kQuickPresentLimit = 8;

} // namespace

SdlPresenter::SdlPresenter(SDL_Window* window, uint32_t presentationInterval)
    : m_window(window), m_waitForRefresh(presentationInterval != kPresentIntervalImmediate)
{
}

SdlPresenter::~SdlPresenter()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
}

bool SdlPresenter::createRenderer()
{
    const Uint32 sync = m_waitForRefresh ? SDL_RENDERER_PRESENTVSYNC : 0;
    m_renderer = SDL_CreateRenderer(m_window, -1, sync);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | sync);
    if (!m_renderer)
    {
        logLine("gpu: no SDL renderer for the window: %s", SDL_GetError());
        m_failed = true;
        return false;
    }
    SDL_RendererInfo info;
    m_verticalSync = SDL_GetRendererInfo(m_renderer, &info) == 0 &&
                     (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (m_waitForRefresh && !m_verticalSync)
        startPacing();
    return true;
}

void SdlPresenter::startPacing()
{
    SDL_DisplayMode mode;
    int rate = kFallbackRefreshRate;
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0)
        rate = mode.refresh_rate;
    m_period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    m_nextPresent = Clock::now();
    logLine("gpu: no vertical sync; presenting at most %d frames a second", rate);
}

bool SdlPresenter::prepare(uint32_t width, uint32_t height)
{
    if (m_failed || !m_window)
        return false;
    if (!m_renderer && !createRenderer())
        return false;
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
    // The back buffer's alpha is not a coverage: the frame replaces the window's contents.
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    m_width = width;
    m_height = height;
    return true;
}

// Sleeps until the next refresh is due; a late frame starts the count again rather than
// hurrying the ones after it.
void SdlPresenter::pace()
{
    if (m_period.count() == 0)
        return;
    const Clock::time_point now = Clock::now();
    if (now < m_nextPresent)
    {
        std::this_thread::sleep_until(m_nextPresent);
        m_nextPresent += m_period;
    }
    else
    {
        m_nextPresent = now + m_period;
    }
}

// A renderer may report vertical sync that its driver does not deliver; presents that keep
// coming back at once switch pacing on.
void SdlPresenter::watchVerticalSync()
{
    if (!m_waitForRefresh || !m_verticalSync || m_period.count() > 0)
        return;
    const Clock::time_point now = Clock::now();
    const auto quick = std::chrono::microseconds(1000000 / (4 * kFallbackRefreshRate));
    m_quickPresents = now - m_lastPresent < quick ? m_quickPresents + 1 : 0;
    m_lastPresent = now;
    if (m_quickPresents >= kQuickPresentLimit)
        startPacing();
}

int SdlPresenter::present(const GpuSurface& backBuffer)
{
    writePendingCaptures(backBuffer);
    if (!prepare(backBuffer.width(), backBuffer.height()))
        return kGpuFail;
    if (SDL_UpdateTexture(m_texture, nullptr, backBuffer.pixels(),
                          static_cast<int>(backBuffer.width() * 4)) != 0)
        return kGpuFail;
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    pace();
    SDL_RenderPresent(m_renderer);
    watchVerticalSync();
    return 0;
}

} // namespace sys
