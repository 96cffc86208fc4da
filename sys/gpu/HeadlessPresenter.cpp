#include "sys/gpu/HeadlessPresenter.h"

#include "sys/gpu/GpuSurface.h"
#include "sys/os/SysLog.h"

#include <cstdio>

namespace sys
{

int HeadlessPresenter::present(const GpuSurface& backBuffer)
{
    width_ = backBuffer.width();
    height_ = backBuffer.height();
    frame_.assign(backBuffer.pixels(), backBuffer.pixels() + static_cast<size_t>(width_) * height_);
    ++frameCount_;
    return 0;
}

static void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

static void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

bool HeadlessPresenter::writeBmp(const char* path) const
{
    if (frame_.empty() || !path)
        return false;
    const uint32_t rowBytes = (width_ * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * height_;
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, width_);
    put32(out, height_);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (uint32_t y = height_; y-- > 0;)
    {
        for (uint32_t x = 0; x < width_; ++x)
        {
            const uint32_t c = frame_[static_cast<size_t>(y) * width_ + x];
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (uint32_t pad = width_ * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    FILE* file = std::fopen(path, "wb");
    if (!file)
    {
        logLine("gpu: cannot write the frame to \"%s\"", path);
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

} // namespace sys
