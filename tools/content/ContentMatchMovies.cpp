#include "tools/content/ContentMatchMovies.h"

#include "tools/content/ContentImage.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentScreenLayer.h"

#include <cmath>

namespace content
{

namespace
{

// A rectangle of the 640 x 480 screen.
struct Rect
{
    float left, top, right, bottom;
};

float clipX(float x)
{
    return x / 320.0f - 1.0f;
}
float clipY(float y)
{
    return 1.0f - y / 240.0f;
}

// One frame showing texture 1 over `r` moved down by `drop` pixels, at `alpha`.
tools::FlashFrameText panelFrame(uint32_t time, const Rect& r, float drop, float alpha)
{
    tools::FlashFrameText frame;
    frame.timeMs = time;
    frame.commands = {tools::flashSetTexture(1),
                      tools::flashRectangle(clipX(r.left), clipY(r.top + drop), clipX(r.right),
                                            clipY(r.bottom + drop)),
                      tools::flashColourMult(1.0f, 1.0f, 1.0f, alpha)};
    return frame;
}

// The panels sort at the screen layer's "blend" order (20 above its base), under the HUD's
// texts (40 above it). Their pictures are clamped at the edges, so that a side without a rim
// does not take the opposite side's rim in filtering.
std::vector<tools::ShaderText> textureShader(const std::string& shader, const std::string& texture,
                                             int sortOrder = ContentScreenLayer::order(20))
{
    return {{shader,
             {"sort " + std::to_string(sortOrder), "cull none"},
             {{{"map " + texture, "blendfunc blend", "clamp"}}}}};
}

// A panel that rises into place over 200 ms (label `openLabel` once it is there), holds
// until `loopLabel` and, when the match stops looping it, sinks away and ends.
tools::FlashMovieText panel(const std::string& shader, const std::string& texture, const Rect& r,
                            const std::string& openLabel, const std::string& loopLabel)
{
    tools::FlashMovieText movie;
    movie.textures = textureShader(shader, texture);
    movie.frames = {panelFrame(0, r, 40.0f, 0.0f),    panelFrame(100, r, 15.0f, 0.6f),
                    panelFrame(200, r, 0.0f, 1.0f),   panelFrame(1200, r, 0.0f, 1.0f),
                    panelFrame(1300, r, 15.0f, 0.6f), panelFrame(1400, r, 40.0f, 0.0f)};
    tools::FlashFrameText end;
    end.timeMs = 1450;
    end.commands = {tools::flashEnd()};
    movie.frames.push_back(end);
    movie.labels = {{openLabel, 200}, {loopLabel, 1200}};
    return movie;
}

// The turn arrow over the HUD's turn square (8 pixels round x 328, y 420 for the first
// player's row and 444 for the second's), pointing down at it: it stands in the gap above the
// row, between the checkout panel (ending at x 322, its texts centred at x 255) and the score
// panel (from x 333, its names from x 335), so that neither's texts run into it. The HUD plays
// "arrow_1_to_arrow_2" when the first player's turn comes and "arrow_2_to_arrow_1" when the
// second's does: each section moves the arrow onto the row of the player whose turn it is, and
// the label after it holds it there ("end" closes the last section). It sorts above the panels,
// under the texts.
tools::FlashMovieText arrow()
{
    const float rows[2] = {411.0f, 435.0f};
    const auto at = [&](uint32_t time, float y) {
        return panelFrame(time, {322.0f, y - 8.0f, 334.0f, y + 4.0f}, 0.0f, 1.0f);
    };
    tools::FlashMovieText movie;
    movie.textures =
        textureShader("hud_arrow", "Textures/HUD/arrow.tga", ContentScreenLayer::order(30));
    movie.frames = {at(0, rows[1]), at(200, rows[0]), at(400, rows[0]), at(600, rows[1]),
                    at(800, rows[1])};
    movie.labels = {{"arrow_1_to_arrow_2", 0}, {"arrow_2_to_arrow_1", 400}, {"end", 800}};
    return movie;
}

// The result screen's backdrop behind the statistics table: it fades in, then "stop" and
// "stop_loop" hold it while the table shows.
tools::FlashMovieText resultBackdrop()
{
    const Rect r{115.0f, 40.0f, 525.0f, 432.0f};
    tools::FlashMovieText movie;
    movie.textures = textureShader("hud_stats", "Textures/HUD/stats_backdrop.tga");
    movie.frames = {panelFrame(0, r, 0.0f, 0.0f), panelFrame(250, r, 0.0f, 0.5f),
                    panelFrame(500, r, 0.0f, 0.9f), panelFrame(1500, r, 0.0f, 0.9f)};
    tools::FlashFrameText end;
    end.timeMs = 1600;
    end.commands = {tools::flashEnd()};
    movie.frames.push_back(end);
    movie.labels = {{"stop", 500}, {"stop_loop", 1500}};
    return movie;
}

// A panel texture: a vertical blend with a light rim, mostly opaque. The rim is one texel of
// kPanelTexels, so that stretched over a panel it stays a thin line (2 to 3 pixels on the HUD's
// panels and the result screen's backdrop) and leaves the texts near it their room.
constexpr int kPanelTexels = 128;

// The side of a panel left without a rim.
enum class OpenSide
{
    none,
    left,
    right,
};

std::string panelTexture(uint32_t top, uint32_t bottom, uint32_t rim,
                         OpenSide open = OpenSide::none)
{
    ContentImage image(kPanelTexels, kPanelTexels);
    image.fillGradient(top, bottom);
    for (int i = 0; i < kPanelTexels; ++i)
    {
        image.set(i, 0, rim);
        image.set(i, kPanelTexels - 1, rim);
        if (open != OpenSide::left)
            image.set(0, i, rim);
        if (open != OpenSide::right)
            image.set(kPanelTexels - 1, i, rim);
    }
    return image.tga();
}

// A pale arrow pointing down (a bar and its head), on a clear ground.
std::string arrowTexture()
{
    ContentImage image(16, 16, 0x00FFFFFFu);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float across = std::fabs(static_cast<float>(x) - 7.5f);
            if ((y < 8 && x >= 4 && x < 12) ||
                (y >= 6 && across < static_cast<float>(16 - y) * 0.85f))
                image.set(x, y, 0xFFFFF0A0u);
        }
    return image.tga();
}

} // namespace

std::vector<ContentMatchMovies::Movie> ContentMatchMovies::movies()
{
    // The score panel spans the heading row (y 387) and the two players' rows (411, 435), from
    // just right of the turn square (x 324 to 332, which stands between the panels with the
    // arrow over it) past the names (from x 335) to the remaining scores printed from x 578 to
    // their last digit. Its side towards the square has no rim: the names start 2 pixels in.
    const Rect score{333.0f, 381.0f, 622.0f, 462.0f};
    return {
        {"setlegs_red_2",
         panel("hud_score_2", "Textures/HUD/panel_red.tga", score, "set_legs", "set_legs_loop")},
        {"setlegs_red_3",
         panel("hud_score_3", "Textures/HUD/panel_red.tga", score, "set_legs", "set_legs_loop")},
        // The checkout panel ends 2 pixels short of the turn square (x 324 to 332) and holds the
        // suggestions centred at x 255, the longest ("T20 T20 BULL", x 193 to 317) 5 pixels
        // clear of its edge, which has no rim on that side, as the score panel has none on its
        // side of the square.
        {"checkout", panel("hud_checkout", "Textures/HUD/panel_dark.tga",
                           {175.0f, 381.0f, 322.0f, 462.0f}, "checkout", "checkout_loop")},
        // The statistics slide holds its three columns (x 135 to 315) and starts right of the
        // power meter's dial (x 40 to 120), which stands beside it while a player aims.
        {"stats_slide_3", panel("hud_statistics", "Textures/HUD/panel_dark.tga",
                                {124.0f, 381.0f, 322.0f, 462.0f}, "checkout", "checkout_loop")},
        {"arrow", arrow()},
        {"stats", resultBackdrop()},
    };
}

void ContentMatchMovies::write(ContentOutput& out)
{
    // The score panel (red) and the checkout and statistics panels (dark) leave the sides that
    // face the turn square between them open.
    out.write("Textures/HUD/panel_red.tga",
              panelTexture(0xE0601018u, 0xE0300810u, 0xFFE0C060u, OpenSide::left));
    out.write("Textures/HUD/panel_dark.tga",
              panelTexture(0xE0202838u, 0xE0101420u, 0xFFC0C0D0u, OpenSide::right));
    out.write("Textures/HUD/stats_backdrop.tga",
              panelTexture(0xD0102040u, 0xD0081020u, 0xFFE0C060u));
    out.write("Textures/HUD/arrow.tga", arrowTexture());
    for (const Movie& movie : movies())
    {
        out.write(tools::flashCachePath(movie.name), tools::writeFlashCache(movie.text));
        out.write(tools::flashDefaultShaderPath(movie.name), tools::writeFlashShader(movie.text));
    }
}

} // namespace content
