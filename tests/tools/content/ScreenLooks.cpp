/*
 * Measures brightness, lettering contrast and panel opacity by pairing the pixels of a presented
 * frame with the recorded draws that should have produced them. The constructor takes hold of the
 * frame and works out the scale from 640 x 480 units to its real size; without a usable frame the
 * measurements return their "nothing seen" values. The lettering and panel checks walk screen-unit
 * pixel centres, ask ScreenPictures what the glyph or texture holds there, and read the shown
 * colour through pixel(). A cover mask removes places where something drawn later hides the
 * subject.
 */
#include "tests/tools/content/ScreenLooks.h"

#include "scene/GsFont.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/tools/content/ScreenPictures.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Glyph coverage from which a pixel shows a letter's ink.
constexpr int kLetterCoverage = 64;
// Texel alpha from which a picture's texel is solid, and below which it is see-through.
constexpr uint32_t kSolidAlpha = 192;
// Alpha from 64 to 191 counts as neither letter nor ground, which keeps the soft edges of a
// picture's letters out of both tallies.
constexpr uint32_t kClearAlpha = 64;

// The cast drops the fraction, so callers round with floor or ceil first to choose the direction.
int clampTo(float v, int limit)
{
    return std::clamp(static_cast<int>(v), 0, limit);
}

// The pixels of the 640 x 480 screen that some rectangle covers.
class Cover
{
public:
    explicit Cover(const std::vector<ScreenLooks::Rect>& rects)
        : m_covered(static_cast<size_t>(kScreenWidth * kScreenHeight), 0)
    {
        for (const ScreenLooks::Rect& r : rects)
            add(r);
    }
    void add(const ScreenLooks::Rect& r)
    {
        // Rounds outward, so a pixel touched in part counts as covered: left 10.4 and right 12.2
        // give 10 to 13, that is pixels 10, 11 and 12. The rectangle's edges must be in order, as
        // std::fill needs an ordered range.
        const int x0 = clampTo(std::floor(r.left), kScreenWidth);
        const int x1 = clampTo(std::ceil(r.right), kScreenWidth);
        const int y0 = clampTo(std::floor(r.top), kScreenHeight);
        const int y1 = clampTo(std::ceil(r.bottom), kScreenHeight);
        for (int y = y0; y < y1; ++y)
            std::fill(m_covered.begin() + y * kScreenWidth + x0,
                      m_covered.begin() + y * kScreenWidth + x1, 1);
    }
    bool covered(int x, int y) const
    {
        // Points off the screen count as covered, so callers skip them without a bounds check of
        // their own; the tests run before the array is indexed.
        return x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight ||
               m_covered[static_cast<size_t>(y * kScreenWidth + x)] != 0;
    }

private:
    std::vector<uint8_t> m_covered;
};

} // namespace

ScreenLooks::ScreenLooks(const sys::HeadlessPresenter* shown)
{
    if (!shown || shown->frame().empty() || shown->width() == 0 || shown->height() == 0)
        return;
    // A pointer to the presenter's own frame, not a copy: the presenter must outlive this object.
    m_pixels = &shown->frame();
    m_width = shown->width();
    m_height = shown->height();
    m_sx = static_cast<float>(m_width) / static_cast<float>(kScreenWidth);
    m_sy = static_cast<float>(m_height) / static_cast<float>(kScreenHeight);
}

uint32_t ScreenLooks::pixel(float x, float y) const
{
    // Negative values are refused before the cast, since -0.5 would otherwise truncate to column
    // 0.
    if (!m_pixels || x < 0.0f || y < 0.0f)
        return 0;
    // In a frame 1280 wide the scale is 2, so screen x 10.5 reads column 21.
    const auto px = static_cast<uint32_t>(x * m_sx);
    const auto py = static_cast<uint32_t>(y * m_sy);
    if (px >= m_width || py >= m_height)
        return 0;
    return (*m_pixels)[py * m_width + px] & 0xFFFFFFu;
}

double ScreenLooks::luminance(uint32_t rgb)
{
    // The Rec. 709 luma weights, applied directly to the 8-bit channels; they add up to 1, so
    // white gives 255.
    return 0.2126 * ((rgb >> 16) & 0xFF) + 0.7152 * ((rgb >> 8) & 0xFF) + 0.0722 * (rgb & 0xFF);
}

bool ScreenLooks::nearWhite(uint32_t rgb)
{
    // All three channels must pass, so a pale yellow such as 0xFFFFC0 fails on its blue of 192.
    return ((rgb >> 16) & 0xFF) >= kWhiteLevel && ((rgb >> 8) & 0xFF) >= kWhiteLevel &&
           (rgb & 0xFF) >= kWhiteLevel;
}

double ScreenLooks::medianLevel(const Rect& r) const
{
    if (!m_pixels)
        return -1.0;
    // This walks the frame's real pixels, not screen units, so a larger frame gives more samples.
    // Clamping the far edges keeps the index inside the frame, and a rectangle wholly outside it
    // leaves the loops empty.
    const auto x0 = static_cast<uint32_t>(std::max(0.0f, r.left * m_sx));
    const auto x1 =
        static_cast<uint32_t>(std::clamp(r.right * m_sx, 0.0f, static_cast<float>(m_width)));
    const auto y0 = static_cast<uint32_t>(std::max(0.0f, r.top * m_sy));
    const auto y1 =
        static_cast<uint32_t>(std::clamp(r.bottom * m_sy, 0.0f, static_cast<float>(m_height)));
    std::vector<double> levels;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            levels.push_back(luminance((*m_pixels)[y * m_width + x]));
    if (levels.empty())
        return -1.0;
    // For an even count this is the upper of the two middle values: 10, 20, 30, 40 gives 30.
    // nth_element places just that one, without a full sort.
    const auto middle = levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2);
    std::nth_element(levels.begin(), middle, levels.end());
    return *middle;
}

ScreenLooks::Lettering ScreenLooks::lettering(ScreenPictures& pictures,
                                              const GsScreenRecorder::Print& print,
                                              const std::vector<Rect>& covered) const
{
    Lettering seen;
    if (!m_pixels || !print.font)
        return seen;
    const Cover cover(covered);
    for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
    {
        // A shadow is not the letter itself; its dark pixels would distort the letter tallies.
        if (glyph.shadow)
            continue;
        // Samples lie at pixel centres: a glyph from 10.0 to 12.0 is read at 10.5 and 11.5.
        for (float y = std::floor(glyph.quad.top) + 0.5f; y < glyph.quad.bottom; y += 1.0f)
            for (float x = std::floor(glyph.quad.left) + 0.5f; x < glyph.quad.right; x += 1.0f)
            {
                if (cover.covered(static_cast<int>(x), static_cast<int>(y)))
                    continue;
                const int ink = pictures.inkAt(*print.font, glyph, x, y);
                // A negative answer makes the point neither letter nor ground.
                if (ink < 0)
                    continue;
                const uint32_t shown = pixel(x, y);
                const bool white = nearWhite(shown);
                // Coverage from 1 to 63 falls through both branches, so blended edge pixels do not
                // count.
                if (ink >= kLetterCoverage)
                {
                    ++seen.letterPixels;
                    seen.whiteLetters += white;
                    seen.letterLevel += luminance(shown);
                }
                else if (ink == 0)
                {
                    ++seen.groundPixels;
                    seen.whiteGround += white;
                }
            }
    }
    // letterLevel holds a sum until here; with no letter pixels it stays 0 and the division is
    // skipped.
    if (seen.letterPixels > 0)
        seen.letterLevel /= seen.letterPixels;
    return seen;
}

ScreenLooks::Lettering ScreenLooks::lettering(ScreenPictures& pictures,
                                              const GsScreenRecorder::Quad& picture,
                                              const Rect& band) const
{
    Lettering seen;
    if (!m_pixels)
        return seen;
    // The band is cut to the screen, as pixel() would return black beyond it and that would be
    // counted as shown.
    const float top = std::max(band.top, 0.0f), bottom = std::min(band.bottom, 480.0f);
    const float left = std::max(band.left, 0.0f), right = std::min(band.right, 640.0f);
    for (float y = std::floor(top) + 0.5f; y < bottom; y += 1.0f)
        for (float x = std::floor(left) + 0.5f; x < right; x += 1.0f)
        {
            uint32_t texel = 0;
            if (!pictures.texel(picture, x, y, texel))
                continue;
            const uint32_t alpha = texel >> 24;
            const uint32_t shown = pixel(x, y);
            const bool white = nearWhite(shown);
            // The texture decides what is letter and what is ground, while whiteness is judged
            // from the shown pixel, so tinting or blending on screen is taken into account.
            if (alpha >= kSolidAlpha)
            {
                ++seen.letterPixels;
                seen.whiteLetters += white;
                seen.letterLevel += luminance(shown);
            }
            else if (alpha < kClearAlpha)
            {
                ++seen.groundPixels;
                seen.whiteGround += white;
            }
        }
    if (seen.letterPixels > 0)
        seen.letterLevel /= seen.letterPixels;
    return seen;
}

ScreenLooks::ShowThrough ScreenLooks::showThrough(const ScreenTextRules::Frame& frame,
                                                  ScreenPictures& pictures, size_t panel,
                                                  const std::vector<Rect>& glyphs) const
{
    ShowThrough worst;
    if (!m_pixels || panel >= frame.quads.size())
        return worst;
    const GsScreenRecorder::Quad& quad = frame.quads[panel];
    const Rect inside = pictures.inside(quad);
    // What is drawn over the panel hides it by itself.
    Cover cover(glyphs);
    // Quads below 0.05 alpha are left out of the mask because they hide next to nothing. frame.at
    // must run parallel to frame.quads, as one index serves both.
    for (size_t q = 0; q < frame.quads.size(); ++q)
        if (frame.at[q].after(frame.at[panel]) && frame.quads[q].alpha >= 0.05f)
            cover.add(frame.quads[q].rect);
    // Steps one more pixel inward past the rounded edge, away from blended borders: an inside from
    // 100.2 to 300.7 is read from x 102 to 298.
    const int x0 = clampTo(std::ceil(inside.left) + 1.0f, kScreenWidth);
    const int x1 = clampTo(std::floor(inside.right) - 1.0f, kScreenWidth);
    const int y0 = clampTo(std::ceil(inside.top) + 1.0f, kScreenHeight);
    const int y1 = clampTo(std::floor(inside.bottom) - 1.0f, kScreenHeight);
    std::vector<std::pair<double, uint32_t>> row;
    for (int y = y0; y < y1; ++y)
    {
        row.clear();
        // A patterned texture varies by itself, so one differing texel ends the row and drops it;
        // the spread left in other rows cannot come from the panel's own texture.
        bool oneColour = true;
        uint32_t first = 0;
        for (int x = x0; x < x1 && oneColour; ++x)
        {
            if (cover.covered(x, y))
                continue;
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            uint32_t texel = 0;
            if (!pictures.texel(quad, cx, cy, texel))
                continue;
            if (row.empty())
                first = texel;
            oneColour = texel == first;
            const uint32_t c = pixel(cx, cy);
            row.emplace_back(luminance(c), c & 0xFF);
        }
        // Twenty samples are the fewest for which the 5% cut below drops a pixel at each end.
        if (!oneColour || row.size() < 20)
            continue;
        std::sort(row.begin(), row.end());
        // With 200 samples these are entries 10 and 189 of the sorted row, so a few stray pixels
        // do not set the spread. Pairs sort by brightness first, then by blue.
        const auto& dark = row[row.size() / 20];
        const auto& bright = row[row.size() - 1 - row.size() / 20];
        const double levels = bright.first - dark.first;
        // The first usable row is taken even with a spread of 0, so row -1 keeps meaning that none
        // was usable; on a tie the upper row stays.
        if (worst.row < 0 || levels > worst.levels)
            worst = {levels, y, dark.second, bright.second};
    }
    return worst;
}
