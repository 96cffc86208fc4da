/*
 * Draws a sprite as one quad through the shared freeform batcher. A draw first gets its shader and
 * an open batch from beginDraw, then works out four corners, cuts them to the screen rectangle if
 * one is set, and hands them to addQuad. That last step also reports the quad to the screen
 * recorder when one is active, so recordings hold corners and texture coordinates as drawn, after
 * the cut.
 */
#include "scene/GsSprite.h"

#include "render/RcFreeformBatcher.h"
#include "render/RcShaderManager.h"
#include "render/RcVertex.h"
#include "render/RcView.h"
#include "scene/GsBitmap.h"
#include "scene/GsScreenRecorder.h"

#include <algorithm>
#include <cmath>

GsSprite::GsSprite() = default;

RcShader* GsSprite::drawShader() const
{
    if (m_shader)
        return m_shader;
    return m_bitmap ? m_bitmap->currentShader() : nullptr;
}

RcShader* GsSprite::beginDraw(int32_t keepTransform, int32_t screenView)
{
    RcShader* shader = drawShader();
    if (!shader)
        return nullptr;
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    // Quads waiting for another shader are flushed before the view or transform below changes, so
    // they go out ahead of this sprite.
    if (!batcher->isBatchFor(shader))
        batcher->flush();
    RcShaderManager* shaders = RcShaderManager::instance();
    if (screenView == 1)
    {
        RcView* view = shaders->newView();
        view->viewport = RcViewport();
        view->projection.setIdentity();
        view->view.setIdentity();
    }
    // A batch still open here is carried on, so successive sprites with one shader share it. Its
    // transform is left as it is, and keepTransform has no effect.
    if (batcher->isBatchOpen())
        return shader;
    // An entry that is already identity is reused rather than followed by another one.
    if (keepTransform == 0 && !shaders->latestEntryIsIdentity())
        shaders->newDrawEntry()->transform.setIdentity();
    batcher->beginBatch(shader, nullptr);
    return shader;
}

void GsSprite::draw(const BcVector3& position, float rotation, int32_t keepTransform,
                    int32_t screenView, int32_t anchorBottom)
{
    if (!beginDraw(keepTransform, screenView))
        return;
    // These are full sizes used as half extents: clip space is 2 units wide for 640, so dividing
    // by 640 below makes up for it. A width of 64 gives -0.1 to 0.1, which is 64 virtual units on
    // the screen.
    const float w = m_size.x;
    const float h = m_size.y;
    BcVector3 corners[4];
    if (anchorBottom == 0)
    {
        corners[0] = {-w, h, kDepth};
        corners[1] = {w, h, kDepth};
        corners[2] = {-w, -h, kDepth};
        corners[3] = {w, -h, kDepth};
    }
    else
    {
        corners[0] = {-w, 2.0f * h, kDepth};
        corners[1] = {w, 2.0f * h, kDepth};
        corners[2] = {-w, 0.0f, kDepth};
        corners[3] = {w, 0.0f, kDepth};
    }
    // The turn is done in virtual-screen units, before x and y are scaled by different amounts;
    // after the scaling it would skew the quad.
    if (rotation != 0.0f)
    {
        const float c = std::cos(-rotation);
        const float s = std::sin(-rotation);
        for (BcVector3& corner : corners)
        {
            const float x = corner.x * c - corner.y * s;
            const float y = corner.x * s + corner.y * c;
            corner.x = x;
            corner.y = y;
        }
    }
    for (BcVector3& corner : corners)
    {
        corner.x = corner.x / 640.0f + position.x;
        corner.y = corner.y / 480.0f + position.y;
        corner.z += position.z;
    }
    // The cut works on upright quads only, hence the test for no rotation. It changes a copy of
    // the texture coordinates, so the sprite's own stay whole for the next draw.
    if (m_screenMode && rotation == 0.0f)
    {
        BcVector2 texCoords[4] = {m_texCoords[0], m_texCoords[1], m_texCoords[2], m_texCoords[3]};
        if (confine(corners, texCoords))
            addQuad(corners, texCoords);
        return;
    }
    addQuad(corners);
}

void GsSprite::setScreenRect(float x, float y, float width, float height)
{
    m_screenMode = true;
    m_screenRect[0] = x;
    m_screenRect[1] = y;
    // Negative sizes become 0, which keeps the low bound at or below the high one, as std::clamp
    // in confine requires.
    m_screenRect[2] = std::max(width, 0.0f);
    m_screenRect[3] = std::max(height, 0.0f);
}

namespace
{

BcVector2 lerp(const BcVector2& a, const BcVector2& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Where `value` lies between `from` and `to`, 0 to 1 (0 for an empty span).
float fraction(float value, float from, float to)
{
    // Mirrored spans work too, as both differences change sign: 0.25 from 1 to 0 gives 0.75. The
    // test for equal ends avoids dividing by zero for a sprite of no width or height.
    return to == from ? 0.0f : (value - from) / (to - from);
}

} // namespace

bool GsSprite::confine(BcVector3 corners[4], BcVector2 texCoords[4]) const
{
    // The rectangle in clip space; its y is measured up from the bottom, as clip space's.
    const float left = m_screenRect[0] / 320.0f - 1.0f;
    // An x of 160 and a width of 320 give -0.5 to 0.5 in clip space.
    const float right = (m_screenRect[0] + m_screenRect[2]) / 320.0f - 1.0f;
    const float bottom = m_screenRect[1] / 240.0f - 1.0f;
    const float top = (m_screenRect[1] + m_screenRect[3]) / 240.0f - 1.0f;
    // Corners 0 and 2 share one x, 1 and 3 the other; 0 and 1 one y, 2 and 3 the other. A
    // mirrored sprite has them the other way round.
    const float x[2] = {corners[0].x, corners[1].x};
    // The spans are copied because the loop overwrites the corners while later corners still need
    // the uncut extents.
    const float y[2] = {corners[0].y, corners[2].y};
    if (std::max(x[0], x[1]) < left || std::min(x[0], x[1]) > right ||
        std::max(y[0], y[1]) < bottom || std::min(y[0], y[1]) > top)
        return false;
    // Each new coordinate is blended from all four uncut ones, so they must survive the writes in
    // the loop.
    const BcVector2 original[4] = {texCoords[0], texCoords[1], texCoords[2], texCoords[3]};
    for (int i = 0; i < 4; ++i)
    {
        const float cx = std::clamp(corners[i].x, left, right);
        const float cy = std::clamp(corners[i].y, bottom, top);
        // For a sprite from x 0 to 1 cut at 0.5, the right corners get across = 0.5 and so the
        // texture coordinate halfway along the edge.
        const float across = fraction(cx, x[0], x[1]);
        const float down = fraction(cy, y[0], y[1]);
        texCoords[i] = lerp(lerp(original[0], original[1], across),
                            lerp(original[2], original[3], across), down);
        corners[i].x = cx;
        corners[i].y = cy;
    }
    return true;
}

void GsSprite::drawCorners(const BcVector3& c0, const BcVector3& c1, const BcVector3& c2,
                           const BcVector3& c3, int32_t keepTransform, int32_t screenView)
{
    if (!beginDraw(keepTransform, screenView))
        return;
    // The corners skip the size, anchor and 640 x 480 scaling that draw applies, so they must
    // already be in the space of the view.
    const BcVector3 corners[4] = {c0, c1, c2, c3};
    addQuad(corners);
}

void GsSprite::addQuad(const BcVector3 corners[4]) const
{
    addQuad(corners, m_texCoords);
}

void GsSprite::addQuad(const BcVector3 corners[4], const BcVector2 texCoords[4]) const
{
    if (GsScreenRecorder* recorder = GsScreenRecorder::active()) [[unlikely]]
        recorder->addSprite(*this, corners, texCoords);
    const uint32_t colour = packedColour();
    RcVertex vertices[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].position = corners[i];
        vertices[i].normal = {0.0f, 0.0f, -1.0f};
        vertices[i].colour = colour;
        vertices[i].texCoord0 = texCoords[i];
        // Both texture coordinate sets get the same value, so a shader stage reading either one
        // sees the sprite's mapping.
        vertices[i].texCoord1 = texCoords[i];
    }
    RcFreeformBatcher::instance()->addQuadArray(vertices);
}
