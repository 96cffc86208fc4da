#include "tests/tools/content/ScreenTextRules.h"

#include "render/RcShaderManager.h"
#include "tests/tools/content/ScreenFindings.h"
#include "tests/tools/content/ScreenPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace
{

using Rect = GsScreenRecorder::Rect;
using Print = GsScreenRecorder::Print;
using Quad = GsScreenRecorder::Quad;
using Frame = ScreenTextRules::Frame;
using DrawnAt = ScreenTextRules::DrawnAt;
constexpr auto overlapArea = &ScreenTextRules::overlapArea;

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

// A sprite a player sees as a picture of its own (not a backdrop).
bool isPicture(const Quad& quad)
{
    return quad.kind == GsScreenRecorder::QuadKind::sprite && quad.alpha >= kSeenAlpha &&
           !isBackdrop(quad);
}

// On its panel the text keeps kPanelMargin clear of the panel's frame, not only of its edge.
void checkFrame(const ScreenTextRules::SeenText& text, const Frame& frame, ScreenPictures& pictures,
                const std::string& screen, ScreenFindings& findings)
{
    if (text.panel < 0)
        return;
    const Quad& panel = frame.quads[static_cast<size_t>(text.panel)];
    const Rect inside = pictures.inside(panel);
    if (!contains(inside, text.bounds, ScreenTextRules::kPanelMargin))
        findings.add(ScreenFindings::kInsideFrame, screen,
                     ScreenTextRules::describe(text) + " on " +
                         quadText(frame, static_cast<size_t>(text.panel)) +
                         " comes within 2 px of its frame, inside " + rectText(inside));
}

// A picture that reaches into a panel lies at least kPanelMargin inside its frame; frames
// around pictures (a texture empty inside its border) are not panels to it.
void checkPictureFrames(const Frame& frame, ScreenPictures& pictures, const std::string& screen,
                        ScreenFindings& findings, const void* box)
{
    for (size_t p = 0; p < frame.quads.size(); ++p)
    {
        if (!isPicture(frame.quads[p]) || frame.solid[p].right <= frame.solid[p].left)
            continue;
        const Rect& picture = frame.solid[p];
        for (size_t i = 0; i < frame.quads.size(); ++i)
        {
            if (!isPanel(frame.quads[i]) || overlapArea(frame.solid[i], picture) <= 0.0f)
                continue;
            const Rect& panel = frame.solid[i];
            const Rect middle{(panel.left + panel.right) * 0.5f - 1.0f,
                              (panel.top + panel.bottom) * 0.5f - 1.0f,
                              (panel.left + panel.right) * 0.5f + 1.0f,
                              (panel.top + panel.bottom) * 0.5f + 1.0f};
            // A panel drawn over the whole picture, and a box opened over the screen over any
            // of it, hides it rather than framing it.
            const bool over = frame.at[i].after(frame.at[p]);
            if (pictures.solidShare(frame.quads[i], middle) < 0.5 || contains(picture, panel) ||
                (over && contains(panel, picture)) || (over && box && frame.quads[i].source == box))
                continue;
            const Rect inside = pictures.inside(frame.quads[i]);
            if (!contains(inside, picture, ScreenTextRules::kPanelMargin))
                findings.add(ScreenFindings::kInsideFrame, screen,
                             quadText(frame, p) + " reaches into " + quadText(frame, i) +
                                 " and comes within 2 px of its frame, inside " +
                                 rectText(inside));
        }
    }
}

// Two rectangles on one row: they share at least half the height of the lower one.
bool onOneRow(const Rect& a, const Rect& b)
{
    const float shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return shared > 0.0f && shared >= 0.5f * std::min(a.bottom - a.top, b.bottom - b.top);
}

float gapAcross(const Rect& a, const Rect& b)
{
    return std::max(a.left - b.right, b.left - a.right);
}

// No glyph of one text comes within kRowGap of a glyph of another on its row, nor of a picture
// on its row that lies on the text's panel, drawn over it (a picture off the panel, such as the
// match's turn square between two panels, has the panel's edge between it and the text).
void checkApart(const std::vector<ScreenTextRules::SeenText>& texts, const Frame& frame,
                const std::string& screen, ScreenFindings& findings)
{
    constexpr float kRowGap = 8.0f;
    for (size_t a = 0; a < texts.size(); ++a)
    {
        for (size_t b = a + 1; b < texts.size(); ++b)
        {
            float closest = 1e9f;
            for (const Rect& first : texts[a].ink)
                for (const Rect& second : texts[b].ink)
                    if (onOneRow(first, second))
                        closest = std::min(closest, gapAcross(first, second));
            if (closest < kRowGap - kSlack)
                findings.add(ScreenFindings::kApartOnRow, screen,
                             ScreenTextRules::describe(texts[a]) + " and " +
                                 ScreenTextRules::describe(texts[b]) + " are " +
                                 std::to_string(static_cast<int>(std::floor(closest))) +
                                 " px apart on a row");
        }
        const ScreenTextRules::SeenText& text = texts[a];
        for (size_t i = 0; i < frame.quads.size(); ++i)
        {
            if (!isPicture(frame.quads[i]) || frame.solid[i].right <= frame.solid[i].left ||
                (text.panel >= 0 &&
                 (!frame.at[i].after(frame.at[static_cast<size_t>(text.panel)]) ||
                  overlapArea(frame.solid[i], frame.solid[static_cast<size_t>(text.panel)]) <=
                      0.0f)))
                continue;
            float closest = 1e9f;
            for (const Rect& ink : text.ink)
                if (onOneRow(ink, frame.solid[i]))
                    closest = std::min(closest, gapAcross(ink, frame.solid[i]));
            if (closest < kRowGap - kSlack)
                findings.add(ScreenFindings::kApartOnRow, screen,
                             ScreenTextRules::describe(text) + " and " + quadText(frame, i) +
                                 " are " + std::to_string(static_cast<int>(std::floor(closest))) +
                                 " px apart on a row");
        }
    }
}

// The party games draw their board as one picture centred on its sprite; its numbers stand
// round it, past the double ring, out to this share of the sprite's half width. The side
// panels' pictures (names' icons, lives, targets) stay off that disc; the board's own
// highlights, the darts in it and the crosshair aiming at it belong on it. The HUD's pictures
// (the movies the caller names: badges, banners, lights) may cross the beds but stay off the
// ring of the numbers.
constexpr float kBoardNumbersReach = 0.79f;
constexpr float kBoardNumbersFrom = 0.66f;

bool isHudPicture(const Quad& quad, const std::vector<const void*>& hud)
{
    return quad.kind == GsScreenRecorder::QuadKind::panel && quad.alpha >= kSeenAlpha &&
           std::find(hud.begin(), hud.end(), quad.source) != hud.end();
}

void checkBoard(const Frame& frame, const std::vector<const void*>& hud, const std::string& screen,
                ScreenFindings& findings)
{
    const auto endsWith = [](const std::string& text, const char* tail)
    {
        const std::string end(tail);
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (size_t b = 0; b < frame.quads.size(); ++b)
    {
        const Quad& board = frame.quads[b];
        if (board.kind != GsScreenRecorder::QuadKind::sprite || !endsWith(board.owner, "/Board.shader"))
            continue;
        const float cx = (board.rect.left + board.rect.right) * 0.5f;
        const float cy = (board.rect.top + board.rect.bottom) * 0.5f;
        const float halfWidth = (board.rect.right - board.rect.left) * 0.5f;
        const float reach = halfWidth * kBoardNumbersReach;
        const float from = halfWidth * kBoardNumbersFrom;
        const auto where = [&]
        {
            return " (centre " + std::to_string(static_cast<int>(cx)) + ", " +
                   std::to_string(static_cast<int>(cy)) + ", numbers from " +
                   std::to_string(static_cast<int>(from)) + " out to " +
                   std::to_string(static_cast<int>(reach)) + " px)";
        };
        for (size_t i = 0; i < frame.quads.size(); ++i)
        {
            const Quad& quad = frame.quads[i];
            const bool hudPicture = isHudPicture(quad, hud);
            if ((!hudPicture && !isPicture(quad)) || !frame.at[i].after(frame.at[b]) ||
                frame.solid[i].right <= frame.solid[i].left)
                continue;
            const Rect& r = frame.solid[i];
            const float dx = std::max({r.left - cx, 0.0f, cx - r.right});
            const float dy = std::max({r.top - cy, 0.0f, cy - r.bottom});
            const float nearest = std::sqrt(dx * dx + dy * dy);
            if (hudPicture)
            {
                const float fx = std::max(std::fabs(r.left - cx), std::fabs(r.right - cx));
                const float fy = std::max(std::fabs(r.top - cy), std::fabs(r.bottom - cy));
                if (nearest < reach && std::sqrt(fx * fx + fy * fy) > from)
                    findings.add(ScreenFindings::kHudOffNumbers, screen,
                                 quadText(frame, i) + " lies on the board's numbers" + where());
                continue;
            }
            bool onBoard = false;
            for (const char* own : {"highlight_", "Dart", "Crosshair"})
                onBoard = onBoard || quad.owner.find(own) != std::string::npos;
            if (!onBoard && nearest < reach)
                findings.add(ScreenFindings::kClearOfBoard, screen,
                             quadText(frame, i) + " lies on the board's numbers" + where());
        }
    }
}

// The HUD's pictures come and go over the side panels while a party game is played: none of
// them may cross a text or a picture of the side panels (a sprite over the board other than
// the board's own highlights and the crosshair).
void checkHudClear(const Frame& frame, const std::vector<ScreenTextRules::SeenText>& texts,
                   const std::vector<const void*>& hud, const std::string& screen,
                   ScreenFindings& findings)
{
    for (size_t h = 0; h < frame.quads.size(); ++h)
    {
        if (!isHudPicture(frame.quads[h], hud) || frame.solid[h].right <= frame.solid[h].left)
            continue;
        const Rect& picture = frame.solid[h];
        for (const ScreenTextRules::SeenText& text : texts)
        {
            // The picture is the text's panel (the winner's name on the winner banner): the
            // panel rules judge the text there.
            if (text.panel == static_cast<int>(h))
                continue;
            for (const Rect& ink : text.ink)
                if (overlapArea(picture, ink) > 0.0f)
                {
                    findings.add(ScreenFindings::kMovingClear, screen,
                                 quadText(frame, h) + " crosses " +
                                     ScreenTextRules::describe(text));
                    break;
                }
        }
        for (size_t i = 0; i < frame.quads.size(); ++i)
        {
            const Quad& quad = frame.quads[i];
            if (!isPicture(quad) || frame.solid[i].right <= frame.solid[i].left ||
                quad.owner.find("Resources/PartyGames/") == std::string::npos)
                continue;
            bool sidePanel = true;
            for (const char* own :
                 {"/Background.shader", "/Board.shader", "highlight_", "Crosshair"})
                sidePanel = sidePanel && quad.owner.find(own) == std::string::npos;
            if (sidePanel && overlapArea(picture, frame.solid[i]) > 0.0f)
                findings.add(ScreenFindings::kMovingClear, screen,
                             quadText(frame, h) + " crosses " + quadText(frame, i));
        }
    }
}

} // namespace

float ScreenTextRules::overlapArea(const Rect& a, const Rect& b)
{
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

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

int ScreenTextRules::coveredBy(const Print& print, const Frame& frame, ScreenPictures& pictures,
                               Rect& inked)
{
    inked = {1e9f, 1e9f, -1e9f, -1e9f};
    if (!print.font)
        return -1;
    const DrawnAt printed = frame.drawnAt(print.shaderUsed, print.order);
    std::vector<float> covered(frame.quads.size(), 0.0f);
    for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
    {
        Rect ink;
        if (glyph.shadow || !pictures.ink(*print.font, glyph, ink))
            continue;
        inked = unite(inked, ink);
        for (size_t i = 0; i < frame.quads.size(); ++i)
            if (frame.quads[i].alpha >= kHidingAlpha && frame.at[i].after(printed))
                covered[i] += overlapArea(frame.solid[i], ink);
    }
    const auto most = std::max_element(covered.begin(), covered.end());
    return most == covered.end() || *most <= 0.0f ? -1 : static_cast<int>(most - covered.begin());
}

std::string ScreenTextRules::describeQuad(const Frame& frame, size_t quad)
{
    return quadText(frame, quad);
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

void ScreenTextRules::checkHud(const GsScreenRecorder& recorder, const Frame& frame,
                               ScreenPictures& pictures, const std::vector<const void*>& hud,
                               const std::string& screen, ScreenFindings& findings)
{
    ::checkBoard(frame, hud, screen, findings);
    ::checkHudClear(frame, seenTexts(recorder, frame, pictures), hud, screen, findings);
}

void ScreenTextRules::check(const GsScreenRecorder& recorder, const Frame& frame,
                            ScreenPictures& pictures, const std::string& screen,
                            ScreenFindings& findings, bool scrolling,
                            const std::vector<const void*>& hud, const void* box)
{
    const std::vector<SeenText> texts = seenTexts(recorder, frame, pictures);
    for (const SeenText& text : texts)
    {
        checkScreenAndBox(text, screen, findings);
        checkPanel(text, frame, pictures, screen, findings);
        checkPictures(text, frame, pictures, screen, findings);
        checkFrame(text, frame, pictures, screen, findings);
    }
    checkPictureFrames(frame, pictures, screen, findings, box);
    // A clipped print shows its glyphs whole or not at all: a line cut across is half a line.
    for (const SeenText& text : texts)
    {
        if (scrolling || !text.print->clipped || !text.print->font)
            continue;
        for (const GsScreenRecorder::Glyph& glyph : text.print->glyphs)
            if (!glyph.shadow && pictures.glyphCut(*text.print->font, glyph))
            {
                findings.add(ScreenFindings::kTextWhole, screen,
                             describe(text) + " shows glyph " + std::to_string(glyph.code) +
                                 " cut by its clip " + rectText(text.print->clip));
                break;
            }
    }
    checkApart(texts, frame, screen, findings);
    ::checkBoard(frame, hud, screen, findings);
    ::checkHudClear(frame, texts, hud, screen, findings);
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
