#pragma once

#include "scene/GsScreenRecorder.h"

#include <string>
#include <unordered_map>
#include <vector>

class ScreenPictures;
class RcShader;
class ScreenFindings;

// The rules every printed text of a screen keeps, judged from what the 2-D layer recorded
// while it drew one frame. Only what a player sees counts: glyphs that a panel or picture
// drawn later covers are left out, a glyph's extent is its ink, not its whole cell, and a
// panel's or picture's extent is the part its texture fills.
//
// - on the screen: the ink (the drop shadow too) lies within 640 x 480;
// - in its box: the ink of a text printed in a box lies inside the box (the width when it
//   wraps, the height when one is given);
// - on a panel: the ink lies inside one element of a panel movie drawn under it, at least
//   kPanelMargin from its edges, and no other panel drawn over that one runs into it (the
//   panel's own elements inside it, such as the highlight behind a label, do not count). A
//   text without a panel may stand on a backdrop (a sprite as large as a quarter of the screen,
//   solid under all its ink), or, printed in a box, apart from every panel (its box holds it);
// - over no picture: no sprite smaller than a backdrop drawn between that panel and the text
//   is solid under any of its glyphs;
// - no overlap: no glyph of one print covers a glyph of another;
// - inside the frame: the ink lies kPanelMargin inside the frame its panel's texture draws
//   along its edges (a band of the edges' colour), and so does every picture that reaches
//   into a panel;
// - whole: a clipped print shows no glyph cut in part;
// - apart on a row: no glyph comes within 8 px of a glyph of another print on its row, nor of
//   a picture seen over the text's panel (lying on it);
// - clear of the board: no picture of a party game's side panels lies on its board, and no
//   picture of its HUD on the board's numbers;
// - the HUD clear: no picture of a party game's HUD crosses a text or a side panel's picture.
class ScreenTextRules
{
public:
    using Rect = GsScreenRecorder::Rect;

    static constexpr float kPanelMargin = 2.0f;

    // Where the renderer draws a quad or a print: its shader's place in the shader manager's
    // list (sorted by sort order), then its place in the queue.
    struct DrawnAt
    {
        int shader = -1;
        uint32_t order = 0;
        bool after(const DrawnAt& other) const;
    };

    // The recorded quads of a frame with the part of each that its texture fills and where
    // each is drawn.
    struct Frame
    {
        const std::vector<GsScreenRecorder::Quad>& quads;
        std::vector<Rect> solid;
        std::vector<DrawnAt> at;
        std::unordered_map<const RcShader*, int> places;
        DrawnAt drawnAt(const RcShader* shader, uint32_t order) const;
    };

    // A printed text as a player sees it: its visible glyphs' ink, with the shadow's apart.
    struct SeenText
    {
        const GsScreenRecorder::Print* print = nullptr;
        DrawnAt at;
        std::vector<Rect> ink;       // one rect a visible glyph
        std::vector<Rect> shadowInk; // the shadow's glyphs
        Rect bounds;                 // of ink
        // The panel element it lies on (its index in the recorder's quads), or -1.
        int panel = -1;
    };

    // Checks the frame the recorder holds; findings go to `findings` under `screen`.
    // `scrolling` for a text that scrolls through its window, whose edge cuts its lines as
    // they pass (the "whole" rule is left out). `hud` names the movies of a party game's HUD.
    // `box` is a box opened over the screen (a question's): what it covers of the pictures
    // drawn before it is hidden by it, not framed.
    static void check(const GsScreenRecorder& recorder, const Frame& frame,
                      ScreenPictures& pictures, const std::string& screen, ScreenFindings& findings,
                      bool scrolling = false, const std::vector<const void*>& hud = {},
                      const void* box = nullptr);
    // The rules of a party game's HUD alone (clear of the board's numbers; clear of the texts
    // and the side panels' pictures), for a frame of a game whose HUD movies are `hud`.
    static void checkHud(const GsScreenRecorder& recorder, const Frame& frame,
                         ScreenPictures& pictures, const std::vector<const void*>& hud,
                         const std::string& screen, ScreenFindings& findings);

    static Frame frameOf(const GsScreenRecorder& recorder, ScreenPictures& pictures);
    // The texts of the frame as a player sees them (prints with no visible ink left out).
    static std::vector<SeenText> seenTexts(const GsScreenRecorder& recorder, const Frame& frame,
                                           ScreenPictures& pictures);

    static std::string describe(const SeenText& text);
    // The area two rectangles share; 0 when they do not overlap.
    static float overlapArea(const Rect& a, const Rect& b);

    // The opaque quad drawn over `print` that covers most of its ink (its index in the frame's
    // quads), or -1 when nothing drawn over it covers any of its ink; `inked` receives the
    // bounds of its ink.
    static int coveredBy(const GsScreenRecorder::Print& print, const Frame& frame,
                         ScreenPictures& pictures, Rect& inked);
    static std::string describeQuad(const Frame& frame, size_t quad);
};
