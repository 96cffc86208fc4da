#pragma once

#include "scene/GsScreenRecorder.h"
#include "tests/tools/content/ScreenTextRules.h"

#include <cstdint>
#include <string>
#include <vector>

class ScreenPictures;

namespace sys
{
class HeadlessPresenter;
}

// What a player sees of the frame shown, judged from its pixels where the recording says what
// was drawn: how bright a row is, whether lettering stands out from the ground around it, and
// whether a panel hides what lies under it. Positions are in the game's 640 x 480 screen units,
// whatever the size of the frame shown.
class ScreenLooks
{
public:
    using Rect = GsScreenRecorder::Rect;

    // Near-white: each channel at least this bright.
    static constexpr uint32_t kWhiteLevel = 200;

    // The frame `shown` presented last; a null or empty one shows nothing.
    explicit ScreenLooks(const sys::HeadlessPresenter* shown);

    bool empty() const { return m_pixels == nullptr; }
    // The shown pixel (0x00RRGGBB) under a screen point; 0 off the screen.
    uint32_t pixel(float x, float y) const;
    static double luminance(uint32_t rgb);
    static bool nearWhite(uint32_t rgb);
    // The median brightness (0-255) over `r`; -1 when nothing of it is shown.
    double medianLevel(const Rect& r) const;

    // Lettering read against its ground: the pixels (screen-unit centres) of a text's or a
    // picture's letters, and those of the ground between and around them.
    struct Lettering
    {
        int letterPixels = 0;
        int groundPixels = 0;
        int whiteLetters = 0;     // letter pixels shown near-white
        int whiteGround = 0;      // ground pixels shown near-white
        double letterLevel = 0.0; // the mean brightness of the letter pixels
    };
    // The glyph quads of a print: a pixel is a letter's where its glyph has ink (a quarter of
    // full coverage or more), ground where it has none; pixels that `covered` holds (drawn over
    // the text) are left out.
    Lettering lettering(ScreenPictures& pictures, const GsScreenRecorder::Print& print,
                        const std::vector<Rect>& covered) const;
    // The part `band` of a picture with lettering: a pixel is a letter's where the texel is
    // solid, ground where it is see-through.
    Lettering lettering(ScreenPictures& pictures, const GsScreenRecorder::Quad& picture,
                        const Rect& band) const;

    // How a panel hides what was drawn under it (the 3-D scene included). Inside the panel's
    // frame, on each row where the panel's texture is one colour, the pixels shown should be
    // one colour too; those of anything drawn over the panel (quads and the glyphs in
    // `glyphs`) are left out. The row that varies most: the spread of its brightness (the
    // 95th less the 5th percentile), its darkest and brightest blue at those places, and its y
    // (-1 when no row of one colour was seen).
    struct ShowThrough
    {
        double levels = 0.0;
        int row = -1;
        uint32_t darkBlue = 0, brightBlue = 0;
    };
    ShowThrough showThrough(const ScreenTextRules::Frame& frame, ScreenPictures& pictures,
                            size_t panel, const std::vector<Rect>& glyphs) const;

private:
    const std::vector<uint32_t>* m_pixels = nullptr;
    uint32_t m_width = 0, m_height = 0;
    float m_sx = 1.0f, m_sy = 1.0f;
};
