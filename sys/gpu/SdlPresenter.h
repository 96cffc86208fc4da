#pragma once

#include "sys/gpu/GpuPresenter.h"
#include "sys/gpu/GpuTypes.h"

#include <chrono>
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace sys
{

// Streams the back buffer into a texture of an existing SDL window and shows it, scaled to
// the window. The window belongs to the caller and must outlive the presenter.
//
// With the default interval (or interval one) presents follow the display's refresh: through
// the renderer's vertical sync where it has one, else by sleeping until the next refresh is
// due, so that a game loop never spins faster than the display can show.
class SdlPresenter : public GpuPresenter
{
public:
    explicit SdlPresenter(SDL_Window* window,
                          uint32_t presentationInterval = kPresentIntervalDefault);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    int present(const GpuSurface& backBuffer) override;

    // True when presents are paced by sleeping (no vertical sync to wait on).
    bool pacesBySleeping() const { return m_period.count() > 0; }

private:
    using Clock = std::chrono::steady_clock;

    bool prepare(uint32_t width, uint32_t height);
    bool createRenderer();
    void startPacing();
    void pace();
    void watchVerticalSync();

    SDL_Window* m_window;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    uint32_t m_width = 0, m_height = 0;
    bool m_failed = false;
    bool m_waitForRefresh;
    bool m_verticalSync = false;
    Clock::duration m_period = Clock::duration::zero(); // sleep pacing; zero when off
    Clock::time_point m_nextPresent;
    Clock::time_point m_lastPresent;
    int m_quickPresents = 0;
};

} // namespace sys
