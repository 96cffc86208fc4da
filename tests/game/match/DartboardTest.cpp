/*
 * Checks the board's scoring, wire collisions, aim points and bed flags against geometry restated
 * here as constants. Helpers turn a radius and an angle, or offsets from a radial wire, into a
 * point; the board scores or moves that point, and the result is compared with a bed or with
 * distances measured back from it. Positions are floats while expectations are worked out in
 * double, so most comparisons of positions carry a small tolerance.
 */
#include "game/match/Dartboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace
{

// The board's geometry written out independently of the code: the face centre, the ring
// radii and the numbers round the board from the top.
constexpr double kCentreX = 0.0;
constexpr double kCentreY = 167.6;
constexpr double kCentreZ = 1.5;
// The index is the count of twentieths from the top towards -x, so kOrder[5] = 6 lies level with
// the centre on the -x side and kOrder[15] = 11 opposite it.
constexpr int kOrder[20] = {20, 1, 18, 4, 13, 6, 10, 15, 2, 17, 3, 19, 7, 16, 8, 11, 14, 9, 12, 5};
constexpr double kPi = std::numbers::pi;
// The in-face part of a radial wire plane's unit normal (cos, sin, 1.5) / |..|.
const double kInFace = 1.0 / std::sqrt(3.25);

// These kinds share a parameter with the multipliers 1 to 3, so their values must stay outside
// that range. The two bulls also serve as the number expected from the board.
constexpr int kBull = 50;
constexpr int kOuterBull = 25;
constexpr int kOff = -1;

// The point at `radius` and `twentieths` of a turn from the top, towards -x.
BcVector3 polar(double radius, double twentieths)
{
    // Five twentieths give phi = pi/2, hence x = -radius and y level with the centre: the middle
    // of the 6.
    const double phi = twentieths * 2.0 * kPi / 20.0;
    return {static_cast<float>(kCentreX - radius * std::sin(phi)),
            static_cast<float>(kCentreY + radius * std::cos(phi)), static_cast<float>(kCentreZ)};
}

BcVector3 fromAngle(double radius, double phi)
{
    return polar(radius, phi * 20.0 / (2.0 * kPi));
}

// Holds both outputs of a score in one value, so a single EXPECT_EQ compares the pair and the
// stream operator below prints it on failure.
struct Bed
{
    int number;
    int multiplier;
    bool operator==(const Bed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bed& bed)
{
    return out << bed.number << " x" << bed.multiplier;
}

Bed score(const Dartboard& board, const BcVector3& p)
{
    // No expected bed contains a 0, so an output that scoreAt left unwritten would fail the
    // comparison.
    int32_t number = 0;
    int32_t multiplier = 0;
    board.scoreAt(p.x, p.y, p.z, number, multiplier);
    return {number, multiplier};
}

// The bed a point of segment index k scores in a band: kind 1..3 a multiplier of its
// number, otherwise the bull, the outer bull or off the board.
Bed expected(int k, int kind)
{
    if (kind == kBull || kind == kOuterBull)
        return {kind, 1};
    if (kind == kOff)
        return {-1, -1};
    return {kOrder[k % 20], kind};
}

double distanceFromCentre(const BcVector3& p)
{
    return std::hypot(p.x - kCentreX, p.y - kCentreY);
}

TEST(DartboardTest, TheFaceCentreIsWhereTheBullHangs)
{
    // The tolerance on y is wider than on x because floats near 167.6 are about 1.5e-5 apart.
    const BcVector3 centre = Dartboard().faceCentre();
    EXPECT_NEAR(centre.x, kCentreX, 1e-5);
    EXPECT_NEAR(centre.y, kCentreY, 1e-4);
    EXPECT_NEAR(centre.z, kCentreZ, 1e-6);
}

TEST(DartboardTest, EverySegmentCentreScoresItsBedInEveryBand)
{
    // One radius or more inside each region; 5.75 and 13.6 are the single areas on either side of
    // the treble ring.
    const struct
    {
        double radius;
        int kind;
    } bands[] = {{0.0, kBull}, {0.35, kBull}, {1.15, kOuterBull}, {5.75, 1},    {10.4, 3},
                 {13.6, 1},    {16.8, 2},     {18.0, kOff},       {500.0, kOff}};
    const Dartboard board;
    for (int k = 0; k < 20; ++k)
        for (const auto& band : bands)
            EXPECT_EQ(score(board, polar(band.radius, k)), expected(k, band.kind))
                << "segment " << k << " radius " << band.radius;
}

TEST(DartboardTest, RingEdgesBelongToTheOuterRegion)
{
    // Pairs 0.001 to either side of the radii 0.7, 1.6, 9.9, 10.9, 16.3 and 17.3. That is some 65
    // float steps at this height, so rounding cannot carry a point over its edge.
    const struct
    {
        double radius;
        int kind;
    } edges[] = {{0.699, kBull}, {0.701, kOuterBull}, {1.599, kOuterBull}, {1.601, 1},
                 {9.899, 1},     {9.901, 3},          {10.899, 3},         {10.901, 1},
                 {16.299, 1},    {16.301, 2},         {17.299, 2},         {17.301, kOff}};
    const Dartboard board;
    for (int k = 0; k < 20; ++k)
        for (const auto& edge : edges)
            EXPECT_EQ(score(board, polar(edge.radius, k)), expected(k, edge.kind))
                << "segment " << k << " radius " << edge.radius;
}

TEST(DartboardTest, SegmentBoundariesSplitHalfwayBetweenCentres)
{
    const Dartboard board;
    for (int i = 0; i < 20; ++i)
    {
        // For i = 0 this is 9 degrees, midway between the 20 at 0 and the 1 at 18 degrees.
        const double boundary = (i + 0.5) * 2.0 * kPi / 20.0;
        for (double radius : {5.75, 10.4, 13.6, 16.8})
        {
            const int multiplier = radius == 10.4 ? 3 : (radius == 16.8 ? 2 : 1);
            EXPECT_EQ(score(board, fromAngle(radius, boundary - 0.001)),
                      (Bed{kOrder[i], multiplier}))
                << "boundary " << i << " radius " << radius;
            // The remainder wraps the last boundary, from the 5 back to the 20.
            EXPECT_EQ(score(board, fromAngle(radius, boundary + 0.001)),
                      (Bed{kOrder[(i + 1) % 20], multiplier}))
                << "boundary " << i << " radius " << radius;
        }
    }
}

TEST(DartboardTest, AnAngleExactlyHalfwayGoesToTheEvenSegment)
{
    // Only the diagonals can be met exactly by float coordinates: 2.5, 7.5, 12.5 and 17.5
    // twentieths of a turn, where |dx| = |dy|.
    const float c = static_cast<float>(kCentreY);
    // At dx = -8, dy = 8 the angle is 2.5 twentieths; of the neighbours 2 and 3 the even index
    // wins, giving 18. Adding or taking 8 from the float centre height is exact, so the tie
    // survives the subtraction. The distance, about 11.3, lies in the outer single area.
    const struct
    {
        float dx;
        float dy;
        int number;
    } halfways[] = {{-8.0f, 8.0f, kOrder[2]},
                    {-8.0f, -8.0f, kOrder[8]},
                    {8.0f, -8.0f, kOrder[12]},
                    {8.0f, 8.0f, kOrder[18]}};
    const Dartboard board;
    for (const auto& h : halfways)
        EXPECT_EQ(score(board, {h.dx, c + h.dy, 1.5f}), (Bed{h.number, 1})) << h.dx << ", " << h.dy;
}

TEST(DartboardTest, PointsLevelWithTheCentreScoreTheSixAndTheEleven)
{
    const float c = static_cast<float>(kCentreY);
    const Dartboard board;
    EXPECT_EQ(score(board, {-13.6f, c, 1.5f}), (Bed{6, 1}));
    EXPECT_EQ(score(board, {13.6f, c, 1.5f}), (Bed{11, 1}));
    EXPECT_EQ(score(board, {-10.4f, c, 1.5f}), (Bed{6, 3}));
    EXPECT_EQ(score(board, {16.8f, c, 1.5f}), (Bed{11, 2}));
    EXPECT_EQ(score(board, polar(13.6, 10)), (Bed{3, 1}));
}

TEST(DartboardTest, PointsThatAreNotFiniteAreOffTheBoard)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float c = static_cast<float>(kCentreY);
    const Dartboard board;
    // The last point is finite, but its squared distance would overflow a float; it too must come
    // out as off the board.
    const BcVector3 points[] = {{nan, c, 1.5f},     {0.0f, nan, 1.5f}, {inf, c, 1.5f},
                                {0.0f, -inf, 1.5f}, {nan, inf, 1.5f},  {1e30f, c, 1.5f}};
    for (const BcVector3& p : points)
        EXPECT_EQ(score(board, p), (Bed{-1, -1})) << p.x << ", " << p.y;
    // z is not part of the scoring.
    EXPECT_EQ(score(board, {0.0f, c, nan}), (Bed{50, 1}));
}

TEST(DartboardTest, RingWiresPushAPointToTheirNearerEdge)
{
    // A point 0.1 from a ring wire ends 0.2 from it on the same side: 10.0 lies 0.1 outside the
    // wire at 9.9 and goes to 10.1, while 9.8 goes to 9.7. Using the middle of the 20 keeps radial
    // wires out of reach.
    const struct
    {
        double from;
        double to;
    } pushes[] = {{10.0, 10.1}, {10.8, 10.7}, {0.6, 0.5},   {0.8, 0.9},
                  {1.5, 1.4},   {1.7, 1.8},   {9.8, 9.7},   {11.0, 11.1},
                  {16.2, 16.1}, {16.4, 16.5}, {17.2, 17.1}, {17.4, 17.5}};
    const Dartboard board;
    for (const auto& push : pushes)
    {
        BcVector3 p = polar(push.from, 0);
        EXPECT_EQ(board.wireCollision(p), 1) << push.from;
        EXPECT_NEAR(p.x, kCentreX, 1e-5) << push.from;
        EXPECT_NEAR(distanceFromCentre(p), push.to, 1e-4) << push.from;
        EXPECT_FLOAT_EQ(p.z, 1.5f);
    }
}

TEST(DartboardTest, PointsClearOfEveryWireStayWhereTheyAre)
{
    const Dartboard board;
    // Each radius is at least 0.4 from the nearest ring wire. Zero also covers the centre, where
    // there is no direction to push in.
    for (double radius : {0.0, 0.3, 1.1, 5.0, 10.4, 13.6, 16.8, 18.0})
    {
        const BcVector3 before = polar(radius, 3);
        BcVector3 p = before;
        EXPECT_EQ(board.wireCollision(p), 0) << radius;
        EXPECT_EQ(p, before) << radius;
    }
}

// A point `along` the radial wire between segment i and i + 1 and `across` from it,
// positive towards segment i.
BcVector3 nearWire(int i, double along, double across)
{
    // The wire runs along the unit vector (-sin, cos), and (cos, sin) is at right angles to it.
    // For wire 0, a positive offset leads towards +x, back to the 20.
    const double theta = (i + 0.5) * kPi / 10.0;
    return {static_cast<float>(kCentreX - along * std::sin(theta) + across * std::cos(theta)),
            static_cast<float>(kCentreY + along * std::cos(theta) + across * std::sin(theta)),
            static_cast<float>(kCentreZ)};
}

// The inverse of nearWire: projecting the offset from the centre onto the same two unit vectors
// recovers both distances.
void measureAgainstWire(int i, const BcVector3& p, double& along, double& across)
{
    const double theta = (i + 0.5) * kPi / 10.0;
    const double dx = p.x - kCentreX;
    const double dy = p.y - kCentreY;
    along = -dx * std::sin(theta) + dy * std::cos(theta);
    across = dx * std::cos(theta) + dy * std::sin(theta);
}

TEST(DartboardTest, RadialWiresPushAPointBackIntoItsOwnSegment)
{
    // The leaning normals move a point 0.5547 of each push across the face: from 0.1 it
    // ends 0.1 + 0.5547 x (0.1 - 0.5547 x 0.1) = 0.1247 from the wire; from 0.2 it is clear.
    const double ends = 0.1 + kInFace * (0.1 - kInFace * 0.1);
    EXPECT_NEAR(ends, 0.1247, 1e-4);
    const Dartboard board;
    for (int i = 0; i < 20; ++i)
        for (int side : {1, -1})
        {
            BcVector3 p = nearWire(i, 13.6, side * 0.1);
            EXPECT_EQ(board.wireCollision(p), 1) << "wire " << i << " side " << side;
            double along = 0.0;
            double across = 0.0;
            measureAgainstWire(i, p, along, across);
            EXPECT_NEAR(along, 13.6, 2e-4) << "wire " << i;
            EXPECT_NEAR(across, side * ends, 2e-4) << "wire " << i << " side " << side;
            // The plane's normal has a z part as well, yet the push must leave the point on the
            // face.
            EXPECT_FLOAT_EQ(p.z, 1.5f);

            const BcVector3 clear = nearWire(i, 13.6, side * 0.2);
            p = clear;
            EXPECT_EQ(board.wireCollision(p), 0) << "wire " << i << " side " << side;
            EXPECT_EQ(p, clear);
        }
}

TEST(DartboardTest, ARingWireAndARadialWireBothAct)
{
    // 10 along the wire between the 20 and the 1, 0.1 towards the 20: inside the treble
    // ring's inner wire. The ring moves it out to radius 10.1, then the radial wire pushes
    // it across.
    const double r = std::hypot(10.0, 0.1);
    // A ring push keeps the angle, so both coordinates scale by 10.1 / r: 0.1 becomes about 0.1010
    // and 10.0 about 10.0995.
    const double across1 = 0.1 * 10.1 / r;
    const double along1 = 10.0 * 10.1 / r;
    // This depends on the ring acting first: it gives about 0.1254, whereas the radial push
    // followed by the ring would give about 0.1259, outside the tolerance below.
    const double across2 = across1 + kInFace * (0.1 - kInFace * across1);

    const Dartboard board;
    BcVector3 p = nearWire(0, 10.0, 0.1);
    // The result is 1 although two wires moved the point, so it is not a count of wires.
    EXPECT_EQ(board.wireCollision(p), 1);
    double along = 0.0;
    double across = 0.0;
    measureAgainstWire(0, p, along, across);
    EXPECT_NEAR(along, along1, 2e-4);
    EXPECT_NEAR(across, across2, 2e-4);
    EXPECT_EQ(score(board, p), (Bed{20, 3}));
}

TEST(DartboardTest, BullsAndMissesHaveNoRadialWires)
{
    const Dartboard board;
    // Two radii inside the bulls and two beyond the double ring, all clear of ring wires. At 0.05
    // from the line of a radial wire, the same offset in a numbered band would be pushed.
    for (double radius : {0.3, 1.1, 18.0, 25.0})
    {
        const BcVector3 before = nearWire(4, radius, 0.05);
        BcVector3 p = before;
        EXPECT_EQ(board.wireCollision(p), 0) << radius;
        EXPECT_EQ(p, before) << radius;
    }
}

TEST(DartboardTest, PointsThatAreNotFiniteAreLeftAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Dartboard board;
    // 177.6 is 10 above the centre, where an x of 0 would be pushed by the treble ring's inner
    // wire. The untouched point thus shows the check on x, not mere clearance.
    BcVector3 p(nan, 177.6f, 1.5f);
    EXPECT_EQ(board.wireCollision(p), 0);
    EXPECT_TRUE(std::isnan(p.x));
    EXPECT_EQ(p.y, 177.6f);
    BcVector3 q(0.0f, inf, 1.5f);
    EXPECT_EQ(board.wireCollision(q), 0);
    EXPECT_EQ(q.y, inf);
    // Unlike scoring, which ignores z, a collision with a NaN z must do nothing.
    BcVector3 s(0.0f, 177.6f, nan);
    EXPECT_EQ(board.wireCollision(s), 0);
    EXPECT_EQ(s.y, 177.6f);
}

TEST(DartboardTest, AimPointsLieOnTheirBeds)
{
    // Each radius is midway between its region's two ring edges, such as 10.4 between 9.9 and
    // 10.9. Multiplier 0 aims at the same outer single as 1.
    const struct
    {
        int multiplier;
        double radius;
    } rings[] = {{1, 13.6}, {2, 16.8}, {3, 10.4}, {0, 13.6}};
    const Dartboard board;
    for (int k = 0; k < 20; ++k)
        for (const auto& ring : rings)
        {
            const BcVector3 aim = board.aimPoint(kOrder[k], ring.multiplier, 0);
            const BcVector3 want = polar(ring.radius, k);
            EXPECT_NEAR(aim.x, want.x, 1e-4) << kOrder[k] << " x" << ring.multiplier;
            EXPECT_NEAR(aim.y, want.y, 1e-4) << kOrder[k] << " x" << ring.multiplier;
            EXPECT_FLOAT_EQ(aim.z, 1.5f);
            EXPECT_EQ(score(board, aim),
                      (Bed{kOrder[k], ring.multiplier == 0 ? 1 : ring.multiplier}));
        }

    // The bulls ignore the multiplier; numbers not on the board aim like the 20.
    for (int multiplier : {1, 3})
    {
        const BcVector3 bull = board.aimPoint(50, multiplier, 0);
        EXPECT_NEAR(distanceFromCentre(bull), 0.0, 1e-4);
        const BcVector3 outer = board.aimPoint(25, multiplier, 0);
        EXPECT_NEAR(outer.x, kCentreX, 1e-6);
        EXPECT_NEAR(outer.y, kCentreY + 1.35, 1e-4);
    }
    const BcVector3 unknown = board.aimPoint(21, 3, 0);
    EXPECT_NEAR(unknown.y, kCentreY + 10.4, 1e-4);
}

TEST(DartboardTest, RandomisedBullPointsStayInTheirRings)
{
    const Dartboard board;
    std::set<float> seen;
    // With the last argument 1 the point varies from call to call, so the bounds are tried over
    // many draws. The distinct heights collected in the set show that it does vary; a fixed point
    // would leave just one.
    for (int i = 0; i < 500; ++i)
    {
        const BcVector3 outer = board.aimPoint(25, 1, 1);
        EXPECT_NEAR(outer.x, kCentreX, 1e-6);
        const double r = outer.y - kCentreY; // straight above the centre
        EXPECT_GE(r, 0.7 - 1e-4);
        EXPECT_LT(r, 1.6 + 1e-4);
        seen.insert(outer.y);

        const BcVector3 bull = board.aimPoint(50, 1, 1);
        EXPECT_LT(distanceFromCentre(bull), 0.7 + 1e-4);
        EXPECT_GE(bull.y - kCentreY, -1e-4);
    }
    EXPECT_GT(seen.size(), 100u);
}

TEST(DartboardTest, BedFlagsConvertBothWays)
{
    // Numbers 1 to 20 take bit n - 1, so 13 gives 1 << 12 = 0x1000; 25 and 50 take the next two
    // bits. Other numbers give 0.
    const struct
    {
        int number;
        uint32_t flag;
    } flags[] = {{0, 0},  {1, 0x1}, {2, 0x2},       {13, 0x1000},   {20, 0x80000},
                 {21, 0}, {24, 0},  {25, 0x100000}, {50, 0x200000}, {-1, 0},
                 {26, 0}, {49, 0},  {51, 0}};
    for (const auto& f : flags)
        EXPECT_EQ(Dartboard::numberFlag(f.number), f.flag) << f.number;

    // When several bits are set, 25 wins over 50, and 50 over the 20. In 0x6, which holds 2 and 3,
    // the lower number wins. Bits above the 50's are ignored.
    const struct
    {
        uint32_t mask;
        int number;
    } masks[] = {{0, 0},   {0x100000 | 0x1, 25}, {0x300000, 25},   {0x200000 | 0x80000, 50},
                 {0x6, 2}, {0x80000, 20},        {0xFFC00000u, 0}, {0xFFFFFFFFu, 25}};
    for (const auto& m : masks)
        EXPECT_EQ(Dartboard::flagNumber(m.mask), m.number) << std::hex << m.mask;
    for (int n : {1, 7, 20, 25, 50})
        EXPECT_EQ(Dartboard::flagNumber(Dartboard::numberFlag(n)), n);
}

} // namespace
