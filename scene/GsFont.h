#pragma once

#include "base/BcString.h"
#include "render/RcResource.h"
#include "scene/GsFontGlyph.h"

#include <cstdint>
#include <map>

class BcTokeniser;
class GsBitmap;
class GsFontPrintState;
class GsScreenRecorder;
class RcShader;

// A bitmap font read from a ".font" script: a sheet (a bitmap) and, per character code, the
// sheet's rectangle, the advance and the drawn size. It prints text on the 640 x 480 virtual
// screen (origin top left, y down) with word wrap, alignment, a drop shadow and a clip, as its
// current print state says. Character codes are bytes 0 to 255, in layout and drawing alike.
//
// Reference counted: GsFontManager::load adds one reference per call; the last release
// deletes the font, which then leaves the manager's list. Printing uses the manager's shared
// scratch, so it is not reentrant. Main thread only.
class GsFont : public RcResource
{
    BC_DECLARE_CLASS(GsFont, RcResource)

public:
    explicit GsFont(const BcString& name);
    ~GsFont() override;

    // Reads the block that follows the "font" line: "{", then "bitmap", "spacewidth",
    // "maxwidth", "maxheight" and "fontchar" entries until "}". Lines with an unknown keyword
    // or the wrong number of tokens are skipped; brace errors are recorded on the tokeniser.
    void readFontBlock(BcTokeniser& tokeniser);

    // Null selects the shared default state. The state is not owned.
    void setPrintState(GsFontPrintState* state);
    GsFontPrintState& printState() const { return *m_printState; }

    // Formats (printf) and prints in the box; width 0 does not wrap, and with width and
    // height 0 the alignment flags align on the point (x, y).
    void printInBox(float x, float y, float width, float height, float depth, const char* format,
                    ...) __attribute__((format(printf, 7, 8)));
    void printInBoxAt(int32_t x, int32_t y, int32_t width, int32_t height, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    void printAt(float x, float y, float depth, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void print(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Prints ready text (a string-table entry) as printInBox does, without formatting it.
    void printText(float x, float y, float width, float height, float depth, const char* text);
    // Lines of the formatted text wrapped at `width`, times maxheight.
    float textHeight(float width, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // The pen's move after a character: spacewidth for a space, the glyph's advance, else
    // maxwidth.
    int64_t charWidth(uint8_t code) const;
    // Lays the scratch text out for the wrap width (wrapping when above 0) into the scratch
    // line tables; returns the number of lines kept (at most 64).
    uint32_t layout(float wrapWidth) const;
    // Puts one glyph's quad at (x, y) (virtual units, top left), cut by the clip when it is on.
    void drawChar(uint8_t code, float x, float y, float depth) const;

    const BcString& name() const { return m_name; }
    GsBitmap* bitmap() const { return m_bitmap; }
    void setBitmap(GsBitmap* bitmap) { m_bitmap = bitmap; }
    int32_t maxWidth() const { return m_maxWidth; }
    uint32_t maxHeight() const { return m_maxHeight; }
    int32_t spaceWidth() const { return m_spaceWidth; }
    // The glyph of `code`, or null.
    const GsFontGlyph* glyph(int32_t code) const;
    uint32_t glyphCount() const { return static_cast<uint32_t>(m_glyphs.size()); }

private:
    // Where a glyph drawn at (x, y) lands and the part of the sheet it shows.
    struct PlacedGlyph
    {
        float left, top, right, bottom;
        float s0, t0, s1, t1;
    };

    void readGlyphBlock(BcTokeniser& tokeniser, int32_t code);
    // The glyph's quad at (x, y), cut by the clip when it is on, as drawChar draws it; false
    // when the clip leaves nothing of it. For the screen recorder: drawChar keeps its own copy
    // of the cut, so that printing is as small as it was and is inlined where it runs.
    bool placeGlyph(const GsFontGlyph& glyph, float x, float y, PlacedGlyph& placed) const;
    // Calls place(code, x, y) for every character of the scratch text, laid out in
    // `lineCount` lines, where printing draws it.
    template <class Place>
    void placeLines(float x, float y, float width, float height, uint32_t lineCount,
                    Place place) const;
    // Tells the screen recorder about the print of the scratch text just drawn: its box and
    // the quad of every glyph of both passes.
    void recordScratch(GsScreenRecorder& recorder, float x, float y, float width,
                       float height) const;
    // Prints the scratch text: the shadow pass, then the text itself.
    void printScratch(float x, float y, float width, float height, float depth);
    void printLines(float x, float y, float width, float height, float depth);
    // Takes a full-screen view with identity matrices and opens a batch for the sheet's
    // current shader; null (nothing opened) without one.
    RcShader* beginPrint() const;

    BcString m_name;
    GsBitmap* m_bitmap = nullptr;
    int32_t m_maxWidth = 0;
    uint32_t m_maxHeight = 0;
    int32_t m_spaceWidth = 0;
    std::map<int32_t, GsFontGlyph> m_glyphs;
    GsFontPrintState* m_printState;
};
