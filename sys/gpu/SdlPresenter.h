#pragma once

#include "sys/gpu/GpuPresenter.h"

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace sys
{

// Streams the back buffer into a texture of an existing SDL window and shows it, scaled to
// the window. The window belongs to the caller and must outlive the presenter.
class SdlPresenter : public GpuPresenter
{
public:
    explicit SdlPresenter(SDL_Window* window);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    int present(const GpuSurface& backBuffer) override;

private:
    bool prepare(uint32_t width, uint32_t height);

    SDL_Window* m_window;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    uint32_t m_width = 0, m_height = 0;
    bool m_failed = false;
};

} // namespace sys
