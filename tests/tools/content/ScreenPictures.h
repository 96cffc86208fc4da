#pragma once

#include "base/BcImage.h"
#include "scene/GsScreenRecorder.h"

#include <map>
#include <string>
#include <vector>

class GsFont;
class RcShader;

// The pictures the game drew 2-D quads with, read from the files their shaders map: the sheets
// of the fonts, to tell where a drawn glyph has ink and whether a glyph's quad reads only its
// own ink, and the textures of panels and sprites, to tell which part of a quad is solid.
class ScreenPictures
{
public:
    using Rect = GsScreenRecorder::Rect;

    // The part of a panel element's or a sprite's quad that its texture fills (alpha of a half
    // or more), in screen units; the whole quad when the texture cannot be read, an empty
    // rectangle (right below left) when nothing of it is solid.
    Rect solid(const GsScreenRecorder::Quad& quad);
    // The part of a panel element's quad inside its texture's frame: the band of texels of the
    // edges' colour along each side, set off plainly from the texel inside it. A texture without
    // such a band on a side has no frame there; without any, this is `solid`.
    Rect inside(const GsScreenRecorder::Quad& quad);
    // The share of the texels under `area` (screen units, held to the quad) that are solid;
    // 1 when the texture cannot be read, 0 when the area misses the quad.
    double solidShare(const GsScreenRecorder::Quad& quad, const Rect& area);
    // The texel (0xAABBGGRR) of the quad's texture that the screen point (x, y) shows, by the
    // quad's texture coordinates; false when the point misses the quad or the texture cannot
    // be read.
    bool texel(const GsScreenRecorder::Quad& quad, float x, float y, uint32_t& rgba);

    // The part of a drawn glyph's quad that shows ink (coverage above a quarter), in screen
    // units; false when the quad shows none or the font's sheet cannot be read.
    bool ink(const GsFont& font, const GsScreenRecorder::Glyph& glyph, Rect& inked);

    // The coverage (0-255) of the glyph's ink that the screen point (x, y) shows, by the glyph
    // quad's texture coordinates; -1 when the point misses the quad or the sheet cannot be read.
    int inkAt(const GsFont& font, const GsScreenRecorder::Glyph& glyph, float x, float y);
    // True when the glyph's quad was cut (by its print's clip) so that part of the glyph's ink
    // is left out while some of it shows.
    bool glyphCut(const GsFont& font, const GsScreenRecorder::Glyph& glyph);

    // For every glyph of `font`: the texels its quad can read (its rectangle as the font
    // reader stored it, widened by the half texel a filtered sample reaches past an edge, and
    // one more for the next coarser mip level) must hold only whole shapes of ink that no other
    // glyph's quad reads. One line per glyph that breaks this; a line for a font whose sheet
    // cannot be read.
    std::vector<std::string> glyphsReadingOthers(const GsFont& font);

private:
    struct Sheet
    {
        bool read = false;
        BcImage image;
        uint32_t width = 0, height = 0;
        bool inked(int x, int y) const;
    };
    const Sheet& sheet(const GsFont& font);
    const Sheet& picture(const RcShader* shader);
    // The frame's width in texels on each side (left, top, right, bottom) of a read picture.
    struct Frame
    {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Frame frameOf(const Sheet& texture);
    // The texel rectangle [x0, x1) x [y0, y1) of the quad's texture in screen units.
    static Rect toScreen(const GsScreenRecorder::Quad& quad, const Sheet& texture, int x0, int y0,
                         int x1, int y1);

    std::map<const GsFont*, Sheet> m_sheets;
    std::map<std::string, Sheet> m_pictures;
    std::map<const Sheet*, Frame> m_frames;
    // The texture read last and its picture (std::map keeps its entries where they are).
    const void* m_lastTexture = nullptr;
    const Sheet* m_lastPicture = nullptr;
};
