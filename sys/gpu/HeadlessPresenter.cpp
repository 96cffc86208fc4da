/*
 * Each present copies the back buffer, moves the frame count on, folds the copy into a running
 * digest and writes a BMP for every capture registered under that count. Captures come from
 * captureFrame, which fromEnvironment calls for each number in its list, so a capture must be
 * registered before its frame is presented. Since the digest carries over from frame to frame, it
 * depends on their order as well as their contents.
 */
#include "sys/gpu/HeadlessPresenter.h"

#include "sys/gpu/GpuSurface.h"
#include "sys/os/SysLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sys
{

std::unique_ptr<HeadlessPresenter> HeadlessPresenter::fromEnvironment()
{
    auto presenter = std::make_unique<HeadlessPresenter>();
    const char* list = std::getenv("ZEZOV_CAPTURE_FRAMES");
    if (!list || !list[0])
        return presenter;
    const char* folder = std::getenv("ZEZOV_CAPTURE_DIR");
    const std::string prefix = folder && folder[0] ? std::string(folder) + "/" : std::string();
    const char* p = list;
    while (*p)
    {
        if (*p == ' ' || *p == ',' || *p == '\t')
        {
            ++p;
            continue;
        }
        char* end = nullptr;
        const unsigned long frame = std::strtoul(p, &end, 10);
        const bool separated = end && (*end == '\0' || *end == ' ' || *end == ',' || *end == '\t');
        // strtoul accepts a minus sign and wraps the value round, so the sign is tested by itself.
        // "12abc" fails because the number ends at a letter, not at a separator.
        if (end == p || !separated || frame == 0 || frame > 0xFFFFFFFFul || *p == '-')
        {
            logLine("HeadlessPresenter: ZEZOV_CAPTURE_FRAMES: \"%s\" is not a frame number", p);
            // Skips the rest of the bad entry, so "12abc,7" logs once and still captures frame 7.
            while (*p && *p != ' ' && *p != ',' && *p != '\t')
                ++p;
            continue;
        }
        presenter->captureFrame(static_cast<uint32_t>(frame),
                                prefix + "frame" + std::to_string(frame) + ".bmp");
        p = end;
    }
    return presenter;
}

void HeadlessPresenter::captureFrame(uint32_t frameNumber, const std::string& path)
{
    m_captures.push_back({frameNumber, path});
}

int HeadlessPresenter::present(const GpuSurface& backBuffer)
{
    m_width = backBuffer.width();
    m_height = backBuffer.height();
    m_frame.assign(backBuffer.pixels(),
                   backBuffer.pixels() + static_cast<size_t>(m_width) * m_height);
    // Counted before the captures are compared, which makes the first present frame 1.
    ++m_frameCount;
    m_digest = digestFrame(m_digest, m_width, m_height, m_frame);
    for (const Capture& capture : m_captures)
        if (capture.frame == m_frameCount)
            writeCapture(capture.path, m_width, m_height, m_frame.data());
    writePendingCaptures(backBuffer);
    return 0;
}

// FNV-1a over pairs of pixels in four interleaved lanes, folded together at the end: the
// lanes' multiplications overlap, so the digest costs little beside drawing the frame.
uint64_t HeadlessPresenter::digestFrame(uint64_t digest, uint32_t width, uint32_t height,
                                        const std::vector<uint32_t>& pixels)
{
    constexpr uint64_t kPrime = 1099511628211ull;
    // The size goes in first, so 640 x 480 and 480 x 640 frames differ even with the same pixels.
    digest = (digest ^ (static_cast<uint64_t>(width) << 32 | height)) * kPrime;
    uint64_t lanes[4] = {digest, digest ^ 1, digest ^ 2, digest ^ 3};
    const size_t pairs = pixels.size() / 2;
    const uint32_t* p = pixels.data();
    size_t i = 0;
    // Here i counts pairs: 10 pixels make 5 pairs, this loop takes 4 of them, and the loop below
    // takes pixels 8 and 9 singly.
    for (; i + 4 <= pairs; i += 4)
        for (size_t l = 0; l < 4; ++l)
        {
            uint64_t word;
            // Copied because the pixels are only sure to be aligned for 32-bit values.
            std::memcpy(&word, p + 2 * (i + l), sizeof(word));
            lanes[l] = (lanes[l] ^ word) * kPrime;
        }
    for (size_t k = 2 * i; k < pixels.size(); ++k)
        lanes[0] = (lanes[0] ^ p[k]) * kPrime;
    for (const uint64_t lane : lanes)
        digest = (digest ^ lane) * kPrime;
    return digest;
}

bool HeadlessPresenter::writeBmp(const char* path) const
{
    return !m_frame.empty() && GpuPresenter::writeBmp(path, m_width, m_height, m_frame.data());
}

} // namespace sys
