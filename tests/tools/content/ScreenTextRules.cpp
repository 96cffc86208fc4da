#include "tests/tools/content/ScreenTextRules.h"

#include "render/RcShaderManager.h"
#include "tests/tools/content/ScreenFindings.h"
#include "tests/tools/content/ScreenPictures.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace
{

using Rect = GsScreenRecorder::Rect;
using Print = GsScreenRecorder::Print;
using Quad = GsScreenRecorder::Quad;
using Frame = ScreenTextRules::Frame;
using DrawnAt = ScreenTextRules::DrawnAt;

// A quad at least this opaque hides what it covers; a panel at least this opaque carries text.
constexpr float kHidingAlpha = 0.5f;
constexpr float kPanelAlpha = 0.3f;
// A sprite fainter than this is not seen.
constexpr float kSeenAlpha = 0.1f;
// Rounding of the positions: ink within this of a limit is within it.
constexpr float kSlack = 0.5f;
// A text lies over a picture where this share of the picture's texels under a glyph is solid.
constexpr double kPictureShare = 0.1;
// A text stands on a backdrop that is this solid under every glyph.
constexpr double kBackdropShare = 0.9;

// A picture as large as a quarter of the screen is a backdrop that texts stand on.
bool isBackdrop(const Quad& quad)
{
    return quad.kind == GsScreenRecorder::QuadKind::sprite &&
           (quad.rect.right - quad.rect.left) * (quad.rect.bottom - quad.rect.top) >=
               320.0f * 240.0f;
}

bool isPanel(const Quad& quad)
{
    return quad.kind == GsScreenRecorder::QuadKind::panel && quad.alpha >= kPanelAlpha;
}

bool contains(const Rect& outer, const Rect& inner, float inset = 0.0f)
{
    return inner.left >= outer.left + inset - kSlack &&
           inner.right <= outer.right - inset + kSlack && inner.top >= outer.top + inset - kSlack &&
           inner.bottom <= outer.bottom - inset + kSlack;
}

float overlapArea(const Rect& a, const Rect& b)
{
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

Rect unite(const Rect& a, const Rect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

std::string rectText(const Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", static_cast<double>(r.left),
                  static_cast<double>(r.top), static_cast<double>(r.right),
                  static_cast<double>(r.bottom));
    return text;
}

std::string quadText(const Frame& frame, size_t i)
{
    const Quad& quad = frame.quads[i];
    std::string text = "\"";
    text.append(quad.owner);
    text.append("\"");
    if (quad.kind == GsScreenRecorder::QuadKind::panel)
        text.append(" element ").append(std::to_string(quad.element));
    else
        text.append(" sprite");
    text.append(" ").append(rectText(frame.solid[i]));
    return text;
}

bool hidden(const Rect& ink, const DrawnAt& printed, const Frame& frame)
{
    for (size_t i = 0; i < frame.quads.size(); ++i)
        if (frame.quads[i].alpha >= kHidingAlpha && frame.at[i].after(printed) &&
            contains(frame.solid[i], ink))
            return true;
    return false;
}

// The panel element under the text that holds it whole, the one drawn last; -1 for none.
int panelUnder(const ScreenTextRules::SeenText& text, const Frame& frame)
{
    int best = -1;
    for (size_t i = 0; i < frame.quads.size(); ++i)
    {
        if (!isPanel(frame.quads[i]) || frame.at[i].after(text.at) ||
            !contains(frame.solid[i], text.bounds, ScreenTextRules::kPanelMargin))
            continue;
        if (best < 0 || frame.at[i].after(frame.at[static_cast<size_t>(best)]))
            best = static_cast<int>(i);
    }
    return best;
}

void checkScreenAndBox(const ScreenTextRules::SeenText& text, const std::string& screen,
                       ScreenFindings& findings)
{
    const Rect screenRect{0.0f, 0.0f, 640.0f, 480.0f};
    Rect all = text.bounds;
    for (const Rect& shadow : text.shadowInk)
        all = unite(all, shadow);
    if (!contains(screenRect, all))
        findings.add(ScreenFindings::kTextOnScreen, screen,
                     ScreenTextRules::describe(text) + " reaches " + rectText(all));
    const Print& print = *text.print;
    if (print.width <= 0.0f && print.height <= 0.0f)
        return;
    Rect box{print.x, print.y, print.x + print.width, print.y + print.height};
    if (print.width <= 0.0f)
    {
        box.left = text.bounds.left;
        box.right = text.bounds.right;
    }
    if (print.height <= 0.0f)
    {
        box.top = text.bounds.top;
        box.bottom = text.bounds.bottom;
    }
    if (!contains(box, text.bounds))
        findings.add(ScreenFindings::kTextInBox, screen,
                     ScreenTextRules::describe(text) + " leaves its box " + rectText(box));
}

// True when the text may go without a panel: it stands on a backdrop solid under all of it,
// or it was printed in a box and no panel reaches it.
bool standsFree(const ScreenTextRules::SeenText& text, const Frame& frame, ScreenPictures& pictures)
{
    bool touchesPanel = false;
    for (size_t i = 0; i < frame.quads.size(); ++i)
    {
        touchesPanel = touchesPanel ||
                       (isPanel(frame.quads[i]) && overlapArea(frame.solid[i], text.bounds) > 0.0f);
        if (!isBackdrop(frame.quads[i]) || frame.quads[i].alpha < kPanelAlpha ||
            frame.at[i].after(text.at))
            continue;
        bool under = true;
        for (const Rect& ink : text.ink)
            under = under && pictures.solidShare(frame.quads[i], ink) >= kBackdropShare;
        if (under)
            return true;
    }
    return text.print->width > 0.0f && !touchesPanel;
}

void checkPanel(const ScreenTextRules::SeenText& text, const Frame& frame, ScreenPictures& pictures,
                const std::string& screen, ScreenFindings& findings)
{
    if (text.panel < 0)
    {
        if (standsFree(text, frame, pictures))
            return;
        std::string what = ScreenTextRules::describe(text);
        what.append(" lies on no panel");
        const char* separator = ", it crosses ";
        for (size_t i = 0; i < frame.quads.size(); ++i)
            if (isPanel(frame.quads[i]) && overlapArea(frame.solid[i], text.bounds) > 0.0f)
            {
                what.append(separator).append(quadText(frame, i));
                separator = "; ";
            }
        findings.add(ScreenFindings::kTextOnPanel, screen, what);
        return;
    }
    // On its panel the text lies whole: no other panel drawn over that one runs into it. The
    // panel's own elements inside it (the highlight behind a label) belong to it.
    const auto panel = static_cast<size_t>(text.panel);
    for (size_t i = 0; i < frame.quads.size(); ++i)
    {
        if (i == panel || !isPanel(frame.quads[i]) || !frame.at[i].after(frame.at[panel]) ||
            frame.at[i].after(text.at))
            continue;
        if (frame.quads[i].source == frame.quads[panel].source &&
            contains(frame.solid[panel], frame.solid[i]))
            continue;
        for (const Rect& ink : text.ink)
            if (overlapArea(frame.solid[i], ink) > 0.0f)
            {
                std::string what = ScreenTextRules::describe(text);
                what.append(" on ").append(quadText(frame, panel)).append(" runs into ");
                what.append(quadText(frame, i));
                findings.add(ScreenFindings::kTextOnPanel, screen, what);
                break;
            }
    }
}

// No picture drawn over the text's panel (or, without one, under the text) is solid under it;
// backdrops do not count.
void checkPictures(const ScreenTextRules::SeenText& text, const Frame& frame,
                   ScreenPictures& pictures, const std::string& screen, ScreenFindings& findings)
{
    for (size_t i = 0; i < frame.quads.size(); ++i)
    {
        const Quad& quad = frame.quads[i];
        if (quad.kind != GsScreenRecorder::QuadKind::sprite || quad.alpha < kSeenAlpha ||
            isBackdrop(quad) || frame.at[i].after(text.at) ||
            (text.panel >= 0 && !frame.at[i].after(frame.at[static_cast<size_t>(text.panel)])))
            continue;
        for (const Rect& ink : text.ink)
            if (pictures.solidShare(quad, ink) >= kPictureShare)
            {
                std::string what = ScreenTextRules::describe(text);
                what.append(" lies over ").append(quadText(frame, i));
                findings.add(ScreenFindings::kTextOverPicture, screen, what);
                break;
            }
    }
}

} // namespace

bool ScreenTextRules::DrawnAt::after(const DrawnAt& other) const
{
    return shader > other.shader || (shader == other.shader && order > other.order);
}

ScreenTextRules::Frame ScreenTextRules::frameOf(const GsScreenRecorder& recorder,
                                                ScreenPictures& pictures)
{
    Frame frame{recorder.quads(), {}, {}, {}};
    int place = 0;
    for (const RcShader* shader : RcShaderManager::instance()->shaders())
        frame.places[shader] = place++;
    for (const Quad& quad : recorder.quads())
    {
        frame.solid.push_back(pictures.solid(quad));
        frame.at.push_back(frame.drawnAt(quad.shaderUsed, quad.order));
    }
    return frame;
}

ScreenTextRules::DrawnAt ScreenTextRules::Frame::drawnAt(const RcShader* shader,
                                                         uint32_t order) const
{
    const auto found = places.find(shader);
    return {found == places.end() ? -1 : found->second, order};
}

std::string ScreenTextRules::describe(const SeenText& text)
{
    std::string shown = "\"";
    for (char c : text.print->text)
        shown.push_back(c == '\n' ? '|' : c);
    shown.append("\" at ").append(rectText(text.bounds));
    return shown;
}

std::vector<ScreenTextRules::SeenText> ScreenTextRules::seenTexts(const GsScreenRecorder& recorder,
                                                                  ScreenPictures& pictures)
{
    return seenTexts(recorder, frameOf(recorder, pictures), pictures);
}

std::vector<ScreenTextRules::SeenText> ScreenTextRules::seenTexts(const GsScreenRecorder& recorder,
                                                                  const Frame& frame,
                                                                  ScreenPictures& pictures)
{
    std::vector<SeenText> texts;
    for (const Print& print : recorder.prints())
    {
        SeenText text;
        text.print = &print;
        text.at = frame.drawnAt(print.shaderUsed, print.order);
        for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
        {
            Rect ink;
            if (!print.font || !pictures.ink(*print.font, glyph, ink) ||
                hidden(ink, text.at, frame))
                continue;
            (glyph.shadow ? text.shadowInk : text.ink).push_back(ink);
        }
        if (text.ink.empty())
            continue;
        text.bounds = text.ink.front();
        for (const Rect& ink : text.ink)
            text.bounds = unite(text.bounds, ink);
        text.panel = panelUnder(text, frame);
        texts.push_back(std::move(text));
    }
    return texts;
}

void ScreenTextRules::check(const GsScreenRecorder& recorder, ScreenPictures& pictures,
                            const std::string& screen, ScreenFindings& findings)
{
    const Frame frame = frameOf(recorder, pictures);
    const std::vector<SeenText> texts = seenTexts(recorder, frame, pictures);
    for (const SeenText& text : texts)
    {
        checkScreenAndBox(text, screen, findings);
        checkPanel(text, frame, pictures, screen, findings);
        checkPictures(text, frame, pictures, screen, findings);
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b)
        {
            bool overlap = false;
            for (const Rect& first : texts[a].ink)
                for (const Rect& second : texts[b].ink)
                    overlap = overlap || overlapArea(first, second) > 0.0f;
            if (overlap)
                findings.add(ScreenFindings::kTextsOverlap, screen,
                             describe(texts[a]) + " and " + describe(texts[b]));
        }
}
