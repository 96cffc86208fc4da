/*
 * Turns the 2-D draw calls into two lists, one of text prints with their glyphs and one of quads
 * from panel movies and sprites. Both lists number their entries from one counter, so the overall
 * queue order can be rebuilt across them. Names and text are copied, while fonts, shaders, movies
 * and sprites are kept as bare pointers that are not owned. A print must be begun before its
 * glyphs are added, and clear starts the numbering again at 0.
 */
#include "scene/GsScreenRecorder.h"

#include "render/RcShader.h"
#include "scene/GsBitmap.h"
#include "scene/GsFlashElement.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsSprite.h"

#include <algorithm>

namespace
{

std::string shaderName(const RcShader* shader)
{
    return shader ? shader->name().c_str() : "";
}

uint32_t sortOf(const RcShader* shader)
{
    return shader ? shader->sortOrder() : 0;
}

} // namespace

GsScreenRecorder::GsScreenRecorder()
{
    // Drawing code finds the recorder through this pointer, so recording starts as soon as one is
    // constructed.
    s_active = this;
}

GsScreenRecorder::~GsScreenRecorder()
{
    // The pointer is reset only if it still names this object, so destroying an older recorder
    // leaves a newer one active.
    if (s_active == this)
        s_active = nullptr;
}

GsScreenRecorder::Rect GsScreenRecorder::screenRect(const BcVector3 corners[4])
{
    // Starting from corner 0 and widening keeps left <= right even for mirrored or turned quads.
    // Clip space has y up, so top takes the largest y here; the flip below makes it the smallest.
    // A corner at (0.5, 0.5) lands at (480, 120).
    Rect rect{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < 4; ++i)
    {
        rect.left = std::min(rect.left, corners[i].x);
        rect.right = std::max(rect.right, corners[i].x);
        rect.top = std::max(rect.top, corners[i].y);
        rect.bottom = std::min(rect.bottom, corners[i].y);
    }
    // x' = 2 (x / 640) - 1 and y' = 1 - 2 (y / 480), turned back.
    return {(rect.left + 1.0f) * 320.0f, (1.0f - rect.top) * 240.0f, (rect.right + 1.0f) * 320.0f,
            (1.0f - rect.bottom) * 240.0f};
}

void GsScreenRecorder::beginPrint(const GsFont& font, const char* text, float x, float y,
                                  float width, float height, const GsFontPrintState& state)
{
    Print print;
    print.order = m_order++;
    print.font = &font;
    // The sheet's shader is read now, as the bitmap's current shader can differ by the time the
    // recording is read.
    print.shaderUsed = font.bitmap() ? font.bitmap()->currentShader() : nullptr;
    print.sort = sortOf(print.shaderUsed);
    print.text = text ? text : "";
    print.x = x;
    print.y = y;
    print.width = width;
    print.height = height;
    print.flags = state.flags;
    print.clipped = state.clipEnabled != 0;
    print.clip = {state.clipX, state.clipY, state.clipX + state.clipWidth,
                  state.clipY + state.clipHeight};
    m_prints.push_back(std::move(print));
    // Each print starts outside the shadow pass, so setShadowPass has to be called after
    // beginPrint to mark its glyphs.
    m_shadowPass = false;
}

void GsScreenRecorder::addGlyph(uint8_t code, const Rect& quad, float s0, float t0, float s1,
                                float t1)
{
    // With no print begun since construction or clear, there is nothing to own the glyph and it is
    // dropped.
    if (m_prints.empty())
        return;
    m_prints.back().glyphs.push_back({code, m_shadowPass, quad, s0, t0, s1, t1});
}

void GsScreenRecorder::addPanelElement(const GsFlashMovie& movie, uint32_t index,
                                       const GsFlashElement& element)
{
    Quad quad;
    quad.order = m_order++;
    quad.kind = QuadKind::panel;
    quad.owner = movie.name().c_str();
    quad.source = &movie;
    quad.shader = shaderName(element.shader);
    quad.shaderUsed = element.shader;
    quad.sort = sortOf(element.shader);
    // Corners 0 and 3 are diagonal opposites, so their two coordinates describe the whole of an
    // upright texture rectangle.
    quad.s0 = element.texCoords[0].x;
    quad.t0 = element.texCoords[0].y;
    quad.s1 = element.texCoords[3].x;
    quad.t1 = element.texCoords[3].y;
    quad.element = index;
    quad.rect = screenRect(element.corners);
    quad.alpha = element.colour.alpha();
    m_quads.push_back(std::move(quad));
}

void GsScreenRecorder::addSprite(const GsSprite& sprite, const BcVector3 corners[4],
                                 const BcVector2 texCoords[4])
{
    Quad quad;
    quad.order = m_order++;
    quad.kind = QuadKind::sprite;
    quad.source = &sprite;
    quad.shader = shaderName(sprite.drawShader());
    quad.shaderUsed = sprite.drawShader();
    quad.sort = sortOf(sprite.drawShader());
    quad.s0 = texCoords[0].x;
    quad.t0 = texCoords[0].y;
    quad.s1 = texCoords[3].x;
    quad.t1 = texCoords[3].y;
    // The fallback reads quad.shader, so the shader name must be filled in before this line.
    quad.owner = sprite.bitmap() ? sprite.bitmap()->name().c_str() : quad.shader;
    quad.rect = screenRect(corners);
    quad.alpha = sprite.alpha();
    m_quads.push_back(std::move(quad));
}

void GsScreenRecorder::clear()
{
    m_prints.clear();
    m_quads.clear();
    m_order = 0;
    m_shadowPass = false;
}
