#pragma once

#include <string>

namespace content
{

class ContentOutput;

// The bitmap fonts, rendered from DejaVu through FreeType: the four fonts of the menus,
// boxes, credits and party titles (DejaVu Sans Bold, codes 32 to 255 as Latin-1), the
// console's 16 x 16 character sheet (DejaVu Sans Mono Bold), and DejaVu's licence beside them.
class ContentFonts
{
public:
    // False (with a message on stderr) when a font cannot be opened or rendered.
    static bool write(ContentOutput& out, const std::string& fontFolder = kDefaultFontFolder);

    static constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";
    // The developer console draws over everything: its backdrop sorts here, above every
    // screen's shaders (ContentScreenLayer), the loading picture included, and its text one
    // above its backdrop.
    static constexpr int kConsoleSortOrder = 1000;
    static constexpr const char* kLicencePath = "/usr/share/doc/fonts-dejavu-core/copyright";
};

} // namespace content
