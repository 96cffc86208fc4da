#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A frame as the player sees it: rows top to bottom of 0xRRGGBB colours (the top byte, which
// the screen does not show, is ignored everywhere), with its digest and its PNG file.
class FramePicture
{
public:
    FramePicture() = default;
    // `pixels` holds width x height colours; a picture of any other count is empty.
    FramePicture(uint32_t width, uint32_t height, std::vector<uint32_t> pixels);

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    bool empty() const { return m_pixels.empty(); }
    // The colour at (x, y) without its top byte.
    uint32_t colour(uint32_t x, uint32_t y) const { return m_pixels[y * m_width + x] & 0xFFFFFFu; }

    // The SHA-256, as 64 hex digits, of the picture as a binary PPM file ("P6\n<width>
    // <height>\n255\n" and the red, green and blue bytes of each pixel): the digest of a frame
    // written as a PPM by any tool.
    std::string digest() const;

    // `reference`, `now` and, right of them, where they differ: `now` dimmed to a quarter with
    // every pixel that differs (or that `reference` lacks) in magenta. Black fills the rest of
    // a row of pictures of different heights.
    static FramePicture sideBySide(const FramePicture& reference, const FramePicture& now);
    // Pixels that differ between the two, counting those one of them lacks.
    static uint64_t differingPixels(const FramePicture& a, const FramePicture& b);

    // Writes an 8-bit RGB PNG; false with the reason in `error` when it could not.
    bool writePng(const std::string& path, std::string& error) const;
    // Reads any PNG (as 8-bit RGB); false with the reason in `error` for a file that is missing,
    // is not a PNG or is damaged, or a picture over 16384 pixels on a side.
    static bool readPng(const std::string& path, FramePicture& out, std::string& error);

private:
    uint32_t m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pixels;
};
