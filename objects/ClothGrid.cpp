#include "objects/ClothGrid.h"

#include "objects/ClothStrand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr float kTiny = 1.0e-30f;

#if defined(__SSE2__)

// Bits of `yes` where the mask is set, of `no` elsewhere.
inline __m128 select(__m128 mask, __m128 yes, __m128 no)
{
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// Columns 1 to 4 of a group: [a1, a2, a3, b0].
inline __m128 nextColumns(__m128 a, __m128 b)
{
    const __m128 ends = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 3, 3));
    return _mm_shuffle_ps(a, ends, _MM_SHUFFLE(2, 0, 2, 1));
}

// The group one column back: [carry3, v0, v1, v2].
inline __m128 previousColumns(__m128 carry, __m128 v)
{
    const __m128 ends = _mm_shuffle_ps(v, carry, _MM_SHUFFLE(3, 3, 0, 0));
    return _mm_shuffle_ps(ends, v, _MM_SHUFFLE(2, 1, 0, 2));
}

// [carry3, v1, v2, v3].
inline __m128 firstColumn(__m128 carry, __m128 v)
{
    return _mm_move_ss(v, _mm_shuffle_ps(carry, carry, _MM_SHUFFLE(3, 3, 3, 3)));
}

inline __m128 loadMask(const uint32_t* bits)
{
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits)));
}

// The share of the distance beyond `length`, as the strand's own relaxation computes it:
// max((distance - length) / max(distance, tiny), 0), with std::max's operand order (maxps
// returns its second operand when either is not a number, as std::max returns its first).
inline __m128 excessShare(__m128 dx, __m128 dy, __m128 dz, __m128 length)
{
    const __m128 squared =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const __m128 distance = _mm_sqrt_ps(squared);
    const __m128 share = _mm_div_ps(_mm_sub_ps(distance, length),
                                    _mm_max_ps(_mm_set1_ps(kTiny), distance));
    return _mm_max_ps(_mm_setzero_ps(), share);
}

#endif

inline float excessShare(float dx, float dy, float dz, float length)
{
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return std::max((distance - length) / std::max(distance, kTiny), 0.0f);
}

} // namespace

void ClothGrid::load(const std::vector<std::unique_ptr<ClothStrand>>& strands)
{
    const uint32_t strandCount = static_cast<uint32_t>(strands.size());
    const uint32_t points = strands.empty() ? 0 : strands.front()->pointCount();
    if (strandCount != m_strands || points != m_points)
        layOut(strands);
    for (uint32_t s = 0; s < m_strands; ++s)
    {
        const ClothStrand& strand = *strands[s];
        for (uint32_t j = 0; j < m_points; ++j)
        {
            const size_t cell = at(j + 2 * s, s);
            const BcVector3& position = strand.positions[j];
            const BcVector3& pin = strand.pins[j];
            m_x[cell] = position.x;
            m_y[cell] = position.y;
            m_z[cell] = position.z;
            m_pinX[cell] = pin.x;
            m_pinY[cell] = pin.y;
            m_pinZ[cell] = pin.z;
            m_pinned[cell] = pin.x != 0.0f || pin.y != 0.0f || pin.z != 0.0f ? kAllBits : 0u;
        }
    }
}

uint32_t ClothGrid::firstPointColumn(uint32_t d) const
{
    // j = d - 2s must be below the point count.
    return d + 1 >= m_points ? (d + 1 - m_points + 1) / 2 : 0;
}

uint32_t ClothGrid::endPointColumn(uint32_t d) const
{
    return std::min(m_strands, d / 2 + 1);
}

void ClothGrid::layOut(const std::vector<std::unique_ptr<ClothStrand>>& strands)
{
    m_strands = static_cast<uint32_t>(strands.size());
    m_points = strands.empty() ? 0 : strands.front()->pointCount();
    m_segmentLength = strands.empty() ? 0.0f : strands.front()->segmentLength();
    const uint32_t diagonals = m_strands == 0 ? 0 : m_points + 2 * (m_strands - 1);
    m_rows = diagonals + 2;
    m_width = ((m_strands + 3) & ~3u) + 4;
    // The columns each row must hold: relaxing diagonal d goes over whole groups of four from
    // the group of its first point to the one of its last, in its own row and the row below,
    // and over those groups and the next one in the row two on.
    std::vector<uint32_t> low(m_rows, UINT32_MAX), high(m_rows, 0);
    auto cover = [&low, &high](uint32_t row, uint32_t from, uint32_t to)
    {
        low[row] = std::min(low[row], from);
        high[row] = std::max(high[row], to);
    };
    for (uint32_t d = 0; d < diagonals; ++d)
    {
        const uint32_t group = firstPointColumn(d) & ~3u;
        const uint32_t end = endPointColumn(d);
        if (group >= end)
            continue;
        const uint32_t groupsEnd = group + ((end - group + 3) & ~3u);
        cover(d, group, groupsEnd);
        cover(d + 1, group, groupsEnd);
        cover(d + 2, group, groupsEnd + 4);
    }
    m_rowStart.assign(m_rows + 1, 0);
    m_rowFirst.assign(m_rows, 0);
    size_t cells = 0;
    for (uint32_t row = 0; row < m_rows; ++row)
    {
        m_rowStart[row] = cells;
        if (low[row] < high[row])
        {
            m_rowFirst[row] = low[row];
            cells += high[row] - low[row];
        }
    }
    m_rowStart[m_rows] = cells;
    // Cells without a point stay zero: the passes write back what they read there.
    for (std::vector<float>* v : {&m_x, &m_y, &m_z, &m_pinX, &m_pinY, &m_pinZ})
        v->assign(cells, 0.0f);
    for (std::vector<uint32_t>* v : {&m_point, &m_pinned, &m_below, &m_beside})
        v->assign(cells, 0u);
    m_spacing.assign(m_width, 0.0f);
    for (uint32_t s = 0; s < m_strands; ++s)
    {
        m_spacing[s] = strands[s]->spacing();
        for (uint32_t j = 0; j < m_points; ++j)
        {
            const size_t cell = at(j + 2 * s, s);
            m_point[cell] = kAllBits;
            m_below[cell] = j + 1 < m_points ? kAllBits : 0u;
            m_beside[cell] = strands[s]->next ? kAllBits : 0u;
        }
    }
}

size_t ClothGrid::cellCount() const
{
    return m_x.size();
}

void ClothGrid::store(const std::vector<std::unique_ptr<ClothStrand>>& strands) const
{
    for (uint32_t s = 0; s < m_strands && s < strands.size(); ++s)
    {
        ClothStrand& strand = *strands[s];
        for (uint32_t j = 0; j < m_points && j < strand.pointCount(); ++j)
        {
            const size_t cell = at(j + 2 * s, s);
            strand.positions[j] = {m_x[cell], m_y[cell], m_z[cell]};
        }
    }
}

void ClothGrid::satisfy(uint32_t passes)
{
    if (m_strands == 0 || passes == 0)
        return;
    // A pass may relax diagonal d once the pass before has relaxed diagonal d + 2, the last
    // that touches d's rows; three diagonals apart the two share no row, so the passes run
    // interleaved, each three diagonals behind the one before, as independent chains of
    // work for the processor, with the result of running them one after another. At step t
    // only the passes whose diagonal t - 3 * pass exists take part, so that a step costs the
    // diagonals it relaxes and the passes cost no more than their number times the diagonals.
    const uint64_t diagonals = m_rows - 2;
    constexpr uint64_t kLag = 3;
    const uint64_t steps = diagonals + kLag * (passes - 1ull);
    for (uint64_t t = 0; t < steps; ++t)
    {
        const uint64_t newest = std::min<uint64_t>(passes - 1ull, t / kLag);
        const uint64_t oldest = t >= diagonals ? (t - diagonals) / kLag + 1 : 0;
        for (uint64_t pass = oldest; pass <= newest; ++pass)
            relaxDiagonal(static_cast<uint32_t>(t - kLag * pass));
    }
}

void ClothGrid::relaxDiagonal(uint32_t d)
{
    {
        // Columns holding a point of this diagonal: j = d - 2s in 0 .. points - 1.
        const uint32_t first = firstPointColumn(d);
        const uint32_t end = endPointColumn(d);
        const uint32_t group = first & ~3u;
        uint32_t s = group;
#if defined(__SSE2__)
        // Lane 3 of the last group's new next-strand values: column 0 of the next group.
        __m128 carryX = _mm_setzero_ps(), carryY = carryX, carryZ = carryX;
        const __m128 segment = _mm_set1_ps(m_segmentLength);
        const __m128 half = _mm_set1_ps(0.5f);
        for (; s < end; s += 4)
        {
            const size_t here = at(d, s);
            const size_t below = at(d + 1, s);
            const size_t besideRow = at(d + 2, s);
            const __m128 pinned = loadMask(&m_pinned[here]);
            __m128 px = select(pinned, _mm_loadu_ps(&m_pinX[here]), _mm_loadu_ps(&m_x[here]));
            __m128 py = select(pinned, _mm_loadu_ps(&m_pinY[here]), _mm_loadu_ps(&m_y[here]));
            __m128 pz = select(pinned, _mm_loadu_ps(&m_pinZ[here]), _mm_loadu_ps(&m_z[here]));

            // The segment to the point below: a pinned point pulls only the other. Where a
            // lane has no such pair its share is zero, and adding and taking away zero keeps
            // every value, so that no lane needs a select of its own.
            const __m128 qx = _mm_loadu_ps(&m_x[below]);
            const __m128 qy = _mm_loadu_ps(&m_y[below]);
            const __m128 qz = _mm_loadu_ps(&m_z[below]);
            __m128 dx = _mm_sub_ps(qx, px);
            __m128 dy = _mm_sub_ps(qy, py);
            __m128 dz = _mm_sub_ps(qz, pz);
            __m128 share =
                _mm_and_ps(loadMask(&m_below[here]), excessShare(dx, dy, dz, segment));
            __m128 halfShare = _mm_mul_ps(share, half);
            const __m128 belowShare = select(pinned, share, halfShare);
            const __m128 ownShare = _mm_andnot_ps(pinned, halfShare);
            px = _mm_add_ps(px, _mm_mul_ps(dx, ownShare));
            py = _mm_add_ps(py, _mm_mul_ps(dy, ownShare));
            pz = _mm_add_ps(pz, _mm_mul_ps(dz, ownShare));
            _mm_storeu_ps(&m_x[below], _mm_sub_ps(qx, _mm_mul_ps(dx, belowShare)));
            _mm_storeu_ps(&m_y[below], _mm_sub_ps(qy, _mm_mul_ps(dy, belowShare)));
            _mm_storeu_ps(&m_z[below], _mm_sub_ps(qz, _mm_mul_ps(dz, belowShare)));

            // The spacing to the next strand's point, one column on: both move. The row is
            // read and written in the same groups of four as every other row, the column
            // shift done in registers, so that each load finds its stored group whole.
            const __m128 rx = nextColumns(_mm_loadu_ps(&m_x[besideRow]), _mm_loadu_ps(&m_x[besideRow + 4]));
            const __m128 ry = nextColumns(_mm_loadu_ps(&m_y[besideRow]), _mm_loadu_ps(&m_y[besideRow + 4]));
            const __m128 rz = nextColumns(_mm_loadu_ps(&m_z[besideRow]), _mm_loadu_ps(&m_z[besideRow + 4]));
            if (s == group)
            {
                // No point of this diagonal lies left of the first group: column 0 keeps
                // its value.
                carryX = _mm_set1_ps(m_x[besideRow]);
                carryY = _mm_set1_ps(m_y[besideRow]);
                carryZ = _mm_set1_ps(m_z[besideRow]);
            }
            dx = _mm_sub_ps(rx, px);
            dy = _mm_sub_ps(ry, py);
            dz = _mm_sub_ps(rz, pz);
            share = _mm_and_ps(loadMask(&m_beside[here]),
                               excessShare(dx, dy, dz, _mm_loadu_ps(&m_spacing[s])));
            halfShare = _mm_mul_ps(share, half);
            const __m128 hx = _mm_mul_ps(dx, halfShare);
            const __m128 hy = _mm_mul_ps(dy, halfShare);
            const __m128 hz = _mm_mul_ps(dz, halfShare);
            const __m128 newX = _mm_sub_ps(rx, hx);
            const __m128 newY = _mm_sub_ps(ry, hy);
            const __m128 newZ = _mm_sub_ps(rz, hz);
            _mm_storeu_ps(&m_x[besideRow], previousColumns(carryX, newX));
            _mm_storeu_ps(&m_y[besideRow], previousColumns(carryY, newY));
            _mm_storeu_ps(&m_z[besideRow], previousColumns(carryZ, newZ));
            carryX = newX;
            carryY = newY;
            carryZ = newZ;

            // A lane without a point added zeros only.
            _mm_storeu_ps(&m_x[here], _mm_add_ps(px, hx));
            _mm_storeu_ps(&m_y[here], _mm_add_ps(py, hy));
            _mm_storeu_ps(&m_z[here], _mm_add_ps(pz, hz));
        }
        if (group < end)
        {
            // The column after the last group: its first value came through the carry.
            const size_t tail = at(d + 2, s);
            _mm_storeu_ps(&m_x[tail], firstColumn(carryX, _mm_loadu_ps(&m_x[tail])));
            _mm_storeu_ps(&m_y[tail], firstColumn(carryY, _mm_loadu_ps(&m_y[tail])));
            _mm_storeu_ps(&m_z[tail], firstColumn(carryZ, _mm_loadu_ps(&m_z[tail])));
        }
#endif
        for (; s < end; ++s)
        {
            const size_t here = at(d, s);
            if (!m_point[here])
                continue;
            float px = m_x[here], py = m_y[here], pz = m_z[here];
            if (m_pinned[here])
            {
                px = m_pinX[here];
                py = m_pinY[here];
                pz = m_pinZ[here];
            }
            if (m_below[here])
            {
                const size_t below = at(d + 1, s);
                const float dx = m_x[below] - px, dy = m_y[below] - py, dz = m_z[below] - pz;
                const float share = excessShare(dx, dy, dz, m_segmentLength);
                if (m_pinned[here])
                {
                    m_x[below] -= dx * share;
                    m_y[below] -= dy * share;
                    m_z[below] -= dz * share;
                }
                else
                {
                    const float halfShare = share * 0.5f;
                    const float hx = dx * halfShare, hy = dy * halfShare, hz = dz * halfShare;
                    px += hx;
                    py += hy;
                    pz += hz;
                    m_x[below] -= hx;
                    m_y[below] -= hy;
                    m_z[below] -= hz;
                }
            }
            if (m_beside[here])
            {
                const size_t beside = at(d + 2, s + 1);
                const float dx = m_x[beside] - px, dy = m_y[beside] - py,
                            dz = m_z[beside] - pz;
                const float halfShare = excessShare(dx, dy, dz, m_spacing[s]) * 0.5f;
                const float hx = dx * halfShare, hy = dy * halfShare, hz = dz * halfShare;
                px += hx;
                py += hy;
                pz += hz;
                m_x[beside] -= hx;
                m_y[beside] -= hy;
                m_z[beside] -= hz;
            }
            m_x[here] = px;
            m_y[here] = py;
            m_z[here] = pz;
        }
    }
}
