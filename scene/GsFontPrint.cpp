/*
 * Prints text held in the font manager's scratch: a print call first writes its text there, then
 * layout breaks it into lines, placeLines turns the lines into pen positions, and drawChar sends a
 * clipped quad per visible glyph to the batcher. layout stores only character counts and widths,
 * so placeLines has to follow a layout of the same text with nothing written to the scratch in
 * between. Colour, alignment and clip are read from the font's print state while drawing. When a
 * screen recorder is active, the finished print is laid out and placed again to report its glyphs.
 */
#include "scene/GsFont.h"

#include "base/BcDisplaySystem.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcShaderManager.h"
#include "render/RcVertex.h"
#include "render/RcView.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "scene/GsFontManager.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsScreenRecorder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// Layout breaks lines at these characters; drawing and recording make no quad for them, even if
// the font has a glyph for the code.
bool isWhite(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Records line widths and counts into the scratch tables, dropping lines past their end.
class LineRecorder
{
public:
    explicit LineRecorder(GsFontManager::Scratch& scratch) : m_scratch(scratch) {}

    void close(int32_t count, int64_t width)
    {
        if (m_lines < GsFontManager::kLineLimit)
        {
            m_scratch.lineCount[m_lines] = count;
            m_scratch.lineWidth[m_lines] = width;
        }
        // Counting goes on past the table's end, and kept() cuts the result back so that callers
        // never index beyond it.
        ++m_lines;
    }
    uint32_t kept() const
    {
        return m_lines < GsFontManager::kLineLimit ? m_lines : GsFontManager::kLineLimit;
    }

private:
    GsFontManager::Scratch& m_scratch;
    uint32_t m_lines = 0;
};

// `text` must have room for kTextLimit bytes. The arguments must not point into that buffer,
// because vsnprintf does not allow its output to overlap its input.
void formatInto(char* text, const char* format, va_list args)
{
    // vsnprintf cuts what does not fit and always ends the text.
    std::vsnprintf(text, GsFontManager::kTextLimit, format, args);
}

} // namespace

int64_t GsFont::charWidth(uint8_t code) const
{
    // The space is answered first, so a glyph defined for it has no say in its width.
    if (code == ' ')
        return m_spaceWidth;
    const GsFontGlyph* found = glyph(code);
    return found ? found->advance() : m_maxWidth;
}

// Fills lines greedily, a word and then its blanks at a time. Each character passed is counted in
// exactly one line, which lets placeLines walk the text with a single pointer. With characters 10
// wide, spacewidth 5 and a wrap width of 45, "abc de" reaches 35 after the blank; "de" would make
// it 55, so the lines are "abc " (4 characters, width 35) and "de" (2 characters, width 20).
uint32_t GsFont::layout(float wrapWidth) const
{
    GsFontManager::Scratch& scratch = GsFontManager::instance()->scratch();
    const bool wrapping = wrapWidth > 0.0f;
    const auto fits = [&](int64_t width) { return static_cast<float>(width) <= wrapWidth; };
    LineRecorder lines(scratch);
    const auto* p = reinterpret_cast<const uint8_t*>(scratch.text);
    int64_t width = 0;
    int32_t count = 0;
    while (*p)
    {
        int64_t wordWidth = 0;
        int32_t wordLength = 0;
        // The word is empty when the text starts with a blank or when one line feed follows
        // another.
        for (; *p && !isWhite(*p); ++p, ++wordLength)
            wordWidth += charWidth(*p);
        // A word that does not fit starts the next line; one wider than the box gets a line
        // of its own, and never leaves an empty line in front of it.
        if (wrapping && count > 0 && !fits(width + wordWidth))
        {
            lines.close(count, width);
            count = 0;
            width = 0;
        }
        count += wordLength;
        width += wordWidth;
        if (*p == '\n')
        {
            // The line feed opens the new line.
            lines.close(count, width);
            // The line feed is counted so that placeLines steps over it, but it adds no width.
            count = 1;
            width = 0;
            ++p;
            continue;
        }
        for (; *p && isWhite(*p); ++p)
        {
            // A blank that exactly reaches the wrap width already breaks the line, while a word
            // may fill it exactly. With the widths above and a wrap width of 35, the blank after
            // "abc" closes the line at 3 characters and width 30.
            if (wrapping && static_cast<float>(width + m_spaceWidth) >= wrapWidth)
            {
                // The blank that ends a line opens the next one.
                lines.close(count, width);
                count = 1;
                width = m_spaceWidth;
            }
            else
            {
                ++count;
                width += m_spaceWidth;
            }
        }
    }
    // The last line is closed even when nothing is in it, so empty text counts as one line.
    lines.close(count, width);
    return lines.kept();
}

void GsFont::printInBox(float x, float y, float width, float height, float depth,
                        const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatInto(GsFontManager::instance()->scratch().text, format, args);
    va_end(args);
    printScratch(x, y, width, height, depth);
}

void GsFont::printInBoxAt(int32_t x, int32_t y, int32_t width, int32_t height, const char* format,
                          ...)
{
    va_list args;
    va_start(args, format);
    formatInto(GsFontManager::instance()->scratch().text, format, args);
    va_end(args);
    printScratch(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                 static_cast<float>(height), 0.1f);
}

void GsFont::printAt(float x, float y, float depth, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatInto(GsFontManager::instance()->scratch().text, format, args);
    va_end(args);
    printScratch(x, y, 0.0f, 0.0f, depth);
}

void GsFont::print(int32_t x, int32_t y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatInto(GsFontManager::instance()->scratch().text, format, args);
    va_end(args);
    printScratch(static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f, 0.1f);
}

void GsFont::printText(float x, float y, float width, float height, float depth, const char* text)
{
    char* scratch = GsFontManager::instance()->scratch().text;
    const size_t length = text ? strnlen(text, GsFontManager::kTextLimit - 1) : 0;
    // memmove allows overlap, so the text may already lie in the scratch. The length is capped at
    // kTextLimit - 1 to leave room for the end mark.
    std::memmove(scratch, text ? text : "", length);
    scratch[length] = '\0';
    printScratch(x, y, width, height, depth);
}

float GsFont::textHeight(float width, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatInto(GsFontManager::instance()->scratch().text, format, args);
    va_end(args);
    // Measuring overwrites the scratch text and line tables. Three lines at a maxheight of 20 give
    // 60, and the height stops growing at kLineLimit lines.
    return static_cast<float>(layout(width)) * static_cast<float>(m_maxHeight);
}

void GsFont::printScratch(float x, float y, float width, float height, float depth)
{
    GsFontPrintState& state = *m_printState;
    if (state.shadowKind != 0)
    {
        // The same text in the shadow colour, offset, before the text itself.
        const int32_t kind = state.shadowKind;
        // drawChar takes its tint from the print state, so the shadow colour is swapped in there
        // for one pass. Other fonts may share that state, so both changed fields are put back
        // before the text itself is printed.
        const RcColour colour = state.colour;
        state.shadowKind = 0;
        state.colour.assign(state.shadowColour);
        printLines(x + state.shadowOffsetX, y + state.shadowOffsetY, width, height, depth);
        state.colour.assign(colour);
        state.shadowKind = kind;
    }
    printLines(x, y, width, height, depth);
    // This has to come after shadowKind is restored, since recordScratch reads it to decide
    // whether to report a shadow pass.
    if (GsScreenRecorder* recorder = GsScreenRecorder::active()) [[unlikely]]
        recordScratch(*recorder, x, y, width, height);
}

// `lineCount` must be what layout returned for the text now in the scratch. Bottom wins over
// middle and right over centre when both flags are set. In a box 100 high, two lines of 20 start
// at y + 60 for bottom and y + 30 for middle; in a box 200 wide, a line of 50 starts at x + 150
// for right and x + 75 for centre.
template <class Place>
void GsFont::placeLines(float x, float y, float width, float height, uint32_t lineCount,
                        Place place) const
{
    const GsFontManager::Scratch& scratch = GsFontManager::instance()->scratch();
    const int32_t flags = m_printState->flags;
    const float lineHeight = static_cast<float>(m_maxHeight);
    const float textHeight = lineHeight * static_cast<float>(lineCount);
    float top = y;
    if (flags & GsFontPrintState::kBottom)
        top = (y + height) - textHeight;
    else if (flags & GsFontPrintState::kMiddle)
        top = (height - textHeight) / 2.0f + y;

    const auto* p = reinterpret_cast<const uint8_t*>(scratch.text);
    for (uint32_t line = 0; line < lineCount; ++line)
    {
        const float lineWidth = static_cast<float>(scratch.lineWidth[line]);
        float left = x;
        if (flags & GsFontPrintState::kRight)
            left = x + width - lineWidth;
        else if (flags & GsFontPrintState::kCentre)
            left = (width - lineWidth) / 2.0f + x;
        const float lineTop = top + lineHeight * static_cast<float>(line);
        int64_t advance = 0;
        // The pointer runs on from line to line and is not reset, so each line starts where the
        // previous count ended.
        for (int32_t i = 0; i < scratch.lineCount[line] && *p; ++i, ++p)
        {
            // The blank that opens a wrapped line is not drawn.
            if (i == 0 && line > 0 && *p == ' ')
                continue;
            place(*p, left + static_cast<float>(advance), lineTop);
            // Matches layout, which gives the line feed that opens a line no width.
            if (*p != '\n')
                advance += charWidth(*p);
        }
    }
}

void GsFont::printLines(float x, float y, float width, float height, float depth)
{
    const uint32_t lineCount = layout(width);
    // Without a shader no view was taken, so there is no need to return to the camera's.
    if (!beginPrint())
        return;
    placeLines(x, y, width, height, lineCount,
               [this, depth](uint8_t code, float glyphX, float glyphY)
               { drawChar(code, glyphX, glyphY, depth); });
    // Later 3-D drawing goes on in the camera's view.
    if (GsCamera* camera = BcDisplaySystem::instance()->camera())
        camera->apply();
}

void GsFont::recordScratch(GsScreenRecorder& recorder, float x, float y, float width,
                           float height) const
{
    const GsFontPrintState& state = *m_printState;
    recorder.beginPrint(*this, GsFontManager::instance()->scratch().text, x, y, width, height,
                        state);
    // The print itself is already reported by now, so text whose sheet has no shader is recorded
    // without glyphs.
    if (!m_bitmap || !m_bitmap->currentShader())
        return;
    // One layout serves both passes, because the shadow offset moves the lines without changing
    // where they break.
    const uint32_t lineCount = layout(width);
    const auto record = [this, &recorder](uint8_t code, float glyphX, float glyphY)
    {
        const GsFontGlyph* found = glyph(code);
        PlacedGlyph placed;
        // placeGlyph comes last because it needs a glyph that was found, and it fills `placed`
        // before the recorder reads it.
        if (isWhite(code) || !found || !placeGlyph(*found, glyphX, glyphY, placed))
            return;
        recorder.addGlyph(code, {placed.left, placed.top, placed.right, placed.bottom}, placed.s0,
                          placed.t0, placed.s1, placed.t1);
    };
    if (state.shadowKind != 0)
    {
        recorder.setShadowPass(true);
        placeLines(x + state.shadowOffsetX, y + state.shadowOffsetY, width, height, lineCount,
                   record);
        recorder.setShadowPass(false);
    }
    placeLines(x, y, width, height, lineCount, record);
}

RcShader* GsFont::beginPrint() const
{
    RcShader* shader = m_bitmap ? m_bitmap->currentShader() : nullptr;
    if (!shader)
        return nullptr;
    RcShaderManager* shaders = RcShaderManager::instance();
    RcView* view = shaders->newView();
    view->viewport = RcViewport();
    // drawChar computes its corners in clip space already, so any other matrix here or in the draw
    // entry would move the text.
    view->projection.setIdentity();
    view->view.setIdentity();
    RcFreeformBatcher* batcher = RcFreeformBatcher::instance();
    if (!batcher->isBatchFor(shader))
        batcher->flush();
    // A batch that is still open is carried on, so prints in a row from the same sheet can share
    // it without a new draw entry.
    if (batcher->isBatchOpen())
        return shader;
    if (!shaders->latestEntryIsIdentity())
        shaders->newDrawEntry()->transform.setIdentity();
    batcher->beginBatch(shader, nullptr);
    return shader;
}

// The arithmetic has to stay equal to drawChar's; a change to only one of them makes the recording
// differ from the screen.
bool GsFont::placeGlyph(const GsFontGlyph& glyph, float x, float y, PlacedGlyph& placed) const
{
    const float glyphWidth = static_cast<float>(glyph.width);
    const float glyphHeight = static_cast<float>(glyph.height);
    placed = {x,
              y,
              x + glyphWidth,
              y + glyphHeight,
              glyph.first.x,
              glyph.first.y,
              glyph.second.x,
              glyph.second.y};
    const GsFontPrintState& state = *m_printState;
    if (!state.clipEnabled)
        return true;
    const float clipRight = state.clipX + state.clipWidth;
    const float clipBottom = state.clipY + state.clipHeight;
    if (placed.right < state.clipX || placed.left > clipRight || placed.bottom < state.clipY ||
        placed.top > clipBottom)
        return false;
    // Each cut side moves its texture coordinate by the same share of the glyph; the shares
    // are of the whole glyph, so cutting both sides keeps the proportion.
    const float sPerUnit = (placed.s1 - placed.s0) / glyphWidth;
    const float tPerUnit = (placed.t1 - placed.t0) / glyphHeight;
    if (placed.left < state.clipX)
    {
        placed.s0 -= (placed.left - state.clipX) * sPerUnit;
        placed.left = state.clipX;
    }
    if (placed.right > clipRight)
    {
        placed.s1 -= (placed.right - clipRight) * sPerUnit;
        placed.right = clipRight;
    }
    if (placed.top < state.clipY)
    {
        placed.t0 -= (placed.top - state.clipY) * tPerUnit;
        placed.top = state.clipY;
    }
    if (placed.bottom > clipBottom)
    {
        placed.t1 -= (placed.bottom - clipBottom) * tPerUnit;
        placed.bottom = clipBottom;
    }
    return true;
}

void GsFont::drawChar(uint8_t code, float x, float y, float depth) const
{
    const GsFontGlyph* found = glyph(code);
    // A code without a glyph draws nothing, yet the pen still moves by maxwidth, which leaves a
    // gap in the text.
    if (isWhite(code) || !found)
        return;
    const float glyphWidth = static_cast<float>(found->width);
    const float glyphHeight = static_cast<float>(found->height);
    float left = x;
    float right = x + glyphWidth;
    float top = y;
    float bottom = y + glyphHeight;
    float s0 = found->first.x;
    float t0 = found->first.y;
    float s1 = found->second.x;
    float t1 = found->second.y;
    const GsFontPrintState& state = *m_printState;
    if (state.clipEnabled)
    {
        const float clipRight = state.clipX + state.clipWidth;
        const float clipBottom = state.clipY + state.clipHeight;
        // The comparisons are strict, so a glyph that only touches the clip's edge is kept and cut
        // to a quad without area.
        if (right < state.clipX || left > clipRight || bottom < state.clipY || top > clipBottom)
            return;
        // Each cut side moves its texture coordinate by the same share of the glyph; the
        // shares are of the whole glyph, so cutting both sides keeps the proportion.
        const float sPerUnit = (s1 - s0) / glyphWidth;
        const float tPerUnit = (t1 - t0) / glyphHeight;
        if (left < state.clipX)
        {
            s0 -= (left - state.clipX) * sPerUnit;
            left = state.clipX;
        }
        if (right > clipRight)
        {
            s1 -= (right - clipRight) * sPerUnit;
            right = clipRight;
        }
        if (top < state.clipY)
        {
            t0 -= (top - state.clipY) * tPerUnit;
            top = state.clipY;
        }
        // For a glyph from y 40 to 60 with t from 0.5 to 0.7, a clip ending at 55 cuts 5 units at
        // 0.01 each, so t1 becomes 0.65.
        if (bottom > clipBottom)
        {
            t1 -= (bottom - clipBottom) * tPerUnit;
            bottom = clipBottom;
        }
    }
    // Virtual x 0, 320 and 640 become -1, 0 and 1. The y axis is turned over, so 0 becomes 1 at
    // the top and 480 becomes -1.
    const auto clipX = [](float value) { return 2.0f * (value / 640.0f) - 1.0f; };
    const auto clipY = [](float value) { return 1.0f - 2.0f * (value / 480.0f); };
    const uint32_t colour = state.colour.toArgb();
    // The four arrays share one corner order: top left, top right, bottom left, bottom right.
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    const float ss[4] = {s0, s1, s0, s1};
    const float ts[4] = {t0, t0, t1, t1};
    RcVertex corners[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        corners[i].position = {clipX(xs[i]), clipY(ys[i]), depth};
        corners[i].normal = {0.0f, 0.0f, -1.0f};
        corners[i].colour = colour;
        // The vertex takes t negated, so 0.25 on the sheet becomes -0.25 here, while the recorder
        // is given t with its sign unchanged.
        corners[i].texCoord0 = {ss[i], -ts[i]};
        corners[i].texCoord1 = corners[i].texCoord0;
    }
    RcFreeformBatcher::instance()->addQuad(&corners[0], &corners[1], &corners[2], &corners[3]);
}
