/*
 * Paints a dartboard face into a square image, texel by texel. draw turns each texel into an
 * offset from the centre, makes it wire if a bed boundary is close enough, and otherwise looks up
 * its bed and that bed's colour. The boundary test and the bed lookup share the ring radii and the
 * angle convention, so a change to either must reach both or the wires leave the bed edges.
 */
#include "tools/content/ContentBoard.h"

#include "tools/content/ContentOutput.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content
{

namespace
{

// Indexed by angle in steps of pi/10. The first number is repeated at the end because angles just
// short of a full turn round up to index 20.
constexpr int kOrder[21] = {20, 1, 18, 4, 13, 6, 10, 15, 2, 17, 3, 19, 7, 16, 8, 11, 14, 9, 12, 5, 20};
constexpr double kBull = 0.7, kOuterBull = 1.6, kTrebleIn = 9.9, kTrebleOut = 10.9,
                 kDoubleIn = 16.3, kDoubleOut = 17.3;
constexpr double kRings[] = {kBull, kOuterBull, kTrebleIn, kTrebleOut, kDoubleIn, kDoubleOut};

constexpr uint32_t kDark = 0xFF1A1A1Au, kLight = 0xFFEADCB4u, kRed = 0xFFC41E2Au,
                   kGreen = 0xFF1E8A3Cu;

// Distance on the face to the nearest line between two beds.
double edgeDistance(double dx, double dy)
{
    const double r = std::hypot(dx, dy);
    double nearest = 1e9;
    for (double ring : kRings)
        nearest = std::min(nearest, std::fabs(r - ring));
    // The segment lines stop at the outer bull and at the outer double ring, so elsewhere the
    // rings alone count.
    if (r >= kOuterBull && r < kDoubleOut)
    {
        // Radial lines at the segment boundaries, pi/20 either side of each segment centre.
        double phi = std::atan2(-dx, dy);
        if (phi < 0.0)
            phi += 2.0 * std::numbers::pi;
        const double step = std::numbers::pi / 10.0;
        const double offset = std::fmod(phi + step / 2.0, step); // angle past the last line
        const double angle = std::min(offset, step - offset);
        // Perpendicular distance to the radial line, in the units of r, so it compares directly
        // with the ring distances.
        nearest = std::min(nearest, r * std::sin(angle));
    }
    return nearest;
}

} // namespace

uint32_t ContentBoard::bedColour(int number, int multiplier)
{
    if (number == 50)
        return kRed;
    if (number == 25)
        return kGreen;
    // Searches the first 20 entries, leaving out the repeat. The -1 that bedAt gives off the board
    // is not found and takes the surround colour.
    const int* found = std::find(kOrder, kOrder + 20, number);
    if (found == kOrder + 20)
        return kSurround;
    const bool even = (found - kOrder) % 2 == 0; // the 20's segment is dark with red rings
    if (multiplier == 1)
        return even ? kDark : kLight;
    return even ? kRed : kGreen;
}

void ContentBoard::texelOffset(int column, int row, double& dx, double& dy)
{
    const double texel = 2.0 * kHalfWidth / kSize;
    // Samples the texel's centre. Column 0 lies at positive dx, which is why the angles are taken
    // from -dx and grow towards higher columns.
    dx = kHalfWidth - (column + 0.5) * texel;
    dy = kHalfWidth - (row + 0.5) * texel;
}

void ContentBoard::bedAt(double dx, double dy, int& number, int& multiplier)
{
    const double r = std::hypot(dx, dy);
    multiplier = 1;
    if (r < kBull)
    {
        number = 50;
        return;
    }
    if (r < kOuterBull)
    {
        number = 25;
        return;
    }
    if (r >= kDoubleOut)
    {
        number = multiplier = -1;
        return;
    }
    // Each ring includes its inner radius but not its outer one: 9.9 is a treble, 10.9 a single.
    // Radii past the double have already returned.
    if (r >= kTrebleIn && r < kTrebleOut)
        multiplier = 3;
    else if (r >= kDoubleIn)
        multiplier = 2;
    double phi = std::atan2(-dx, dy);
    if (phi < 0.0)
        phi += 2.0 * std::numbers::pi;
    // Rounding centres each segment on its multiple of pi/10: phi = 0.2 gives 0.64, index 1,
    // number 1; phi = 6.2 gives 19.7, index 20, number 20.
    number = kOrder[static_cast<int>(std::nearbyint(phi * 10.0 / std::numbers::pi))];
}

ContentImage ContentBoard::draw()
{
    ContentImage image(kSize, kSize, kSurround);
    const double halfTexel = kHalfWidth / kSize;
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
        {
            double dx = 0.0, dy = 0.0;
            texelOffset(column, row, dx, dy);
            // The half texel of margin lets the outermost wire cover both sides of its ring;
            // texels beyond keep the surround colour.
            if (std::hypot(dx, dy) > kDoubleOut + halfTexel)
                continue;
            if (edgeDistance(dx, dy) < halfTexel)
            {
                image.set(column, row, kWire);
                continue;
            }
            int number = 0, multiplier = 0;
            bedAt(dx, dy, number, multiplier);
            image.set(column, row, bedColour(number, multiplier));
        }
    return image;
}

void ContentBoard::write(ContentOutput& out)
{
    draw().writeWithShader(out, kTexturePath, kShaderPath, false);
}

} // namespace content
