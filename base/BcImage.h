#pragma once

#include "base/BcObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BcStream;
class BcString;

// The engine's in-memory picture: a pixel type and a list of levels (the full-size picture
// first, then smaller ones when a file carries them). Every level has its own pixel bytes,
// rows from the top row down with no padding, and, for the palette types, its own palette of
// 32-bit colours whose bytes are R, G, B, A in memory.
//
// Pixel types: 0 = bytes R, G, B, A; 1 = bytes R, G, B (opaque); 2 = 16-bit little-endian
// words, red in bits 0-4, green 5-9, blue 10-14, bit 15 set = opaque; 3 = one index a byte
// into a 256-entry palette; 4 = two indices a byte, the left pixel in the low nibble, into a
// 16-entry palette (an odd width leaves the last byte's high nibble unused). -1 = no picture.
//
// Column, row, level and palette indices are the caller's to keep inside the image; sizes and
// data of a missing level read as 0 and null. Main thread only.
class BcImage : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcImage)

public:
    static constexpr int kNoPicture = -1;
    static constexpr int kRgba32 = 0;
    static constexpr int kRgb24 = 1;
    static constexpr int kRgba1555 = 2;
    static constexpr int kIndexed8 = 3;
    static constexpr int kIndexed4 = 4;

    BcImage();
    BcImage(const BcImage& other);
    BcImage(BcImage&& other) noexcept;
    // This image becomes a copy of `other`, an empty one included.
    BcImage& operator=(const BcImage& other);
    BcImage& operator=(BcImage&& other) noexcept;
    virtual ~BcImage();

    // Frees every level; pixel type -1.
    void clear();
    // Copies the other image's type, levels, pixels and palettes; false (and nothing changes)
    // when the other has no levels.
    bool copyFrom(const BcImage& other);
    // Clears, sets the pixel type and appends one level.
    bool create(uint32_t width, uint32_t height, bool zeroFill, int pixelType);
    // Appends a level of the image's pixel type; its pixels are zero whatever `zeroFill` says
    // (no picture is ever read from uninitialised memory), a palette type gets a palette of 256
    // or 16 zero entries, and an unknown type gets no pixel bytes.
    void allocateLevel(uint32_t width, uint32_t height, bool zeroFill);

    int pixelType() const { return m_pixelType; }
    bool hasPalette() const { return m_pixelType == kIndexed8 || m_pixelType == kIndexed4; }
    // 256 for type 3, 16 for type 4 (0 for the other types).
    uint32_t paletteEntries() const;
    uint32_t levelCount() const { return static_cast<uint32_t>(m_levels.size()); }

    uint32_t width(int level) const;
    uint32_t height(int level) const;
    uint8_t* levelData(int level);
    const uint8_t* levelData(int level) const;
    // Bytes per row of the level: width x 4, 3, 2, 1 or (width + 1) / 2 by type; 0 when the
    // level is missing or the type unknown.
    std::size_t rowBytes(int level) const;
    // rowBytes x height.
    std::size_t levelBytes(int level) const;
    // The level's palette (empty for the direct types).
    std::vector<uint32_t>& palette(int level);
    const std::vector<uint32_t>& palette(int level) const;

    // The pixel's colour as bytes R, G, B, A (0xAABBGGRR as a little-endian word). An index
    // beyond the palette reads as 0.
    uint32_t pixelRgba(uint32_t column, uint32_t row, int level) const;
    // width x height colours, rows top down.
    std::vector<uint32_t> rgbaBuffer(int level) const;
    // True when any pixel's alpha is below 255.
    bool hasTranslucency(int level) const;
    // The number of distinct colours among the level's pixels.
    uint32_t countColours(int level) const;
    // Exchanges row r with row height - 1 - r in every level.
    void flipVertical();

    // Converts every level to `pixelType` (0 ... 4). Always true; an unknown target or the
    // current type changes nothing. The palette types quantise the colours; a level with
    // translucent pixels keeps palette entry 0 as transparent black for them.
    bool convert(int pixelType);
    // Resamples one level in place to newWidth x newHeight with a quadratic B-spline of the
    // given radius; false for a zero size or a missing level. A palette level keeps its
    // palette and picks, for every resampled colour, the used entry that stands for it. An unknown
    // pixel type clears the image and answers false.
    bool resample(int level, uint32_t newWidth, uint32_t newHeight, float filterRadius);
    // resample of every level, halving the size after each; a level whose new size has reached
    // 0 is left as it was. True.
    bool resampleAll(uint32_t newWidth, uint32_t newHeight, float filterRadius);

    // Image files. Every reader replaces the image on success, keeps rows top row first and
    // ends with convert(pixelType) unless pixelType is -1. A file that cannot be opened gives
    // false; a file that is malformed, truncated or larger than the size cap is refused with
    // false and an error in the log that names it, and never read or written out of bounds.
    // A refusal by the BMP or TIM reader leaves the image as it was, by the others it leaves
    // the image cleared (TIM2: after its file header was accepted).

    // Picks the reader by the extension (".tga", ".bmp", ".tm2", ".tim", ".pcx", any case).
    bool load(const BcString& path, int pixelType);
    bool readTga(const BcString& path, int pixelType);
    bool readBmp(const BcString& path, int pixelType);
    bool readPcx(const BcString& path, int pixelType);
    // framePositions receives the image block's x and y, then the colour table's x and y.
    bool readTim(const BcString& path, int framePositions[4], int pixelType);
    bool readTim2(const BcString& path, int pixelType);
    // Writes level 0 as an uncompressed bottom-up BMP (8 bits for type 3, 4 for type 4, 24
    // for the others). False when the file cannot be created or written, or when the image
    // has no picture (the file is then left empty).
    bool writeBmp(const BcString& path) const;

    // The same readers over bytes already in memory or an open reading stream; `name` is what
    // the log calls the data.
    bool readTgaData(const uint8_t* data, std::size_t size, int pixelType, const char* name);
    bool readPcxData(const uint8_t* data, std::size_t size, int pixelType, const char* name);
    bool readBmpStream(BcStream& stream, int pixelType, const char* name);
    bool readTimStream(BcStream& stream, int framePositions[4], int pixelType, const char* name);
    bool readTim2Stream(BcStream& stream, int pixelType, const char* name);
    // Writes the BMP of level 0 to a writing stream; false for an image without a picture or
    // a failed stream.
    bool writeBmpStream(BcStream& stream) const;

    // Largest width or height the readers accept, and largest pixel count of one level.
    static constexpr uint32_t kMaxFileDimension = 16384;
    static constexpr uint64_t kMaxFilePixels = 4096 * 4096;

private:
    struct Level
    {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> pixels;
        std::vector<uint32_t> palette;
    };

    const Level* findLevel(int level) const;
    static std::size_t rowBytesFor(int pixelType, uint32_t width);
    static void storeDirectColours(int pixelType, Level& level,
                                   const std::vector<uint32_t>& colours);
    void quantiseLevel(int pixelType, Level& level, int levelIndex) const;
    std::vector<uint32_t> usedPaletteEntries(int level) const;
    static void storeResampled(int pixelType, Level& level, const std::vector<uint32_t>& colours,
                               const std::vector<uint32_t>& usedEntries);
    static void packIndices(int pixelType, Level& level, const std::vector<uint32_t>& indices);

    static bool sizeWithinCap(uint64_t width, uint64_t height);
    // Entry 0 of pure magenta becomes entry 1's colour with alpha 0.
    static void applyMagentaRule(std::vector<uint32_t>& palette);
    // Logs why `name` is refused; returns false.
    static bool refuse(const char* name, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    // False when the file cannot be opened or read whole.
    static bool readWholeFile(const BcString& path, std::vector<uint8_t>& bytes);

    int32_t m_pixelType = kNoPicture;
    std::vector<Level> m_levels;
};
