#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ClothStrand;

// The cloth's points laid out for the constraint passes. Point j of strand s lies on diagonal
// j + 2s; a pass goes diagonal by diagonal, which keeps the strand-by-strand order of every
// point that two relaxations share, while the points of one diagonal share nothing. Stored a
// diagonal to a row, a strand to a column and one coordinate to an array, the points of a
// diagonal sit side by side and are relaxed four at a time, and the neighbours a point
// relaxes against (the point below: next row, same column; the next strand's: two rows on,
// next column) are side by side too. The results equal the strand-by-strand pass bit for bit.
// Each row stores only the columns that a pass reads or writes in it (the diagonal's points,
// rounded out to whole groups of four, and the neighbour columns the rows above reach into),
// so that the grid's memory grows with the points, not with the strands times the diagonals.
class ClothGrid
{
public:
    // Copies positions and pins in (laying the grid out again when the cloth's shape
    // changed); every strand has the same point count and segment length.
    void load(const std::vector<std::unique_ptr<ClothStrand>>& strands);
    // `passes` constraint passes over the loaded points, at a cost of the passes times the
    // points.
    void satisfy(uint32_t passes);
    // Copies the positions back.
    void store(const std::vector<std::unique_ptr<ClothStrand>>& strands) const;
    // The cells the grid holds per coordinate: the points and a few more per diagonal.
    size_t cellCount() const;

private:
    // Sizes the grid for the strands and marks where points lie and what they relax against.
    void layOut(const std::vector<std::unique_ptr<ClothStrand>>& strands);
    // Relaxes the points of one diagonal against their neighbours below and beside.
    void relaxDiagonal(uint32_t diagonal);
    size_t at(uint32_t row, uint32_t column) const
    {
        return m_rowStart[row] + column - m_rowFirst[row];
    }
    // The columns first .. end - 1 of diagonal d that hold a point (none when end <= first).
    uint32_t firstPointColumn(uint32_t d) const;
    uint32_t endPointColumn(uint32_t d) const;

    uint32_t m_strands = 0;
    uint32_t m_points = 0;
    // Diagonals, plus two spare rows the last ones reach into.
    uint32_t m_rows = 0;
    // Columns: the strands rounded up to whole groups of four, and one group more for the
    // next strand's column of the last group.
    uint32_t m_width = 0;
    // Per row: where its first stored cell lies in the arrays, and that cell's column.
    std::vector<size_t> m_rowStart;
    std::vector<uint32_t> m_rowFirst;
    float m_segmentLength = 0.0f;
    std::vector<float> m_x, m_y, m_z;
    std::vector<float> m_pinX, m_pinY, m_pinZ;
    // Per cell, all bits set or clear: a point lies there; it is pinned; it has a point below;
    // it has a next strand.
    std::vector<uint32_t> m_point, m_pinned, m_below, m_beside;
    // Per column: the strand's spacing to the next.
    std::vector<float> m_spacing;
};
