#pragma once

#include "base/BcObject.h"
#include "base/BcVector2.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"

#include <cstdint>

class GsBitmap;
class RcShader;

// A tinted, textured quad drawn through the freeform batcher with its own shader or its
// bitmap's current shader. Its size is in units of the 640 x 480 virtual screen; its position
// is in the clip space of the view it is drawn in (x -1 left to 1 right, y -1 bottom to 1 top).
//
// Corners: 0 upper left, 1 upper right, 2 lower left, 3 lower right; a quad is the triangles
// (0, 1, 2) and (1, 3, 2). The sprite owns neither its bitmap nor its shader.
class GsSprite : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsSprite)

public:
    static constexpr float kDepth = 0.1f;

    // No bitmap or shader, colour (1, 1, 1, 1), size (1, 1), texture corners (0, 1),
    // (1, 1), (0, 0), (1, 0).
    GsSprite();
    GsSprite(const GsSprite&) = delete;
    GsSprite& operator=(const GsSprite&) = delete;
    virtual ~GsSprite() = default;

    void setBitmap(GsBitmap* bitmap) { m_bitmap = bitmap; }
    GsBitmap* bitmap() const { return m_bitmap; }
    // When set, drawn with instead of the bitmap's current shader.
    void setShader(RcShader* shader) { m_shader = shader; }
    RcShader* shader() const { return m_shader; }
    void setColour(const RcColour& colour) { m_colour.assign(colour); }
    const RcColour& colour() const { return m_colour; }
    float alpha() const { return m_colour.alpha(); }
    void setAlpha(float alpha) { m_colour.setAlpha(alpha); }
    // Width and height in virtual-screen units, overwritten in place by callers.
    BcVector2& size() { return m_size; }
    const BcVector2& size() const { return m_size; }
    // Screen mode: every later draw is confined to the rectangle (virtual-screen units, lower
    // left corner and size, y up from the bottom of the screen as the sprite positions);
    // what lies outside is cut off, its texture with it. Rotated draws are not confined.
    void setScreenRect(float x, float y, float width, float height);
    void clearScreenRect() { m_screenMode = false; }
    bool screenMode() const { return m_screenMode; }
    // Corner `index`'s (0 to 3) texture coordinate.
    BcVector2& texCoord(int index) { return m_texCoords[index]; }
    const BcVector2& texCoord(int index) const { return m_texCoords[index]; }

    // The shader a draw uses: the sprite's own, else its bitmap's current one (or null,
    // when nothing is drawn).
    RcShader* drawShader() const;
    // The common start of a draw: flushes the batcher when its batch is for another shader;
    // with screenView 1 takes a view of its own over the whole screen with identity
    // matrices; without an open batch gives the latest draw entry the identity transform
    // (unless keepTransform, or it has it already) and opens one. Returns the shader, or
    // null when there is none (nothing is opened).
    RcShader* beginDraw(int32_t keepTransform, int32_t screenView);
    // Centred on `position` (anchorBottom 0) or standing on it (anchorBottom 1), turned
    // clockwise on a y-up screen by a positive `rotation` (radians); depth 0.1 + position.z.
    void draw(const BcVector3& position, float rotation, int32_t keepTransform, int32_t screenView,
              int32_t anchorBottom);
    // One quad with the corners exactly as given.
    void drawCorners(const BcVector3& c0, const BcVector3& c1, const BcVector3& c2,
                     const BcVector3& c3, int32_t keepTransform, int32_t screenView);

    // The tint as a vertex colour: each channel times 255, rounded and held to 0..255.
    uint32_t packedColour() const { return m_colour.toArgb(); }

private:
    void addQuad(const BcVector3 corners[4]) const;
    void addQuad(const BcVector3 corners[4], const BcVector2 texCoords[4]) const;
    // Cuts an axis-aligned quad (clip space) to the screen rectangle; false when nothing of
    // it is left.
    bool confine(BcVector3 corners[4], BcVector2 texCoords[4]) const;

    GsBitmap* m_bitmap = nullptr;
    RcShader* m_shader = nullptr;
    RcColour m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    BcVector2 m_size{1.0f, 1.0f};
    BcVector2 m_texCoords[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    bool m_screenMode = false;
    float m_screenRect[4] = {}; // x, y, width, height
};
