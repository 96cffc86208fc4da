#include "sys/gpu/HeadlessPresenter.h"

#include "sys/gpu/GpuSurface.h"
#include "sys/os/SysLog.h"

#include <cstdio>

namespace sys
{

int HeadlessPresenter::present(const GpuSurface& backBuffer)
{
    m_width = backBuffer.width();
    m_height = backBuffer.height();
    m_frame.assign(backBuffer.pixels(),
                   backBuffer.pixels() + static_cast<size_t>(m_width) * m_height);
    ++m_frameCount;
    // FNV-1a over 32-bit words: cheap beside drawing the frame.
    constexpr uint64_t kPrime = 1099511628211ull;
    m_digest = (m_digest ^ (static_cast<uint64_t>(m_width) << 32 | m_height)) * kPrime;
    for (const uint32_t pixel : m_frame)
        m_digest = (m_digest ^ pixel) * kPrime;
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
    if (m_frame.empty() || !path)
        return false;
    const uint32_t rowBytes = (m_width * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * m_height;
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, m_width);
    put32(out, m_height);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (uint32_t y = m_height; y-- > 0;)
    {
        for (uint32_t x = 0; x < m_width; ++x)
        {
            const uint32_t c = m_frame[static_cast<size_t>(y) * m_width + x];
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (uint32_t pad = m_width * 3; pad < rowBytes; ++pad)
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
