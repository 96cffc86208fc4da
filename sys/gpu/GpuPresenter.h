#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sys
{

class GpuSurface;

// Where presented frames go: a window or, in tests and headless runs, memory. Either kind can
// be asked to write the frame it presents next to a BMP file.
class GpuPresenter
{
public:
    virtual ~GpuPresenter() = default;
    // Shows the back buffer; 0 or a negative code.
    virtual int present(const GpuSurface& backBuffer) = 0;

    // The next present also writes its frame to `path` as a 24-bit BMP.
    void captureNextPresent(const std::string& path) { m_pendingCaptures.push_back(path); }

    // Writes `pixels` (rows top to bottom of 0xAARRGGBB values) as a 24-bit BMP; false when
    // there are none or the file cannot be written.
    static bool writeBmp(const char* path, uint32_t width, uint32_t height, const uint32_t* pixels);

protected:
    // Writes the back buffer to every capture asked for since the last present.
    void writePendingCaptures(const GpuSurface& backBuffer);
    // Writes a captured frame. The first capture that cannot be written is said in one line
    // for whoever runs the game (not muted by the log's setting); later ones are not.
    void writeCapture(const std::string& path, uint32_t width, uint32_t height,
                      const uint32_t* pixels);

private:
    std::vector<std::string> m_pendingCaptures;
    bool m_captureFailureSaid = false;
};

} // namespace sys
