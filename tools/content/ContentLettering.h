#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace content
{

class ContentImage;

// Lettering on pictures: UTF-8 text drawn with DejaVu Sans Bold through FreeType.
class ContentLettering
{
public:
    explicit ContentLettering(const std::string& fontFile);
    ~ContentLettering();
    ContentLettering(const ContentLettering&) = delete;
    ContentLettering& operator=(const ContentLettering&) = delete;

    bool ready() const;
    // The width in texels of the text at `pixels` em size.
    int measure(const std::string& text, int pixels);
    // Draws the text centred on (centreX, baselineY) in `argb`, blending by coverage; the
    // size shrinks until the text fits `maxWidth`.
    void drawCentred(ContentImage& image, const std::string& text, int pixels, int centreX,
                     int baselineY, int maxWidth, uint32_t argb);
    // The same for a text that may take two lines: one line when it fits `maxWidth` at an
    // eighth below `pixels` (or has no blank), else two split at the blank that leaves the
    // wider line narrowest, their baselines a line apart around `baselineY`. A size shrinks
    // only as far as the wider line needs.
    void drawWrapped(ContentImage& image, const std::string& text, int pixels, int centreX,
                     int baselineY, int maxWidth, uint32_t argb);

private:
    // The lines drawWrapped draws the text in.
    std::vector<std::string> wrappedLines(const std::string& text, int pixels, int maxWidth);

    struct Library;
    std::unique_ptr<Library> m_library;
};

} // namespace content
