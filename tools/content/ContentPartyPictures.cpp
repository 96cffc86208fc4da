#include "tools/content/ContentPartyPictures.h"

#include "tools/ShaderScriptWriter.h"
#include "tools/content/ContentBoard.h"
#include "tools/content/ContentLettering.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentScreenLayer.h"

#include <cmath>
#include <numbers>

namespace content
{

namespace
{

constexpr int kOrder[21] = {20, 1, 18, 4, 13, 6,  10, 15, 2, 17, 3,
                            19, 7, 16, 8, 11, 14, 9,  12, 5, 20};
constexpr double kRadii[6] = {0.02, 0.07, 0.38, 0.43, 0.64, 0.69};
// The "blend" order in the screen layer.
constexpr int kVenuePictureSortOrder = ContentScreenLayer::order(20);

constexpr const char* kFolders[10] = {"Common", "Clock",  "BlackWhite", "Cricket",  "Fives",
                                      "21",     "Killer", "Knockout",   "OddManIn", "Shanghai"};
constexpr uint32_t kThemes[10] = {0xFF1C3A5Cu, 0xFF3A1C5Cu, 0xFF303030u, 0xFF1C5C2Eu, 0xFF5C4A1Cu,
                                  0xFF5C1C1Cu, 0xFF4A0E0Eu, 0xFF1C4A5Cu, 0xFF3C3C14u, 0xFF5C1C48u};

// The party screen's layers, all drawn in screen space. Pictures of one sort order are drawn
// in the reverse order of their loading, so the full-screen background and the board under the
// target highlights, the side panel and the crosshair (all at the screen layer's panels' order,
// 16 above its base) take sort orders of their own.
constexpr int kBackgroundSortOrder = ContentScreenLayer::order(14);
constexpr int kBoardSortOrder = ContentScreenLayer::order(15);

// Writes a picture and a ".shader" of one shader mapping it, at `sortOrder`.
void writePicture(ContentOutput& out, const ContentImage& image, const std::string& shaderPath,
                  int sortOrder = ContentScreenLayer::kPanels)
{
    std::string texture = shaderPath.substr(0, shaderPath.size() - 7) + ".tga";
    texture = "Textures" + texture.substr(texture.find('/'));
    image.writeWithShader(out, texture, shaderPath, true, sortOrder);
}

// A ".shader" mapping a picture written elsewhere, at `sortOrder`.
void writeShaderFor(ContentOutput& out, const std::string& shaderPath, const std::string& texture,
                    int sortOrder)
{
    tools::ShaderLayerText layer;
    layer.words = {"map " + texture, "blendfunc blend"};
    std::string name = shaderPath.substr(shaderPath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    out.write(shaderPath, tools::writeShaderScript(
                              {{name, {"sort " + std::to_string(sortOrder)}, {layer}}}));
}

// The segment a pixel offset lies in, clockwise from the top.
int segmentAt(double dx, double dy)
{
    double angle = std::atan2(dx, -dy);
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    return kOrder[static_cast<int>(std::lround(angle * 10.0 / std::numbers::pi))];
}

// A picture of `size` texels spanning `span` pixels of the board: each texel by its bed.
template <typename Colour> ContentImage boardPicture(int size, double span, Colour colour)
{
    ContentImage image(size, size, 0u);
    const double scale = span / size;
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
        {
            const double dx = (column + 0.5) * scale - span / 2.0;
            const double dy = (row + 0.5) * scale - span / 2.0;
            int number = 0, multiplier = 0;
            ContentPartyPictures::bedAt(dx, dy, number, multiplier);
            image.set(column, row, colour(dx, dy, number, multiplier));
        }
    return image;
}

// The highlight of segment 20's beds of one ring (the game turns it onto the others).
ContentImage highlight(int multiplier)
{
    return boardPicture(256, 512.0,
                        [multiplier](double dx, double dy, int number, int m) -> uint32_t
                        {
                            (void)dx, (void)dy;
                            return number == 20 && m == multiplier ? 0xB0FFF060u : 0u;
                        });
}

// A bull highlight drawn 32 pixels across: the outer ring or the inner disc.
ContentImage bullHighlight(bool inner)
{
    ContentImage image(32, 32, 0u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const double r =
                std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0) / ContentPartyPictures::kPixelsPerUnit;
            if (inner ? r < kRadii[0] : (r >= kRadii[0] && r < kRadii[1] + 0.002))
                image.set(x, y, 0xC0FFF060u);
        }
    return image;
}

ContentImage background(uint32_t theme, bool quadrant)
{
    ContentImage image(128, 128);
    image.fillGradient(theme, 0xFF000000u | (theme & 0xFFFFFFu) / 4);
    // Diagonal chalk lines; a quadrant keeps them running to its inner corner.
    for (int i = -128; i < 128; i += 16)
        for (int x = 0; x < 128; ++x)
            image.set(x, quadrant ? x + i : 127 - x + i,
                      mixColour(image.at(x, 0), 0xFFFFFFFFu, 0.15f));
    return image;
}

// Digits 0 to 9 in ten columns, one row per drawing of each digit (the first on top); each
// digit is lettered on its own and stretched to fill its cell.
ContentImage digitSheet(ContentLettering& lettering, uint32_t colour, int drawings)
{
    ContentImage sheet(256, 256, 0u);
    for (int drawing = 0; drawing < drawings; ++drawing)
        for (int digit = 0; digit < 10; ++digit)
        {
            ContentImage glyph(48, 64, 0u);
            // Chalk drawings lean and fade a little differently from one to the next.
            const uint32_t shade =
                mixColour(colour, 0xFF808080u, 0.12f * static_cast<float>(drawing));
            const int lean[4] = {0, 2, -1, 1};
            lettering.drawCentred(glyph, std::to_string(digit), 58, 24 + lean[drawing % 4],
                                  58 - drawing % 3, 46, shade);
            const int left = digit * 256 / 10, right = (digit + 1) * 256 / 10;
            const int top = drawing * 256 / drawings, bottom = (drawing + 1) * 256 / drawings;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    sheet.set(x, y,
                              glyph.at((x - left) * 48 / (right - left),
                                       (y - top) * 64 / (bottom - top)));
        }
    return sheet;
}

ContentImage dartIcon(uint32_t flight)
{
    ContentImage image(64, 64, 0u);
    image.fillRect(30, 4, 4, 14, 0xFFD0D0D8u);
    image.fillRect(27, 18, 10, 22, 0xFF505058u);
    for (int y = 40; y < 62; ++y)
        image.fillRect(32 - (y - 38) / 2, y, 2 * ((y - 38) / 2), 1, flight);
    return image;
}

// A target icon: the board's three rings with one of them lit.
ContentImage targetIcon(int lit, bool bright)
{
    ContentImage image(64, 64, 0u);
    const double bands[3][2] = {{10, 22}, {26, 30}, {22, 26}}; // single, double, treble
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const double r = std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0);
            for (int band = 0; band < 3; ++band)
                if (r >= bands[band][0] && r < bands[band][1])
                    image.set(x, y,
                              band == lit ? (bright ? 0xFFFFE040u : 0xFF806020u) : 0x60FFFFFFu);
        }
    return image;
}

template <typename Inside> ContentImage shape(uint32_t colour, Inside inside)
{
    ContentImage image(64, 64, 0u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (inside(x + 0.5, y + 0.5))
                image.set(x, y, colour);
    return image;
}

void writeSidePanel(ContentOutput& out, ContentLettering& lettering)
{
    const std::string common = "Resources/PartyGames/Common/";
    writePicture(out, dartIcon(0xFF30C050u), common + "DartWhiteGreen.shader");
    writePicture(out, dartIcon(0xFF3050D0u), common + "DartRedBlue.shader");
    ContentImage back(64, 64, 0u);
    back.fillRect(2, 2, 60, 60, 0xA0101018u);
    writePicture(out, back, common + "DartBack.shader");
    const char* const rings[3] = {"single", "double", "treble"};
    for (int ring = 0; ring < 3; ++ring)
    {
        writePicture(out, targetIcon(ring, false),
                     common + "targets_" + rings[ring] + "_dull.shader");
        writePicture(out, targetIcon(ring, true), common + "targets_" + rings[ring] + "_hl.shader");
    }
    writePicture(out, digitSheet(lettering, 0xFFF0F0E8u, 4), common + "chalk_numbers.shader");
    writePicture(out, digitSheet(lettering, 0xFFFFD040u, 1),
                 "Resources/PartyGames/Clock/ATC_numbers.shader");
    writePicture(out, digitSheet(lettering, 0xFF60FF80u, 1),
                 "Resources/PartyGames/Cricket/BD_cricket_score_numbers.shader");
    writePicture(out, digitSheet(lettering, 0xFF80D0FFu, 1),
                 "Resources/PartyGames/Fives/fives_numbers.shader");
    writePicture(out,
                 shape(0xFFF0F0F0u, [](double x, double y)
                       { return std::hypot(x - 32, y - 32) < 28 && x < 32; }),
                 "Resources/PartyGames/BlackWhite/targets_icon.shader");
    writePicture(out,
                 shape(0xFFC09050u,
                       [](double x, double y) {
                           return (std::fabs(x - y) < 7 && x > 14) ||
                                  (std::fabs(x - y) < 3 && x <= 14 && x > 4);
                       }),
                 "Resources/PartyGames/Cricket/bat.shader");
    writePicture(
        out, shape(0xFFC02020u, [](double x, double y) { return std::hypot(x - 32, y - 32) < 16; }),
        "Resources/PartyGames/Cricket/bowl.shader");
    const auto heartShape = [](double x, double y)
    {
        const double px = (x - 32.0) / 24.0, py = (32.0 - y) / 24.0;
        return std::pow(px * px + py * py - 1.0, 3.0) - px * px * py * py * py <= 0.0;
    };
    writePicture(out, shape(0xFFE03040u, heartShape), common + "lives_chrs_1.shader");
    writePicture(out, shape(0xFF4080E0u, heartShape), common + "lives_chrs_2.shader");
    // The odd-man-in slider: its still-in cell on the left, its out cell on the right.
    ContentImage sliders(64, 64, 0u);
    sliders.fillRect(2, 16, 28, 32, 0xFF30C050u);
    sliders.fillRect(34, 16, 28, 32, 0xFFC03030u);
    writePicture(out, sliders, "Resources/PartyGames/OddManIn/OMI_sliders.shader");
}

void writeBoards(ContentOutput& out, ContentLettering& lettering)
{
    const std::string boardTexture = "Textures/PartyGames/Board.tga";
    ContentImage board = ContentPartyPictures::drawBoard();
    // The numbers round the outside, clear of the double ring.
    for (int i = 0; i < 20; ++i)
    {
        const double angle = i * std::numbers::pi / 10.0;
        const double radius = 0.78 * ContentPartyPictures::kPixelsPerUnit;
        const int x = 256 + static_cast<int>(std::lround(radius * std::sin(angle)));
        const int y = 256 - static_cast<int>(std::lround(radius * std::cos(angle)));
        lettering.drawCentred(board, std::to_string(kOrder[i]), 22, x, y + 8, 40, 0xFFF0F0F0u);
    }
    out.write(boardTexture, board.tga());
    for (int folder = 0; folder < 10; ++folder)
    {
        const std::string path = std::string("Resources/PartyGames/") + kFolders[folder] + "/";
        writeShaderFor(out, path + "Board.shader", boardTexture, kBoardSortOrder);
        writePicture(out, background(kThemes[folder], folder == 0), path + "Background.shader",
                     kBackgroundSortOrder);
    }
    const std::string common = "Resources/PartyGames/Common/";
    writePicture(out, highlight(1), common + "highlight_single.shader");
    writePicture(out, highlight(2), common + "highlight_double.shader");
    writePicture(out, highlight(3), common + "highlight_treble.shader");
    writePicture(out, bullHighlight(false), common + "highlight_outerbull.shader");
    writePicture(out, bullHighlight(true), common + "highlight_innerbull.shader");
}

// The venue menu's pictures: a stage under lights with the board, and the venue's name.
void writeVenues(ContentOutput& out, ContentLettering& lettering)
{
    const struct
    {
        const char* level;
        const char* name;
        uint32_t colour;
    } venues[3] = {{"Environment1v2", "Arrowfield Hall", 0xFF283C78u},
                   {"Environment2", "Riverside Ballroom", 0xFF6A2838u},
                   {"Environment3", "Harbour Arena", 0xFF1E5A50u}};
    for (const auto& venue : venues)
    {
        ContentImage image(128, 128);
        image.fillGradient(venue.colour, 0xFF080808u);
        image.fillRect(0, 84, 128, 20, 0xFF3A2A1Au);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                const double r = std::hypot(x + 0.5 - 64.0, y + 0.5 - 48.0);
                if (r < 18.0)
                    image.set(x, y,
                              r < 2.0 ? 0xFFC41E2Au
                                      : (static_cast<int>(r) % 6 < 3 ? 0xFF1A1A1Au : 0xFFEADCB4u));
            }
        lettering.drawCentred(image, venue.name, 14, 64, 122, 120, 0xFFFFFFFFu);
        // The venue menu shows the picture inside its panel (16 above the screen layer's base),
        // over the front end's room: it sorts above both, below the menu's texts (40).
        std::string texture = "Textures/Locations/";
        texture.append(venue.level).append(".tga");
        std::string shader = "Shaders/Locations/";
        shader.append(venue.level).append(".shader");
        image.writeWithShader(out, texture, shader, true, kVenuePictureSortOrder);
    }
}

} // namespace

void ContentPartyPictures::bedAt(double dx, double dy, int& number, int& multiplier)
{
    const double r = std::hypot(dx, dy) / kPixelsPerUnit;
    multiplier = 1;
    if (r < kRadii[0])
        number = 50;
    else if (r < kRadii[1])
        number = 25;
    else if (r >= kRadii[5])
        number = multiplier = -1;
    else
    {
        number = segmentAt(dx, dy);
        multiplier = r < kRadii[2] ? 1 : r < kRadii[3] ? 3 : r < kRadii[4] ? 1 : 2;
    }
}

ContentImage ContentPartyPictures::drawBoard()
{
    // Off the board a dark surround carries the numbers, and the corners stay clear.
    return boardPicture(kBoardSize, kBoardSize,
                        [](double dx, double dy, int number, int multiplier)
                        {
                            if (number < 0 && std::hypot(dx, dy) > 0.9 * kPixelsPerUnit)
                                return 0u;
                            return ContentBoard::bedColour(number, multiplier);
                        });
}

bool ContentPartyPictures::write(ContentOutput& out, const std::string& fontFolder)
{
    ContentLettering lettering(fontFolder + "/DejaVuSans-Bold.ttf");
    if (!lettering.ready())
        return false;
    writeBoards(out, lettering);
    writeSidePanel(out, lettering);
    writeVenues(out, lettering);
    return out.ok();
}

} // namespace content
