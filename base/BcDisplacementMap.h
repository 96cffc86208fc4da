#pragma once

#include "base/BcEvaluator.h"
#include "base/BcObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcTokeniser;
class BcVenueBudget;

// A grid of integers made from noise, numbers or an image channel, to which an evaluator's
// value is added every frame and the sum folded back into [minimum, maximum].
//
// Block:
//     {
//     create noise <w> <h> <xScale> <yScale> <amplitude>
//     create data <w> <h>       followed by "{", h rows of w integers, "}"
//     create image <tga file> red|green|blue|alpha
//     manip <waveform> [base [amplitude [phase [frequency]]]]
//     range <min> <max>
//     overflow bounce|wrap|clamp
//     }
// Reference counted through BcRefPointer. Main thread only.
class BcDisplacementMap : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcDisplacementMap)

public:
    static constexpr int32_t kBounce = 0;
    static constexpr int32_t kWrap = 1;
    static constexpr int32_t kClamp = 2;
    // Grids of more cells than this (512 x 512) are refused: far beyond what a map is
    // authored at, width x height from a file must not overflow or exhaust memory, and every
    // cell is worked out again each frame (a grid of 1024 x 1024 took 4 ms a frame on one
    // core, for grids nothing reads).
    static constexpr int64_t maxCells = int64_t{1} << 18;

    BcDisplacementMap() = default;
    explicit BcDisplacementMap(const BcString& name) : m_name(name) {}
    virtual ~BcDisplacementMap() = default;
    BcDisplacementMap(const BcDisplacementMap&) = delete;
    BcDisplacementMap& operator=(const BcDisplacementMap&) = delete;

    // Reads the map's block, starting on the line after its name line; true on success.
    // A file that ends where the block should start leaves the map empty and succeeds.
    // With a budget, every grid the block creates draws its cells from it first: a grid the
    // venue has no room for is not made (one line naming the map, file and line), the rest of
    // the block is read, and the map is left out (leftOut).
    bool parse(BcTokeniser& tokeniser, BcVenueBudget* budget = nullptr);
    // Set when a grid of the map passed the budget's map cells: the map is not to be used.
    bool leftOut() const { return m_leftOut; }
    // The cells the kept grid drew from the budget of the last parse (0 without one).
    uint64_t chargedCells() const { return m_chargedCells; }
    // Brings the offset evaluator to `time` and rewrites the output grid; returns the number
    // of cells written, 0 (and nothing changes) without an offset evaluator.
    int32_t update(float time);

    const BcString& name() const { return m_name; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // width x height cells, row-major: column x of row y is at y x width + x.
    const std::vector<int32_t>& baseGrid() const { return m_baseGrid; }
    // What update() writes: the base grid itself until a "manip" line gave the map an
    // output of its own.
    const std::vector<int32_t>& output() const
    {
        return m_separateOutput ? m_outputGrid : m_baseGrid;
    }
    bool hasSeparateOutput() const { return m_separateOutput; }
    // Owned here; null until a "manip" line.
    BcEvaluator* offsetEvaluator() const { return m_offsetEvaluator.get(); }
    int32_t overflow() const { return m_overflow; }
    int32_t minimum() const { return m_minimum; }
    int32_t maximum() const { return m_maximum; }

    int32_t& referenceCount() { return m_referenceCount; }

private:
    bool parseBlock(BcTokeniser& tokeniser);
    bool parseLine(BcTokeniser& tokeniser);
    bool parseCreate(BcTokeniser& tokeniser);
    bool createNoise(const BcTokeniser& tokeniser);
    bool createData(BcTokeniser& tokeniser);
    bool readDataRows(BcTokeniser& tokeniser);
    bool createImage(const BcTokeniser& tokeniser);
    bool parseManip(const BcTokeniser& tokeniser);
    bool parseRange(const BcTokeniser& tokeniser);
    bool parseOverflow(const BcTokeniser& tokeniser);
    // Sizes the grids to width x height; false (logged, nothing changed) beyond maxCells, below
    // one cell, or when the budget has no room for them (then leftOut is set).
    bool resize(const BcTokeniser& tokeniser, int32_t width, int32_t height);
    // Past the rows of a "create data" block whose grid was not made, its "}" line included.
    static bool skipDataRows(BcTokeniser& tokeniser);
    bool fillNoise(float xScale, float yScale, float amplitude);
    int32_t fold(int64_t value) const;

    std::vector<int32_t> m_baseGrid;
    std::vector<int32_t> m_outputGrid;
    bool m_separateOutput = false;
    BcString m_name;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<BcEvaluator> m_offsetEvaluator;
    int32_t m_overflow = kBounce;
    int32_t m_minimum = -255;
    int32_t m_maximum = 255;
    int32_t m_referenceCount = 0;
    // Only while parse runs.
    BcVenueBudget* m_budget = nullptr;
    uint64_t m_chargedCells = 0;
    bool m_leftOut = false;
};
