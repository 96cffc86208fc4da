#pragma once

#include "sys/gpu/GpuPresenter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sys
{

// Keeps a copy of the last presented frame, for tests and headless runs.
class HeadlessPresenter : public GpuPresenter
{
public:
    // A presenter that also writes the frames listed in ZEZOV_CAPTURE_FRAMES (frame numbers,
    // the first present is 1, separated by blanks or commas) as "frame<N>.bmp" into the folder
    // ZEZOV_CAPTURE_DIR (the working folder when unset). Bad numbers are logged and skipped.
    static std::unique_ptr<HeadlessPresenter> fromEnvironment();

    int present(const GpuSurface& backBuffer) override;

    // Frame `frameNumber` (1 for the first present) is also written to `path` as a BMP.
    void captureFrame(uint32_t frameNumber, const std::string& path);

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    uint32_t frameCount() const { return m_frameCount; }
    // Rows top to bottom of 0xAARRGGBB values; empty before the first present.
    const std::vector<uint32_t>& frame() const { return m_frame; }
    uint32_t pixel(uint32_t x, uint32_t y) const { return m_frame[y * m_width + x]; }
    // A digest of every frame presented so far, in order (sizes and pixels): two runs that
    // present the same frames have the same digest.
    uint64_t digest() const { return m_digest; }
    // Writes the last frame as a 24-bit BMP; false when there is none or the file fails.
    bool writeBmp(const char* path) const;

    // The digest after one more frame of width x height pixels (rows top to bottom).
    static uint64_t digestFrame(uint64_t digest, uint32_t width, uint32_t height,
                                const std::vector<uint32_t>& pixels);

private:
    struct Capture
    {
        uint32_t frame;
        std::string path;
    };

    std::vector<Capture> m_captures;
    std::vector<uint32_t> m_frame;
    uint32_t m_width = 0, m_height = 0, m_frameCount = 0;
    uint64_t m_digest = 14695981039346656037ull; // FNV-1a's offset basis
};

} // namespace sys
