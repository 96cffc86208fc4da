#include "world/GsSkyBoxSearch.h"

#include "objects/Brush.h"
#include "world/GsZone.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kLeafSize = 4;

bool isFinite(const BcBox& box)
{
    const BcVector3& lo = box.minimum();
    const BcVector3& hi = box.maximum();
    return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) &&
           std::isfinite(hi.x) && std::isfinite(hi.y) && std::isfinite(hi.z);
}

float axisOf(const BcVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
} // namespace

GsSkyBoxSearch GsSkyBoxSearch::ofZones(const std::vector<GsZone*>& zones)
{
    std::vector<BcBox> skyBoxes;
    for (const GsZone* zone : zones)
    {
        const std::vector<Brush*>& brushes = zone->brushes();
        if (std::any_of(brushes.begin(), brushes.end(),
                        [](Brush* brush) { return brush->isSkyBox(); }))
            skyBoxes.push_back(zone->box());
    }
    return GsSkyBoxSearch(std::move(skyBoxes));
}

GsSkyBoxSearch::GsSkyBoxSearch(std::vector<BcBox> skyBoxes)
{
    for (const BcBox& box : skyBoxes)
        (isFinite(box) ? m_boxes : m_irregular).push_back(box);
    if (!m_boxes.empty())
    {
        m_nodes.reserve(2 * (m_boxes.size() / kLeafSize + 1));
        build(0, static_cast<uint32_t>(m_boxes.size()));
    }
}

uint32_t GsSkyBoxSearch::build(uint32_t begin, uint32_t end)
{
    const uint32_t index = static_cast<uint32_t>(m_nodes.size());
    m_nodes.emplace_back();
    BcBox bounds = m_boxes[begin];
    for (uint32_t i = begin + 1; i < end; ++i)
        bounds.addBox(m_boxes[i]);
    m_nodes[index].bounds = bounds;
    if (end - begin <= kLeafSize)
    {
        m_nodes[index].first = begin;
        m_nodes[index].count = end - begin;
        return index;
    }
    // Split at the median of the boxes' centres along the widest axis of the bounds.
    const BcVector3 size = bounds.maximum() - bounds.minimum();
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    const uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(m_boxes.begin() + begin, m_boxes.begin() + middle, m_boxes.begin() + end,
                     [axis](const BcBox& a, const BcBox& b) {
                         return axisOf(a.minimum(), axis) + axisOf(a.maximum(), axis) <
                                axisOf(b.minimum(), axis) + axisOf(b.maximum(), axis);
                     });
    // The left child is made next, so it directly follows its parent; `first` names the right.
    build(begin, middle);
    const uint32_t right = build(middle, end);
    m_nodes[index].first = right;
    m_nodes[index].count = 0;
    return index;
}

float GsSkyBoxSearch::farthestCornerDistance(const BcBox& a, const BcBox& b)
{
    float largest = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        BcVector3 p;
        a.corner(i, p);
        for (int j = 0; j < 8; ++j)
        {
            BcVector3 q;
            b.corner(j, q);
            largest = std::max(largest, (p - q).length());
        }
    }
    return largest;
}

float GsSkyBoxSearch::farthest(const BcBox& box, float start, float enough) const
{
    float best = start;
    // A distance that is no number stays the answer, as it does in a scan that keeps the
    // larger value each time.
    if (best != best)
        return best;
    for (const BcBox& sky : m_irregular)
        best = std::max(best, farthestCornerDistance(box, sky));
    if (m_nodes.empty() || best >= enough)
        return best;
    // Nodes waiting to be opened, with their bounds (never NaN: a corner pair whose distance
    // is no number is left out of the largest); of two children the larger bound is opened
    // first.
    struct Waiting
    {
        uint32_t node;
        float bound;
    };
    std::vector<Waiting> stack;
    stack.push_back({0, farthestCornerDistance(box, m_nodes[0].bounds)});
    while (!stack.empty() && best < enough)
    {
        const Waiting top = stack.back();
        stack.pop_back();
        if (!(top.bound > best))
            continue;
        const Node& node = m_nodes[top.node];
        if (node.count > 0)
        {
            for (uint32_t i = node.first; i < node.first + node.count; ++i)
                best = std::max(best, farthestCornerDistance(box, m_boxes[i]));
            continue;
        }
        const uint32_t left = top.node + 1;
        const uint32_t right = node.first;
        const Waiting a{left, farthestCornerDistance(box, m_nodes[left].bounds)};
        const Waiting b{right, farthestCornerDistance(box, m_nodes[right].bounds)};
        // The larger bound goes on top.
        if (a.bound > b.bound)
        {
            stack.push_back(b);
            stack.push_back(a);
        }
        else
        {
            stack.push_back(a);
            stack.push_back(b);
        }
    }
    return best;
}
