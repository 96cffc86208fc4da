/*
 * Turns a displacement map's text block into a grid of integers, then offsets that grid as time
 * moves on. parse holds the budget for the length of the call while parseBlock hands line after
 * line to parseLine, which picks a handler by the first word. A handler that succeeds leaves the
 * tokeniser on the line after what it read, and the loop depends on that. The create handlers get
 * their cells through resize, where the size limit and the budget are applied. Later, update reads
 * the base grid, adds the evaluator's value and passes the sums through fold into the output grid.
 */
#include "base/BcDisplacementMap.h"

#include "base/BcImage.h"
#include "base/BcLog.h"
#include "base/BcMaths.h"
#include "base/BcTokeniser.h"
#include "base/BcVenueBudget.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{

// Noise lattice points beyond this (in either direction) are refused: they could not be
// counted in 32-bit integers.
constexpr float kLatticeLimit = 1073741824.0f;
constexpr float kPi = 3.1415927f;

// atoi that saturates instead of overflowing.
int32_t integerToken(const BcTokeniser& tokeniser, uint32_t index)
{
    // Text without a leading number gives 0, and strtoll itself stops at the 64-bit limits, so
    // "5000000000" arrives intact here and is cut to INT32_MAX below.
    const long long value = std::strtoll(tokeniser.token(index).c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float floatToken(const BcTokeniser& tokeniser, uint32_t index)
{
    return static_cast<float>(tokeniser.token(index).toFloat());
}

bool wordIs(const BcTokeniser& tokeniser, uint32_t index, const char* word)
{
    return tokeniser.token(index).compareNoCase(word) == 0;
}

// Smoothed value noise on an integer lattice that wraps around at its bounds. The lattice
// value depends on a + b only, so points on one anti-diagonal share it: the maps authored
// with it look the way they do because of that.
struct NoiseLattice
{
    int32_t xMin = 0;
    int32_t yMin = 0;
    int32_t xMax = 0;
    int32_t yMax = 0;

    static float lattice(int32_t a, int32_t b)
    {
        // Added and multiplied as unsigned, where overflow wraps around; the same sums in signed
        // integers would be undefined for large coordinates.
        const uint32_t sum = static_cast<uint32_t>(a) + static_cast<uint32_t>(b);
        return integerNoise(static_cast<int32_t>(sum * 57u));
    }
    // The neighbours on either side of a point, wrapped at the bounds: with 0 to 7, before(0) is 7
    // and after(7) is 0.
    static int32_t before(int32_t a, int32_t low, int32_t high)
    {
        return a - 1 < low ? high : a - 1;
    }
    static int32_t after(int32_t a, int32_t low, int32_t high)
    {
        return a + 1 > high ? low : a + 1;
    }

    // Averages a point with its eight neighbours. The weights add up to one (4/16 for the corners,
    // 4/8 for the sides, 1/4 for the centre), so the result stays within the span of the nine
    // lattice values.
    float smoothed(int32_t a, int32_t b) const
    {
        const int32_t am = before(a, xMin, xMax);
        const int32_t ap = after(a, xMin, xMax);
        const int32_t bm = before(b, yMin, yMax);
        const int32_t bp = after(b, yMin, yMax);
        const float corners =
            (lattice(am, bm) + lattice(ap, bm) + lattice(am, bp) + lattice(ap, bp)) / 16.0f;
        const float sides =
            (lattice(am, b) + lattice(ap, b) + lattice(a, bm) + lattice(a, bp)) / 8.0f;
        return corners + sides + lattice(a, b) / 4.0f;
    }

    // Blends the four lattice points around the nearest one (not the floor) by cosine.
    float at(float u, float v) const
    {
        // A negative scale gives negative coordinates; they are mirrored onto the positive side.
        u = std::fabs(u);
        v = std::fabs(v);
        const float uRounded = std::nearbyint(u);
        const float vRounded = std::nearbyint(v);
        const int32_t ui = static_cast<int32_t>(uRounded);
        const int32_t vi = static_cast<int32_t>(vRounded);
        const float fu = u - uRounded;
        const float fv = v - vRounded;
        const int32_t ui1 = ui + 1 > xMax ? xMin : ui + 1;
        const int32_t vi1 = vi + 1 > yMax ? yMin : vi + 1;
        // The fractions run from -0.5 to 0.5 and cosine is even, so the weight of the next point
        // lies between 0 and 0.5: u = 3.25 gives about 0.146 for point 4 and 0.854 for point 3.
        const float wu = (1.0f - std::cos(kPi * fu)) / 2.0f;
        const float wv = (1.0f - std::cos(kPi * fv)) / 2.0f;
        return (smoothed(ui, vi) * (1.0f - wu) + smoothed(ui1, vi) * wu) * (1.0f - wv) +
               (smoothed(ui, vi1) * (1.0f - wu) + smoothed(ui1, vi1) * wu) * wv;
    }
};

// The lattice bound trunc(size / scale) - 1, written as the complement of
// trunc(size x (-1 / scale)); false when the scale leaves no countable lattice (0 among them).
bool latticeBound(int32_t size, float scale, int32_t& bound)
{
    // Size 64 with scale 8 gives an extent of -8, whose complement is 7: lattice points 0 to 7.
    const float extent = static_cast<float>(size) * (-1.0f / scale);
    // Written as a negated "<=" so that a NaN extent is refused along with the infinite one a zero
    // scale produces. The limit also keeps the cast below, and the "+ 1" steps in NoiseLattice,
    // inside 32 bits.
    if (!(std::fabs(extent) <= kLatticeLimit))
        return false;
    bound = ~static_cast<int32_t>(extent);
    return true;
}

} // namespace

// A map left out for lack of budget still counts as success here, so callers have to ask leftOut()
// as well.
bool BcDisplacementMap::parse(BcTokeniser& tokeniser, BcVenueBudget* budget)
{
    m_budget = budget;
    const bool ok = parseBlock(tokeniser);
    // A map that failed is not used: the cells its grid drew go back.
    if (!ok && m_budget)
    {
        m_budget->giveBack(BcVenueBudget::kMapCells, m_chargedCells);
        m_chargedCells = 0;
    }
    // The budget belongs to the caller and is dropped on success and failure alike, so no pointer
    // to it outlives the call.
    m_budget = nullptr;
    return ok;
}

// The opening brace must stand alone on its line. Reaching the end of the file before the closing
// brace is a failure, even if the lines read so far were good.
bool BcDisplacementMap::parseBlock(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd())
        return true;
    if (tokeniser.tokenCount() != 1 || tokeniser.token(0) != "{")
        return false;
    tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        if (tokeniser.token(0) == "}")
        {
            tokeniser.nextLine();
            return true;
        }
        if (!parseLine(tokeniser))
            return false;
    }
    return false;
}

// An unknown first word leaves ok false, which fails the whole block. The tokeniser moves on only
// after success.
bool BcDisplacementMap::parseLine(BcTokeniser& tokeniser)
{
    bool ok = false;
    // Returned directly because parseCreate advances the tokeniser itself; a second nextLine here
    // would swallow the line that follows.
    if (wordIs(tokeniser, 0, "create"))
        return parseCreate(tokeniser);
    if (wordIs(tokeniser, 0, "manip"))
        ok = parseManip(tokeniser);
    else if (wordIs(tokeniser, 0, "range"))
        ok = parseRange(tokeniser);
    else if (wordIs(tokeniser, 0, "overflow"))
        ok = parseOverflow(tokeniser);
    if (ok)
        tokeniser.nextLine();
    return ok;
}

// The token count is checked together with the kind, so the handlers can index their tokens
// without checking again. createData returns directly since it has already moved past its closing
// brace.
bool BcDisplacementMap::parseCreate(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    bool ok = false;
    if (count == 7 && wordIs(tokeniser, 1, "noise"))
        ok = createNoise(tokeniser);
    else if (count == 4 && wordIs(tokeniser, 1, "data"))
        return createData(tokeniser);
    else if (count == 4 && wordIs(tokeniser, 1, "image"))
        ok = createImage(tokeniser);
    if (ok)
        tokeniser.nextLine();
    return ok;
}

bool BcDisplacementMap::resize(const BcTokeniser& tokeniser, int32_t width, int32_t height)
{
    // Once the map is left out, later "create" lines get no grid either, even if the budget would
    // have room for them.
    if (width < 1 || height < 1 || m_leftOut)
        return false;
    // Multiplied in 64 bits: 100000 x 100000 is 10000000000, which does not fit 32 bits and could
    // otherwise slip under the limit.
    const int64_t cells = int64_t{width} * height;
    if (cells > maxCells)
    {
        logError("BcDisplacementMap \"%s\": %d x %d cells are more than the %lld allowed\n",
                 m_name.c_str(), width, height, static_cast<long long>(maxCells));
        return false;
    }
    if (m_budget)
    {
        // A later "create" replaces the grid: only the grid kept counts.
        m_budget->giveBack(BcVenueBudget::kMapCells, m_chargedCells);
        // Cleared before the new draw, so that if take refuses, parse has nothing left to give
        // back a second time.
        m_chargedCells = 0;
        BcString what;
        what.format("displacementmap \"%s\" of %d x %d", m_name.c_str(), width, height);
        BcString where;
        where.format("\"%s\" line %u", tokeniser.path().c_str(), tokeniser.lineNumber());
        if (!m_budget->take(BcVenueBudget::kMapCells, static_cast<uint64_t>(cells), what.c_str(),
                            where.c_str()))
        {
            m_leftOut = true;
            return false;
        }
        m_chargedCells = static_cast<uint64_t>(cells);
    }
    m_width = width;
    m_height = height;
    m_baseGrid.assign(static_cast<size_t>(cells), 0);
    // A "manip" line may come before a "create" line, so an output grid that already exists has to
    // follow the new size.
    if (m_separateOutput)
        m_outputGrid.resize(static_cast<size_t>(cells));
    return true;
}

bool BcDisplacementMap::createNoise(const BcTokeniser& tokeniser)
{
    const int32_t width = integerToken(tokeniser, 2);
    const int32_t height = integerToken(tokeniser, 3);
    // Checked before resize because a map already left out would turn that refusal into success,
    // and a bad size would pass.
    if (width < 1 || height < 1)
        return false;
    const float xScale = floatToken(tokeniser, 4);
    const float yScale = floatToken(tokeniser, 5);
    const float amplitude = floatToken(tokeniser, 6);
    int32_t xMax = 0;
    int32_t yMax = 0;
    // The scales are tested before resize so that a refused line draws no cells; fillNoise works
    // the same bounds out again from the stored size.
    if (!latticeBound(width, xScale, xMax) || !latticeBound(height, yScale, yMax))
    {
        logError("BcDisplacementMap \"%s\": the noise scales %g and %g are out of range\n",
                 m_name.c_str(), static_cast<double>(xScale), static_cast<double>(yScale));
        return false;
    }
    // A budget refusal is reported as success so that the rest of the block is still read; other
    // refusals fail the line, unless the map was already left out.
    if (!resize(tokeniser, width, height))
        return m_leftOut;
    return fillNoise(xScale, yScale, amplitude);
}

bool BcDisplacementMap::fillNoise(float xScale, float yScale, float amplitude)
{
    NoiseLattice noise;
    latticeBound(m_width, xScale, noise.xMax);
    latticeBound(m_height, yScale, noise.yMax);
    // Rows are scaled by a reciprocal while columns are divided by their scale. The two can round
    // differently, so making them alike may change cells.
    const float yStep = 1.0f / yScale;
    for (int32_t y = 0; y < m_height; ++y)
    {
        for (int32_t x = 0; x < m_width; ++x)
        {
            const float n = noise.at(static_cast<float>(x) / xScale, static_cast<float>(y) * yStep);
            m_baseGrid[static_cast<size_t>(y) * m_width + x] = truncateToInt(amplitude * n);
        }
    }
    return true;
}

// The block needs exactly height rows between its braces: a missing row fails in readDataRows, an
// extra one at the test for "}".
bool BcDisplacementMap::createData(BcTokeniser& tokeniser)
{
    // When the budget refused the grid, its rows still have to be consumed, or parseLine would
    // meet them as unknown words and fail the map.
    if (!resize(tokeniser, integerToken(tokeniser, 2), integerToken(tokeniser, 3)))
        return m_leftOut && skipDataRows(tokeniser);
    tokeniser.nextLine();
    if (tokeniser.atEnd() || !wordIs(tokeniser, 0, "{"))
        return false;
    tokeniser.nextLine();
    if (!readDataRows(tokeniser))
        return false;
    if (tokeniser.atEnd() || !wordIs(tokeniser, 0, "}"))
        return false;
    tokeniser.nextLine();
    return true;
}

bool BcDisplacementMap::createImage(const BcTokeniser& tokeniser)
{
    // The position in this list is also the byte offset of the channel within an R, G, B, A pixel.
    static const char* const channels[] = {"red", "green", "blue", "alpha"};
    int channel = -1;
    for (int i = 0; i < 4; ++i)
        if (wordIs(tokeniser, 3, channels[i]))
            channel = i;
    if (channel < 0)
        return false;
    // Whatever the name's extension, the file is read as a TGA image; palette and 16-bit
    // pictures are converted so that every pixel is the bytes R, G, B, A.
    BcImage image;
    if (!image.readTga(tokeniser.token(2), BcImage::kRgba32) ||
        image.pixelType() != BcImage::kRgba32 || image.levelCount() == 0)
        return false;
    const uint32_t width = image.width(0);
    const uint32_t height = image.height(0);
    // The sizes are compared while still unsigned, since a larger one could turn negative in the
    // cast.
    if (width > static_cast<uint32_t>(INT32_MAX) || height > static_cast<uint32_t>(INT32_MAX) ||
        !resize(tokeniser, static_cast<int32_t>(width), static_cast<int32_t>(height)))
        return m_leftOut;
    const uint8_t* pixels = image.levelData(0);
    // With "green" (channel 1), cell 10 takes byte 41. Cells made this way lie between 0 and 255.
    for (size_t i = 0; i < m_baseGrid.size(); ++i)
        m_baseGrid[i] = pixels[i * 4 + static_cast<size_t>(channel)];
    return true;
}

bool BcDisplacementMap::skipDataRows(BcTokeniser& tokeniser)
{
    tokeniser.nextLine();
    if (tokeniser.atEnd() || !wordIs(tokeniser, 0, "{"))
        return false;
    tokeniser.nextLine();
    // Rows are neither counted nor measured here; the first line starting with "}" ends them.
    while (!tokeniser.atEnd() && !wordIs(tokeniser, 0, "}"))
        tokeniser.nextLine();
    if (tokeniser.atEnd())
        return false;
    tokeniser.nextLine();
    return true;
}

bool BcDisplacementMap::readDataRows(BcTokeniser& tokeniser)
{
    for (int32_t y = 0; y < m_height; ++y)
    {
        // A row with too few or too many numbers fails the block, which also keeps the token index
        // below within the line.
        if (tokeniser.atEnd() || tokeniser.tokenCount() != static_cast<uint32_t>(m_width))
            return false;
        for (int32_t x = 0; x < m_width; ++x)
            m_baseGrid[static_cast<size_t>(y) * m_width + x] =
                integerToken(tokeniser, static_cast<uint32_t>(x));
        tokeniser.nextLine();
    }
    return true;
}

bool BcDisplacementMap::parseManip(const BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() < 2)
        return false;
    // Parsed into a new evaluator, so a bad line leaves the previous one in place.
    auto evaluator = std::make_unique<BcEvaluator>();
    if (!evaluator->parse(tokeniser, 0))
        return false;
    m_offsetEvaluator = std::move(evaluator);
    if (!m_separateOutput)
    {
        // From here output() returns this grid, which holds zeros until the first update.
        m_outputGrid.assign(m_baseGrid.size(), 0);
        m_separateOutput = true;
    }
    return true;
}

bool BcDisplacementMap::parseRange(const BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() != 3)
        return false;
    // The order of the two bounds is not checked; fold clamps when they leave no room between
    // them.
    m_minimum = integerToken(tokeniser, 1);
    m_maximum = integerToken(tokeniser, 2);
    return true;
}

bool BcDisplacementMap::parseOverflow(const BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() != 2)
        return false;
    if (wordIs(tokeniser, 1, "clamp"))
        m_overflow = kClamp;
    else if (wordIs(tokeniser, 1, "wrap"))
        m_overflow = kWrap;
    else if (wordIs(tokeniser, 1, "bounce"))
        m_overflow = kBounce;
    else
        return false;
    return true;
}

// Starts from the base grid on each call, so offsets do not build up from frame to frame.
int32_t BcDisplacementMap::update(float time)
{
    if (!m_offsetEvaluator)
        return 0;
    m_offsetEvaluator->evaluateIfChanged(time);
    const float offset = m_offsetEvaluator->value();
    // The smaller size bounds the loop, so neither grid is indexed past its end.
    const size_t cells =
        m_baseGrid.size() < m_outputGrid.size() ? m_baseGrid.size() : m_outputGrid.size();
    for (size_t i = 0; i < cells; ++i)
        m_outputGrid[i] = fold(truncateToInt(static_cast<float>(m_baseGrid[i]) + offset));
    return static_cast<int32_t>(cells);
}

// Worked in 64 bits because the distance between two 32-bit bounds may not fit 32 bits. With
// bounds 0 and 255, a value of 300 clamps to 255, wraps to 45 and bounces to 210.
int32_t BcDisplacementMap::fold(int64_t value) const
{
    const int64_t minimum = m_minimum;
    const int64_t maximum = m_maximum;
    const bool above = value > maximum;
    if (!above && value >= minimum)
        return static_cast<int32_t>(value);
    const int64_t range = maximum - minimum;
    int64_t result = 0;
    // Without room between the bounds (minimum not below maximum) there is nothing to fold
    // into: the value is clamped.
    if (range <= 0 || m_overflow == kClamp)
        result = above ? maximum : minimum;
    else
    {
        // The remainder keeps the value's sign and is added to a bound as it is.
        const int64_t r = value % range;
        // Counts whole ranges in the value, and an odd count reverses the direction of a bounce.
        // With 0 to 255, 300 holds one range and gives 255 - 45 = 210; 600 holds two and gives 0 +
        // 90 = 90.
        const bool evenFolds = ((value - r) / range) % 2 == 0;
        if (m_overflow == kWrap)
            result = above ? r + minimum : maximum + r;
        else if (above)
            result = evenFolds ? minimum + r : maximum - r;
        else
            result = evenFolds ? maximum + r : minimum - r;
    }
    // Bounds near the 32-bit limits can carry the sum past them, so it saturates instead of being
    // cut off by the cast.
    if (result > INT32_MAX)
        return INT32_MAX;
    if (result < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(result);
}
