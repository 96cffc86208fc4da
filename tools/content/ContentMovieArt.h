#pragma once

#include <string>

namespace content
{

class ContentOutput;

// The textures the panel movies share, by path: written once, mapped by every movie's own
// shader file. All are square, as the movies' quads show a texture whole.
class ContentMovieArt
{
public:
    static constexpr const char* kPanel = "Textures/Flash/panel.tga"; // dark blue, framed
    // The same at twice the texels with the same two-texel rim: half as thick a frame, for the
    // tall option panels, whose frame would otherwise take the room of their last label.
    static constexpr const char* kPanelFine = "Textures/Flash/panel_fine.tga";
    // The title strip (380 x 40) and the description band (572 x 96) every menu prints on:
    // the same fill, with rims of about two pixels at the left and right and along the top
    // and bottom where they are shown (the plain panel's rim, a 32nd of the size, took 18
    // pixels of the band's width, where the descriptions start).
    static constexpr const char* kTitleStrip = "Textures/Flash/panel_title.tga";
    static constexpr const char* kBand = "Textures/Flash/panel_band.tga";
    static constexpr const char* kBar = "Textures/Flash/bar.tga";     // a highlight bar
    static constexpr const char* kWhite = "Textures/Flash/white.tga"; // for tinted fills
    static constexpr const char* kGlow = "Textures/Flash/glow.tga";   // a soft round light
    static constexpr const char* kFrame = "Textures/Flash/frame.tga"; // a picture frame
    static constexpr const char* kArrowUp = "Textures/Flash/arrow_up.tga";
    static constexpr const char* kArrowDown = "Textures/Flash/arrow_down.tga";
    static constexpr const char* kKey = "Textures/Flash/key.tga";       // a key cap
    static constexpr const char* kKeyOk = "Textures/Flash/key_ok.tga";  // the done key
    // The done key's mark, a word every language of the game reads: the name entry's
    // description names the key by it.
    static constexpr const char* kDoneMark = "OK";
    static constexpr const char* kTrack = "Textures/Flash/track.tga";   // a slider's slot
    static constexpr const char* kBlock = "Textures/Flash/block.tga";   // a slider's step
    static constexpr const char* kDart = "Textures/Flash/dart.tga";     // a dart, point up
    static constexpr const char* kLogo = "Textures/Flash/logo.tga";     // the game's name
    static constexpr const char* kMap = "Textures/Flash/map.tga";       // the six countries
    static constexpr const char* kPad = "Textures/Flash/pad.tga";       // a game pad
    static constexpr const char* kTrophy = "Textures/Flash/trophy.tga"; // a trophy outline
    static constexpr const char* kBadge = "Textures/Flash/badge.tga";   // a round badge

    // False when the lettering font is missing.
    static bool write(ContentOutput& out, const std::string& fontFolder);
};

} // namespace content
