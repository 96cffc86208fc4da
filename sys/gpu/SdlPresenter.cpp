#include "sys/gpu/SdlPresenter.h"

#include "sys/gpu/GpuSurface.h"
#include "sys/gpu/GpuTypes.h"
#include "sys/os/SysLog.h"

#include <SDL.h>

namespace sys
{

SdlPresenter::SdlPresenter(SDL_Window* window) : window_(window) {}

SdlPresenter::~SdlPresenter()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
}

bool SdlPresenter::prepare(uint32_t width, uint32_t height)
{
    if (failed_ || !window_)
        return false;
    if (!renderer_)
    {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_)
        {
            logLine("gpu: no SDL renderer for the window: %s", SDL_GetError());
            failed_ = true;
            return false;
        }
    }
    if (texture_ && width == width_ && height == height_)
        return true;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 static_cast<int>(width), static_cast<int>(height));
    if (!texture_)
    {
        logLine("gpu: no SDL texture of %u x %u: %s", width, height, SDL_GetError());
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

int SdlPresenter::present(const GpuSurface& backBuffer)
{
    if (!prepare(backBuffer.width(), backBuffer.height()))
        return kGpuFail;
    if (SDL_UpdateTexture(texture_, nullptr, backBuffer.pixels(),
                          static_cast<int>(backBuffer.width() * 4)) != 0)
        return kGpuFail;
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return 0;
}

} // namespace sys
