/*
 * Answers questions about drawn quads by going back to the pixels behind them. A quad's shader or
 * a font's bitmap leads through `picture` to a decoded picture, the quad's texture coordinates
 * pick a span of texels there, and the alpha found in that span is turned into a screen rectangle,
 * a share or a yes or no. Decoded pictures, font sheets and frame widths are filled into maps on
 * first use, so the public methods can be called in any order. Rows count down from the top, but a
 * panel's or sprite's t is 1 at row 0 while a glyph's t grows with the row, so the two kinds need
 * different arithmetic. Three alpha limits are in use: 128 for solid, 64 for ink that is seen, and
 * above 0 for the shapes in a font sheet.
 */
#include "tests/tools/content/ScreenPictures.h"

#include "render/RcLayerMap.h"
#include "render/RcShader.h"
#include "render/RcShaderLayer.h"
#include "render/RcTexture.h"
#include "scene/GsBitmap.h"
#include "scene/GsFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>

namespace
{

// Coverage from which a texel counts as ink a player sees.
constexpr uint32_t kSeenCoverage = 64;
// How far past a quad's edge a filtered read reaches, in texels.
constexpr float kFilterReach = 1.0f;

// Alpha is the top byte of the texel. Nothing is checked here: a negative coordinate would become
// a huge unsigned one, so callers first hold x and y to the picture, by a `TexelSpan` or by their
// own range test.
uint32_t coverage(const BcImage& image, int x, int y)
{
    return image.pixelRgba(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0) >> 24;
}

// The texels a rectangle of the sheet (texel units) touches, held to the sheet.
struct TexelSpan
{
    // The ends are exclusive, so x1 - x0 is the width and an empty span has x0 equal to x1.
    int x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

// Rounds outward, so a texel that is only partly touched still counts: 3.2 to 7.1 gives [3, 8).
// Clamping comes after the rounding, which lets callers pass edges beyond the sheet and still loop
// over the result without further tests.
TexelSpan texels(float left, float top, float right, float bottom, uint32_t width, uint32_t height)
{
    const auto clampTo = [](float v, uint32_t limit)
    { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); };
    return {clampTo(std::floor(left), width), clampTo(std::floor(top), height),
            clampTo(std::ceil(right), width), clampTo(std::ceil(bottom), height)};
}

} // namespace

bool ScreenPictures::Sheet::inked(int x, int y) const
{
    return coverage(image, x, y) > 0;
}

const ScreenPictures::Sheet& ScreenPictures::sheet(const GsFont& font)
{
    // The font's address is the key, so an entry stays right only while that font lives and keeps
    // the same bitmap and shader.
    auto found = m_sheets.find(&font);
    if (found != m_sheets.end())
        return found->second;
    // The entry is made even for a font without a bitmap. It then holds an unread sheet, and later
    // calls return that instead of looking again.
    Sheet& sheet = m_sheets[&font];
    sheet = picture(font.bitmap() ? font.bitmap()->currentShader() : nullptr);
    return sheet;
}

const ScreenPictures::Sheet& ScreenPictures::picture(const RcShader* shader)
{
    // One shared unread sheet stands for "no picture", so callers get a valid reference in every
    // case and need to test only `read`.
    static const Sheet none;
    if (!shader || shader->layerCount() == 0)
        return none;
    const RcLayerMap* map = shader->layerAt(0)->currentMapEntry();
    if (!map || !map->texture)
        return none;
    // Checks that read a picture texel by texel ask for one texture many times in a row.
    if (map->texture == m_lastTexture && m_lastPicture)
        return *m_lastPicture;
    // The map goes by texture name, so different texture objects with one name share a single
    // decoded picture. The pointer comparison above only saves this string and the lookup.
    const std::string name = map->texture->name().c_str();
    auto found = m_pictures.find(name);
    if (found != m_pictures.end())
    {
        m_lastTexture = map->texture;
        m_lastPicture = &found->second;
        return found->second;
    }
    // The entry exists before the file is read, so a failed read is remembered too and the file is
    // not tried again on each call.
    Sheet& sheet = m_pictures[name];
    m_lastTexture = map->texture;
    m_lastPicture = &sheet;
    sheet.read = sheet.image.readTga(map->texture->name(), BcImage::kRgba32);
    // Width and height stay 0 after a failed read, which is why the methods test `read` before
    // doing any texel arithmetic.
    if (sheet.read)
    {
        sheet.width = sheet.image.width(0);
        sheet.height = sheet.image.height(0);
    }
    return sheet;
}

// Finds the bounding box of the texels with alpha of at least 128 in the part of the texture the
// quad shows, then lets `toScreen` place that box. Clear holes inside the box do not shrink it.
ScreenPictures::Rect ScreenPictures::solid(const GsScreenRecorder::Quad& quad)
{
    const Sheet& texture = picture(quad.shaderUsed);
    if (!texture.read)
        return quad.rect;
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    // Texture coordinates run up from the bottom row: t 1 is the picture's top row.
    const float left = std::min(quad.s0, quad.s1) * w, right = std::max(quad.s0, quad.s1) * w;
    const float top = (1.0f - std::max(quad.t0, quad.t1)) * h;
    const float bottom = (1.0f - std::min(quad.t0, quad.t1)) * h;
    const TexelSpan span = texels(left, top, right, bottom, texture.width, texture.height);
    // The box starts inside out, so the first solid texel sets all four sides. If none is found,
    // x1 stays below x0, which the test after the loop relies on.
    int x0 = span.x1, x1 = span.x0 - 1, y0 = span.y1, y1 = span.y0 - 1;
    for (int y = span.y0; y < span.y1; ++y)
        for (int x = span.x0; x < span.x1; ++x)
            if (coverage(texture.image, x, y) >= 128)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // Coordinates that span no width or height also end here, before any scale is worked out.
    // Right and bottom lie one unit below left and top, so callers can tell the empty result by
    // comparing the sides.
    if (x1 < x0 || right <= left || bottom <= top)
        return {quad.rect.left, quad.rect.top, quad.rect.left - 1.0f, quad.rect.top - 1.0f};
    // x1 and y1 are the last solid column and row, while `toScreen` takes exclusive ends, hence
    // the + 1.
    return toScreen(quad, texture, x0, y0, x1 + 1, y1 + 1);
}

ScreenPictures::Rect ScreenPictures::toScreen(const GsScreenRecorder::Quad& quad,
                                              const Sheet& texture, int x0, int y0, int x1, int y1)
{
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    const float left = std::min(quad.s0, quad.s1) * w, right = std::max(quad.s0, quad.s1) * w;
    const float top = (1.0f - std::max(quad.t0, quad.t1)) * h;
    const float bottom = (1.0f - std::min(quad.t0, quad.t1)) * h;
    if (right <= left || bottom <= top)
        return quad.rect;
    // Texels to the quad, mirrored where the coordinates run backwards.
    const float across = (quad.rect.right - quad.rect.left) / (right - left);
    const float down = (quad.rect.bottom - quad.rect.top) / (bottom - top);
    // Offsets from the quad's left edge, as if it were not mirrored. With a 64 texel texture shown
    // whole on a quad 128 units wide, `across` is 2, and columns [8, 24) give 16 to 48.
    float sx0 = (static_cast<float>(x0) - left) * across,
          sx1 = (static_cast<float>(x1) - left) * across;
    float sy0 = (static_cast<float>(y0) - top) * down,
          sy1 = (static_cast<float>(y1) - top) * down;
    // Mirroring measures the offsets from the other side, and the ends trade places so that left
    // stays below right: 16 to 48 on a width of 128 becomes 80 to 112.
    if (quad.s0 > quad.s1)
    {
        const float width = quad.rect.right - quad.rect.left;
        std::tie(sx0, sx1) = std::pair(width - sx1, width - sx0);
    }
    // The upright case has t0 above t1, because t 1 is the top row. A t that grows down the screen
    // therefore means the picture is upside down.
    if (quad.t0 < quad.t1)
    {
        const float height = quad.rect.bottom - quad.rect.top;
        std::tie(sy0, sy1) = std::pair(height - sy1, height - sy0);
    }
    // Held to the quad, since the texel rectangle may reach past the part of the texture that the
    // quad shows, as the frame's inner edge can in `inside`.
    return {std::max(quad.rect.left, quad.rect.left + sx0),
            std::max(quad.rect.top, quad.rect.top + sy0),
            std::min(quad.rect.right, quad.rect.left + sx1),
            std::min(quad.rect.bottom, quad.rect.top + sy1)};
}

namespace
{

// Two texels differ plainly: a channel (alpha too) apart by more than this.
constexpr int kPlainStep = 24;

// Compares channel by channel and does not add the differences up: 100 against 124 is still alike,
// 100 against 125 is apart. The casts to int let a difference go below zero before its absolute
// value is taken.
bool plainlyApart(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16, 24})
        if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) >
            kPlainStep)
            return true;
    return false;
}

} // namespace

ScreenPictures::Frame ScreenPictures::frameOf(const Sheet& texture)
{
    // Keyed by the picture's address, so `texture` must be the entry held in `m_pictures`, as
    // `picture` returns it, and not a copy.
    const auto found = m_frames.find(&texture);
    if (found != m_frames.end())
        return found->second;
    const int w = static_cast<int>(texture.width), h = static_cast<int>(texture.height);
    const auto at = [&](int x, int y)
    { return texture.image.pixelRgba(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0); };
    // Walks in from (x, y) by (dx, dy) along the middle of a side while the texels keep the
    // edge's colour; the band counts when it ends in a sharp step before the middle (a fill
    // that only drifts away from the edge's colour, as a gradient does, is no frame).
    const auto band = [&](int x, int y, int dx, int dy, int limit)
    {
        const uint32_t edge = at(x, y);
        int n = 1;
        // Each texel is compared with the outermost one, not with its neighbour, so a slow drift
        // ends the walk as well. The step test below then sorts out the two cases.
        while (n < limit && !plainlyApart(at(x + dx * n, y + dy * n), edge))
            ++n;
        // With three white texels and then a black one, the walk stops at n = 3 and the last pair
        // is far apart, so the band is 3 wide. With a gradient of 5 a texel it stops at n = 5,
        // where the difference is 25, but the last pair differs by only 5, so there is no band.
        const bool step = n < limit && plainlyApart(at(x + dx * n, y + dy * n),
                                                    at(x + dx * (n - 1), y + dy * (n - 1)));
        // The edge itself must be solid, so a clear margin around a picture is not taken for a
        // frame.
        return step && (edge >> 24) >= 128 ? n : 0;
    };
    Frame frame;
    // From 4 texels up, half a side is at least 2, which leaves each walk at least one texel to
    // compare with the edge. Smaller pictures get no frame.
    if (w >= 4 && h >= 4)
    {
        // Each side is judged by a single line of texels through its middle, so corners and
        // ornaments elsewhere on the side have no influence.
        frame.left = band(0, h / 2, 1, 0, w / 2);
        frame.right = band(w - 1, h / 2, -1, 0, w / 2);
        frame.top = band(w / 2, 0, 0, 1, h / 2);
        frame.bottom = band(w / 2, h - 1, 0, -1, h / 2);
    }
    m_frames[&texture] = frame;
    return frame;
}

ScreenPictures::Rect ScreenPictures::inside(const GsScreenRecorder::Quad& quad)
{
    const Rect whole = solid(quad);
    const Sheet& texture = picture(quad.shaderUsed);
    if (!texture.read)
        return whole;
    const Frame frame = frameOf(texture);
    // A side without a band has width 0, so its limit is the texture's own edge and the overlap
    // taken below leaves `solid` as it was on that side.
    const Rect in = toScreen(quad, texture, frame.left, frame.top,
                             static_cast<int>(texture.width) - frame.right,
                             static_cast<int>(texture.height) - frame.bottom);
    // An overlap can only shrink, so an empty result from `solid` stays empty here.
    return {std::max(whole.left, in.left), std::max(whole.top, in.top),
            std::min(whole.right, in.right), std::min(whole.bottom, in.bottom)};
}

// `inked` is written only once ink has been found, so callers should read it only after a true
// result.
bool ScreenPictures::ink(const GsFont& font, const GsScreenRecorder::Glyph& glyph, Rect& inked)
{
    const Sheet& sheet = this->sheet(font);
    // Glyph coordinates must run forwards. Reversed or equal ones are refused, which also keeps
    // the divisions below away from zero.
    if (!sheet.read || glyph.s1 <= glyph.s0 || glyph.t1 <= glyph.t0)
        return false;
    const float w = static_cast<float>(sheet.width), h = static_cast<float>(sheet.height);
    // Glyph rows are t times the height with no flip, unlike the quads of panels and sprites.
    const TexelSpan span =
        texels(glyph.s0 * w, glyph.t0 * h, glyph.s1 * w, glyph.t1 * h, sheet.width, sheet.height);
    int left = span.x1, right = span.x0 - 1, top = span.y1, bottom = span.y0 - 1;
    for (int y = span.y0; y < span.y1; ++y)
        for (int x = span.x0; x < span.x1; ++x)
            if (coverage(sheet.image, x, y) >= kSeenCoverage)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return false;
    // Texels to screen units, by the quad's own mapping.
    const float across = (glyph.quad.right - glyph.quad.left) / ((glyph.s1 - glyph.s0) * w);
    const float down = (glyph.quad.bottom - glyph.quad.top) / ((glyph.t1 - glyph.t0) * h);
    // Example: a glyph covering texels 64 to 128 on a quad 32 units wide has a scale of 0.5. Ink
    // in columns 70 to 99 then runs from 3 to 18 units right of the quad's left edge, the end
    // being (100 - 64) * 0.5. The limits cut off what a partly shown edge texel adds outside the
    // quad.
    inked.left = std::max(glyph.quad.left,
                          glyph.quad.left + (static_cast<float>(left) - glyph.s0 * w) * across);
    inked.right =
        std::min(glyph.quad.right,
                 glyph.quad.left + (static_cast<float>(right + 1) - glyph.s0 * w) * across);
    inked.top =
        std::max(glyph.quad.top, glyph.quad.top + (static_cast<float>(top) - glyph.t0 * h) * down);
    inked.bottom = std::min(
        glyph.quad.bottom, glyph.quad.top + (static_cast<float>(bottom + 1) - glyph.t0 * h) * down);
    // A quad without width or height squeezes the rectangle to nothing, which counts as no ink.
    return inked.right > inked.left && inked.bottom > inked.top;
}

int ScreenPictures::inkAt(const GsFont& font, const GsScreenRecorder::Glyph& glyph, float x,
                          float y)
{
    const Rect& r = glyph.quad;
    // The right and bottom edges are left out, so a point on the border of two adjoining quads
    // belongs to one of them. Passing this test also means the quad has a width and a height to
    // divide by below.
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return -1;
    const Sheet& sheet = this->sheet(font);
    if (!sheet.read || glyph.s1 <= glyph.s0 || glyph.t1 <= glyph.t0)
        return -1;
    // s from s0 at the left to s1 at the right, t from t0 at the top to t1 at the bottom, as
    // the glyph's quad maps its rectangle of the sheet.
    const float s = glyph.s0 + (glyph.s1 - glyph.s0) * (x - r.left) / (r.right - r.left);
    const float t = glyph.t0 + (glyph.t1 - glyph.t0) * (y - r.top) / (r.bottom - r.top);
    // On a sheet 256 wide, a quad from 100 to 110 with s from 0.5 to 0.75 shows s 0.6 at x 104,
    // which is 153.6 and so column 153.
    const auto column = static_cast<int>(std::floor(s * static_cast<float>(sheet.width)));
    const auto row = static_cast<int>(std::floor(t * static_cast<float>(sheet.height)));
    if (column < 0 || row < 0 || column >= static_cast<int>(sheet.width) ||
        row >= static_cast<int>(sheet.height))
        return -1;
    // 0 is a real answer here, a clear texel inside the quad, and differs from the -1 given when
    // there is nothing to look up.
    return static_cast<int>(coverage(sheet.image, column, row));
}

bool ScreenPictures::glyphCut(const GsFont& font, const GsScreenRecorder::Glyph& glyph)
{
    const Sheet& sheet = this->sheet(font);
    const GsFontGlyph* whole = font.glyph(glyph.code);
    if (!sheet.read || !whole)
        return false;
    const float w = static_cast<float>(sheet.width), h = static_cast<float>(sheet.height);
    // This is the glyph's full rectangle as the font holds it. The drawn glyph's own coordinates,
    // taken next, may cover only a part of it.
    const TexelSpan span = texels(whole->first.x * w, whole->first.y * h, whole->second.x * w,
                                  whole->second.y * h, sheet.width, sheet.height);
    const float left = std::min(glyph.s0, glyph.s1) * w, right = std::max(glyph.s0, glyph.s1) * w;
    const float top = std::min(glyph.t0, glyph.t1) * h, bottom = std::max(glyph.t0, glyph.t1) * h;
    int shown = 0, cut = 0;
    for (int y = span.y0; y < span.y1; ++y)
        for (int x = span.x0; x < span.x1; ++x)
        {
            if (coverage(sheet.image, x, y) < kSeenCoverage)
                continue;
            // A texel belongs to the side its centre is on. If the drawn part ends at 15.4, column
            // 14 with its centre at 14.5 is shown and column 15 with its centre at 15.5 is cut.
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            (cx > left && cx < right && cy > top && cy < bottom ? shown : cut) += 1;
        }
    // Both counts are needed: a glyph clipped away entirely is not cut, and neither is one that
    // lost only texels without visible ink.
    return shown > 0 && cut > 0;
}

double ScreenPictures::solidShare(const GsScreenRecorder::Quad& quad, const Rect& area)
{
    const Rect& r = quad.rect;
    const Rect cut{std::max(r.left, area.left), std::max(r.top, area.top),
                   std::min(r.right, area.right), std::min(r.bottom, area.bottom)};
    // An area that merely touches the quad's edge counts as a miss. This comes before the texture
    // is looked up, so a miss gives 0 even when the picture cannot be read.
    if (cut.right <= cut.left || cut.bottom <= cut.top || r.right <= r.left || r.bottom <= r.top)
        return 0.0;
    const Sheet& texture = picture(quad.shaderUsed);
    // Treats an unreadable picture as solid throughout, in line with `solid`, which returns the
    // whole quad for it.
    if (!texture.read)
        return 1.0;
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    // Screen to texture: s runs from s0 at the left to s1 at the right, t from t0 at the top to
    // t1 at the bottom, and row 0 of the picture is t 1.
    const auto sAt = [&](float x)
    { return quad.s0 + (quad.s1 - quad.s0) * (x - r.left) / (r.right - r.left); };
    const auto tAt = [&](float y)
    { return quad.t0 + (quad.t1 - quad.t0) * (y - r.top) / (r.bottom - r.top); };
    const float sA = sAt(cut.left) * w, sB = sAt(cut.right) * w;
    const float rowA = (1.0f - tAt(cut.top)) * h, rowB = (1.0f - tAt(cut.bottom)) * h;
    // Mirrored coordinates put the larger value first, so the ends are sorted before the span is
    // built.
    const TexelSpan span = texels(std::min(sA, sB), std::min(rowA, rowB), std::max(sA, sB),
                                  std::max(rowA, rowB), texture.width, texture.height);
    int solidTexels = 0, all = 0;
    for (int y = span.y0; y < span.y1; ++y)
        for (int x = span.x0; x < span.x1; ++x)
        {
            // A texel that the area only grazes weighs as much as one it covers fully, so for a
            // small area the share is coarse.
            ++all;
            solidTexels += coverage(texture.image, x, y) >= 128;
        }
    // The span can be empty although the area meets the quad, when the coordinates there lie
    // outside the texture.
    return all == 0 ? 0.0 : static_cast<double>(solidTexels) / all;
}

bool ScreenPictures::texel(const GsScreenRecorder::Quad& quad, float x, float y, uint32_t& rgba)
{
    const Rect& r = quad.rect;
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return false;
    const Sheet& texture = picture(quad.shaderUsed);
    if (!texture.read)
        return false;
    // As solidShare: s from s0 at the left to s1 at the right, t from t0 at the top to t1 at
    // the bottom, row 0 of the picture at t 1.
    const float s = quad.s0 + (quad.s1 - quad.s0) * (x - r.left) / (r.right - r.left);
    const float t = quad.t0 + (quad.t1 - quad.t0) * (y - r.top) / (r.bottom - r.top);
    const auto column = static_cast<int>(std::floor(s * static_cast<float>(texture.width)));
    // The flip comes before the rounding: on a picture 64 rows high, t 0.75 gives row 16.
    const auto row = static_cast<int>(std::floor((1.0f - t) * static_cast<float>(texture.height)));
    // Coordinates outside the texture are not wrapped round; such a point has no texel and `rgba`
    // stays as it was.
    if (column < 0 || row < 0 || column >= static_cast<int>(texture.width) ||
        row >= static_cast<int>(texture.height))
        return false;
    rgba = texture.image.pixelRgba(static_cast<uint32_t>(column), static_cast<uint32_t>(row), 0);
    return true;
}

// Works in three passes: label every connected shape of ink, note which glyphs read each shape,
// then judge each glyph. An empty result means that no glyph broke the rule.
std::vector<std::string> ScreenPictures::glyphsReadingOthers(const GsFont& font)
{
    std::vector<std::string> faults;
    const Sheet& sheet = this->sheet(font);
    if (!sheet.read)
        return {std::string(font.name().c_str()) + ": its sheet cannot be read"};
    const int width = static_cast<int>(sheet.width), height = static_cast<int>(sheet.height);

    // The shapes of ink: texels with any coverage, joined to their eight neighbours.
    std::vector<int> shape(static_cast<size_t>(width * height), -1);
    std::vector<TexelSpan> bounds;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Texels already labelled belong to a shape found earlier, so each shape is started
            // once, from its first texel in row order.
            if (!sheet.inked(x, y) || shape[static_cast<size_t>(y * width + x)] >= 0)
                continue;
            // The label is also the shape's index in `bounds`, which holds because its box is
            // pushed before the next shape begins.
            const int label = static_cast<int>(bounds.size());
            TexelSpan box{x, y, x + 1, y + 1};
            std::vector<std::pair<int, int>> open = {{x, y}};
            shape[static_cast<size_t>(y * width + x)] = label;
            // Fills the shape from a list of its own rather than by recursion, so a large shape
            // cannot exhaust the call stack.
            while (!open.empty())
            {
                const auto [cx, cy] = open.back();
                open.pop_back();
                box = {std::min(box.x0, cx), std::min(box.y0, cy), std::max(box.x1, cx + 1),
                       std::max(box.y1, cy + 1)};
                for (int ny = cy - 1; ny <= cy + 1; ++ny)
                    for (int nx = cx - 1; nx <= cx + 1; ++nx)
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                            shape[static_cast<size_t>(ny * width + nx)] < 0 && sheet.inked(nx, ny))
                        {
                            // Labelled when it is put on the list, not when it is taken off, so no
                            // texel is listed twice.
                            shape[static_cast<size_t>(ny * width + nx)] = label;
                            open.emplace_back(nx, ny);
                        }
            }
            bounds.push_back(box);
        }

    // What each glyph's quad can read, and which glyphs read each shape.
    std::vector<std::set<int>> readers(bounds.size());
    std::map<int, TexelSpan> reads;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int code = 0; code <= 255; ++code)
    {
        const GsFontGlyph* glyph = font.glyph(code);
        if (!glyph)
            continue;
        // Widened on all four sides: a glyph stored at columns 10 to 20 reads [9, 21), less
        // whatever falls off the sheet.
        const TexelSpan span =
            texels(glyph->first.x * w - kFilterReach, glyph->first.y * h - kFilterReach,
                   glyph->second.x * w + kFilterReach, glyph->second.y * h + kFilterReach,
                   sheet.width, sheet.height);
        reads[code] = span;
        for (int y = span.y0; y < span.y1; ++y)
            for (int x = span.x0; x < span.x1; ++x)
                if (const int label = shape[static_cast<size_t>(y * width + x)]; label >= 0)
                    readers[static_cast<size_t>(label)].insert(code);
    }
    // Needs the loop above to be finished, since a glyph with a higher code may read the same
    // shape.
    for (const auto& [code, span] : reads)
    {
        std::string fault;
        std::set<int> seen;
        for (int y = span.y0; y < span.y1; ++y)
            for (int x = span.x0; x < span.x1; ++x)
            {
                const int label = shape[static_cast<size_t>(y * width + x)];
                // A shape has many texels in the span but is judged once for each glyph.
                if (label < 0 || !seen.insert(label).second)
                    continue;
                const TexelSpan& box = bounds[static_cast<size_t>(label)];
                // A shape whose box reaches past the span is read only in part. With a span of [9,
                // 21), ink in columns [18, 22) is reported.
                if (box.x0 < span.x0 || box.y0 < span.y0 || box.x1 > span.x1 || box.y1 > span.y1)
                    fault += " cuts the ink at texels (" + std::to_string(box.x0) + ", " +
                             std::to_string(box.y0) + ")-(" + std::to_string(box.x1) + ", " +
                             std::to_string(box.y1) + ");";
                // A shared shape is reported from both sides, so two glyphs reading the same ink
                // each get a line that names the other.
                for (int other : readers[static_cast<size_t>(label)])
                    if (other != code)
                        fault += " reads ink glyph " + std::to_string(other) + " reads too;";
            }
        if (!fault.empty())
            faults.push_back(std::string(font.name().c_str()) + ", glyph " + std::to_string(code) +
                             " (texels " + std::to_string(span.x0) + ".." +
                             std::to_string(span.x1) + "):" + fault);
    }
    return faults;
}
