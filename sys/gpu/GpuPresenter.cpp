/*
 * Encodes frames as 24-bit BMP files in memory and writes each with a single call. Paths queued in
 * m_pendingCaptures are drained against one back buffer, each passing through writeCapture to
 * writeBmp. A failed capture is dropped rather than retried, and only the first failure is logged.
 */
#include "sys/gpu/GpuPresenter.h"

#include "sys/gpu/GpuSurface.h"
#include "sys/os/SysLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sys
{
namespace
{

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

bool GpuPresenter::writeBmp(const char* path, uint32_t width, uint32_t height,
                            const uint32_t* pixels)
{
    if (!pixels || !path || width == 0 || height == 0)
        return false;
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * height;
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header.
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // A positive height in the header means bottom-up rows, so the last row goes first.
    for (uint32_t y = height; y-- > 0;)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t c = pixels[static_cast<size_t>(y) * width + x];
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing flushes buffered bytes and can itself fail; it comes first so that a short write
    // still closes the file.
    return std::fclose(file) == 0 && written;
}

void GpuPresenter::writePendingCaptures(const GpuSurface& backBuffer)
{
    for (const std::string& path : m_pendingCaptures)
        writeCapture(path, backBuffer.width(), backBuffer.height(), backBuffer.pixels());
    m_pendingCaptures.clear();
}

void GpuPresenter::writeCapture(const std::string& path, uint32_t width, uint32_t height,
                                const uint32_t* pixels)
{
    // writeBmp can refuse its arguments without setting errno; zero then selects "no frame" below.
    errno = 0;
    if (writeBmp(path.c_str(), width, height, pixels) || m_captureFailureSaid)
        return;
    m_captureFailureSaid = true;
    noticeLine("The frame capture \"%s\" could not be written: %s (later captures that fail "
               "are not said).",
               path.c_str(), errno ? std::strerror(errno) : "no frame");
}

} // namespace sys
