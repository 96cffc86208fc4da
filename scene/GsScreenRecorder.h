#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcVector2.h"
#include "base/BcVector3.h"

#include <cstdint>
#include <string>
#include <vector>

class GsFlashElement;
class GsFlashMovie;
class GsFont;
class GsFontPrintState;
class GsSprite;
class RcShader;

// Where the 2-D layer put things on the screen: every text print with the quad of each glyph
// it drew, every element of a panel movie and every sprite, in the order they were queued.
// The renderer draws them shader by shader in the order of the shader manager's list (by sort
// order), and each shader's in the order they were queued.
// Tests that look at a screen as a player does read it between two frames.
//
// Nothing is recorded unless the recorder exists: the drawing code asks active() once per
// print, movie or sprite, and does no other work while it is null. Whoever creates it (a
// test) empties it with clear() before each frame it wants to read and destroys it when done.
// Positions are in units of the 640 x 480 virtual screen, origin top left, y down. Main
// thread only; a test reads it while the game stands still between two frames.
class GsScreenRecorder : public BcSingletonObject<GsScreenRecorder>
{
public:
    struct Rect
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    struct Glyph
    {
        uint8_t code = 0;
        bool shadow = false; // drawn by the shadow pass
        Rect quad;           // after the clip
        float s0 = 0.0f, t0 = 0.0f, s1 = 0.0f, t1 = 0.0f;
    };

    // One print call: the text as formatted and the box it was given (width and height 0
    // for a print at a point).
    struct Print
    {
        uint32_t order = 0;                   // among all prints and quads of the recording
        uint32_t sort = 0;                    // the sort order of the font sheet's shader
        const RcShader* shaderUsed = nullptr; // that shader
        const GsFont* font = nullptr;
        std::string text;
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        int32_t flags = 0;
        bool clipped = false;
        Rect clip;
        std::vector<Glyph> glyphs;
    };

    enum class QuadKind
    {
        panel,  // an element of a panel movie
        sprite, // a 2-D sprite
    };

    struct Quad
    {
        uint32_t order = 0;
        uint32_t sort = 0; // the sort order of its shader: higher sorts are drawn over it
        QuadKind kind = QuadKind::panel;
        std::string owner;            // the movie's name, or the sprite's bitmap (else shader) name
        const void* source = nullptr; // the movie or the sprite that drew it
        std::string shader;           // the shader drawn with
        const RcShader* shaderUsed = nullptr; // that shader
        uint32_t element = 0;                 // the element's index in its movie
        Rect rect;                            // the corners' bounds
        // The texture coordinates of corners 0 (upper left) and 3 (lower right).
        float s0 = 0.0f, t0 = 1.0f, s1 = 1.0f, t1 = 0.0f;
        float alpha = 1.0f;
    };

    GsScreenRecorder();
    ~GsScreenRecorder() override;

    // The recorder while one exists, else null (nothing is recorded then): one load of a
    // pointer, as the drawing code asks for every print, movie and sprite.
    static GsScreenRecorder* active() { return s_active; }

    // Starts a print of `text` (already formatted) with the state it is printed in; the
    // glyphs that follow belong to it.
    void beginPrint(const GsFont& font, const char* text, float x, float y, float width,
                    float height, const GsFontPrintState& state);
    void setShadowPass(bool shadow) { m_shadowPass = shadow; }
    // A glyph quad of the print begun last, as drawn.
    void addGlyph(uint8_t code, const Rect& quad, float s0, float t0, float s1, float t1);
    // An element of a movie, corners in clip space.
    void addPanelElement(const GsFlashMovie& movie, uint32_t index, const GsFlashElement& element);
    // A sprite's quad, corners in clip space, with its texture coordinates.
    void addSprite(const GsSprite& sprite, const BcVector3 corners[4],
                   const BcVector2 texCoords[4]);

    // Forgets everything recorded so far.
    void clear();
    const std::vector<Print>& prints() const { return m_prints; }
    const std::vector<Quad>& quads() const { return m_quads; }

    // Clip space (x right, y up, -1..1) to the virtual screen.
    static Rect screenRect(const BcVector3 corners[4]);

private:
    // The one recorder while it exists; the singleton's holder owns it.
    static inline GsScreenRecorder* s_active = nullptr;

    std::vector<Print> m_prints;
    std::vector<Quad> m_quads;
    uint32_t m_order = 0;
    bool m_shadowPass = false;
};
