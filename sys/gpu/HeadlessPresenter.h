#pragma once

#include "sys/gpu/GpuPresenter.h"

#include <cstdint>
#include <vector>

namespace sys
{

// Keeps a copy of the last presented frame, for tests and headless runs.
class HeadlessPresenter : public GpuPresenter
{
public:
    int present(const GpuSurface& backBuffer) override;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    uint32_t frameCount() const { return frameCount_; }
    // Rows top to bottom of 0xAARRGGBB values; empty before the first present.
    const std::vector<uint32_t>& frame() const { return frame_; }
    uint32_t pixel(uint32_t x, uint32_t y) const { return frame_[y * width_ + x]; }
    // Writes the last frame as a 24-bit BMP; false when there is none or the file fails.
    bool writeBmp(const char* path) const;

private:
    std::vector<uint32_t> frame_;
    uint32_t width_ = 0, height_ = 0, frameCount_ = 0;
};

} // namespace sys
