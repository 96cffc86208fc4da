#include "tools/content/ContentMovieArt.h"

#include "tools/content/ContentImage.h"
#include "tools/content/ContentLettering.h"
#include "tools/content/ContentOutput.h"

#include <algorithm>
#include <cmath>

namespace content
{

namespace
{

// Fills the texels for which `inside(x, y)` holds, in texel-centre coordinates.
template <typename Inside> void paint(ContentImage& image, uint32_t argb, Inside inside)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inside(x + 0.5, y + 0.5))
                image.set(x, y, argb);
}

ContentImage framed(uint32_t fill, uint32_t border, int width)
{
    ContentImage image(64, 64, fill);
    paint(image, border,
          [&](double x, double y)
          { return x < width || y < width || x > 64 - width || y > 64 - width; });
    return image;
}

// The panels' fill, from top to bottom, and their rim: solid, so that nothing behind a panel
// (the stage, or a party game's board under its pause) reads through its texts.
constexpr uint32_t kPanelTop = 0xFF203468u;
constexpr uint32_t kPanelBottom = 0xFF0C1630u;
constexpr uint32_t kPanelRim = 0xFF8098D0u;

// A dark blue panel `size` texels square with a light rim two texels wide.
ContentImage panel(int size = 64)
{
    ContentImage image(size, size);
    image.fillGradient(kPanelTop, kPanelBottom);
    const double far = size - 2;
    paint(image, kPanelRim,
          [far](double x, double y) { return x < 2 || y < 2 || x > far || y > far; });
    return image;
}

// The panel's fill 256 texels square with a rim `across` texels wide at the left and right
// and `down` texels high at the top and bottom, for one shape of quad.
ContentImage rimmedPanel(int across, int down)
{
    ContentImage image(256, 256);
    image.fillGradient(kPanelTop, kPanelBottom);
    paint(image, kPanelRim,
          [=](double x, double y)
          { return x < across || x > 256 - across || y < down || y > 256 - down; });
    return image;
}

ContentImage bar()
{
    ContentImage image(64, 64, 0u);
    for (int x = 0; x < 64; ++x)
    {
        // Bright in the middle, fading out within two texels at either end: stretched along a
        // menu row, the fade stays inside the few pixels the bar starts before its label, so
        // that the label (a short one too) stands on the bright part.
        const float edge = std::min(
            1.0f, std::min(static_cast<float>(x) + 1.0f, static_cast<float>(64 - x)) / 2.0f);
        for (int y = 4; y < 60; ++y)
        {
            const float shade = 1.0f - std::fabs(static_cast<float>(y) - 31.5f) / 40.0f;
            const auto alpha = static_cast<uint32_t>(220.0f * edge);
            const auto level = static_cast<uint32_t>(255.0f * shade);
            image.set(x, y, alpha << 24 | level << 16 | level << 8 | level);
        }
    }
    return image;
}

ContentImage glow()
{
    ContentImage image(64, 64, 0u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const double r = std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0) / 32.0;
            const auto alpha =
                static_cast<uint32_t>(std::lround(255.0 * std::max(0.0, 1.0 - r * r)));
            image.set(x, y, alpha << 24 | 0xFFFFFFu);
        }
    return image;
}

ContentImage arrow(bool up)
{
    ContentImage image(64, 64, 0u);
    paint(image, 0xFFFFFFFFu,
          [up](double x, double y)
          {
              const double fromTip = up ? y - 8.0 : 56.0 - y;
              return fromTip >= 0.0 && fromTip <= 44.0 && std::fabs(x - 32.0) <= fromTip * 0.6;
          });
    return image;
}

ContentImage dart()
{
    ContentImage image(64, 64, 0u);
    paint(image, 0xFFD0D0D8u,
          [](double x, double y)
          { return y > 2 && y < 22 && std::fabs(x - 32) < (y - 2) / 10.0 + 0.6; });
    paint(image, 0xFF404048u,
          [](double x, double y) { return y >= 22 && y < 40 && std::fabs(x - 32) < 3.2; });
    paint(image, 0xFFFFFFFFu,
          [](double x, double y)
          { return y >= 40 && y < 62 && std::fabs(x - 32) < (y - 38) * 0.7; });
    return image;
}

// Six blobs for the countries the languages come from, on a sea.
ContentImage map()
{
    ContentImage image(128, 128, 0xC0183060u);
    const struct
    {
        double x, y, rx, ry;
    } lands[] = {{38, 30, 10, 18}, {56, 62, 20, 18}, {84, 88, 9, 22},
                 {76, 44, 16, 16}, {34, 92, 22, 14}, {62, 36, 6, 6}};
    for (const auto& land : lands)
        paint(image, 0xF0409050u,
              [&](double x, double y)
              { return std::hypot((x - land.x) / land.rx, (y - land.y) / land.ry) < 1.0; });
    return image;
}

ContentImage pad()
{
    ContentImage image(128, 128, 0u);
    paint(image, 0xE0303040u,
          [](double x, double y)
          {
              return std::hypot((x - 64) / 58, (y - 70) / 30) < 1.0 ||
                     (y > 60 &&
                      (std::hypot(x - 26, y - 92) < 22 || std::hypot(x - 102, y - 92) < 22));
          });
    paint(image, 0xF0606070u,
          [](double x, double y)
          { return y > 30 && y < 40 && (x < 40 || x > 88) && x > 14 && x < 114; });
    paint(image, 0xFF101014u,
          [](double x, double y)
          { return std::hypot(x - 44, y - 88) < 9 || std::hypot(x - 84, y - 88) < 9; });
    paint(image, 0xFFC04040u, [](double x, double y) { return std::hypot(x - 96, y - 64) < 5; });
    paint(image, 0xFF4060C0u, [](double x, double y) { return std::hypot(x - 106, y - 74) < 5; });
    return image;
}

ContentImage trophy()
{
    ContentImage image(64, 64, 0u);
    paint(image, 0xFFD8B030u,
          [](double x, double y)
          {
              const bool bowl = y > 6 && y < 34 && std::fabs(x - 32) < 20 - (y - 6) * (y - 6) / 60;
              return bowl || (y >= 34 && y < 48 && std::fabs(x - 32) < 3) ||
                     (y >= 48 && y < 58 && std::fabs(x - 32) < 14);
          });
    return image;
}

ContentImage badge()
{
    ContentImage image(64, 64, 0u);
    paint(image, 0xFFC02030u, [](double x, double y) { return std::hypot(x - 32, y - 32) < 28; });
    paint(image, 0xFFFFD040u,
          [](double x, double y) { return std::fabs(std::hypot(x - 32, y - 32) - 22) < 2; });
    return image;
}

void writeTexture(ContentOutput& out, const char* path, const ContentImage& image)
{
    out.write(path, image.tga());
}

} // namespace

bool ContentMovieArt::write(ContentOutput& out, const std::string& fontFolder)
{
    ContentLettering lettering(fontFolder + "/DejaVuSans-Bold.ttf");
    if (!lettering.ready())
        return false;
    writeTexture(out, kPanel, panel());
    writeTexture(out, kPanelFine, panel(128));
    // 1 texel of 256 is 1.5 pixels of the strip's width and 2.2 of the band's; 13 texels are
    // 2 pixels of the strip's height, 2 texels 0.75 of the band's (its texts start 3 below it).
    writeTexture(out, kTitleStrip, rimmedPanel(1, 13));
    writeTexture(out, kBand, rimmedPanel(1, 2));
    writeTexture(out, kBar, bar());
    writeTexture(out, kWhite, ContentImage(8, 8, 0xFFFFFFFFu));
    writeTexture(out, kGlow, glow());
    writeTexture(out, kFrame, framed(0u, 0xFFFFC040u, 4));
    writeTexture(out, kArrowUp, arrow(true));
    writeTexture(out, kArrowDown, arrow(false));
    ContentImage key = framed(0xE0404858u, 0xF0A0A8C0u, 3);
    writeTexture(out, kKey, key);
    lettering.drawCentred(key, kDoneMark, 24, 32, 41, 56, 0xFFFFFFFFu);
    writeTexture(out, kKeyOk, key);
    writeTexture(out, kTrack, framed(0xC0101018u, 0xE0707888u, 3));
    writeTexture(out, kBlock, framed(0xFF40C060u, 0xFF208040u, 4));
    writeTexture(out, kDart, dart());
    ContentImage logo(256, 256, 0u);
    paint(logo, 0xFF1A1A1Au, [](double x, double y) { return std::hypot(x - 128, y - 90) < 70; });
    paint(logo, 0xFFC41E2Au,
          [](double x, double y) {
              return std::fabs(std::hypot(x - 128, y - 90) - 44) < 5 ||
                     std::hypot(x - 128, y - 90) < 8;
          });
    lettering.drawCentred(logo, "ZEZOV", 48, 128, 206, 240, 0xFFFFC040u);
    lettering.drawCentred(logo, "Arrowfield Masters", 20, 128, 236, 240, 0xFFFFFFFFu);
    writeTexture(out, kLogo, logo);
    writeTexture(out, kMap, map());
    writeTexture(out, kPad, pad());
    writeTexture(out, kTrophy, trophy());
    writeTexture(out, kBadge, badge());
    return out.ok();
}

} // namespace content
