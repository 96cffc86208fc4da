/*
 * Simulates a cloth or set of ropes as strands of points, lights it and draws it. After the
 * constructor has checked the settings, strands are added within a point cap and a cost limit per
 * step, then pinned, and settle lets them come to rest. From then on updateRenderItems catches up
 * with the game clock in fixed steps and refreshes bounds, normals and colours, which draw uses.
 * Numbers that would spoil the arithmetic go through refuse, which empties the cloth; excess cost
 * only cuts iterations, strands, points or obstruction boxes.
 */
#include "objects/Cloth.h"

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "objects/ClothStrand.h"
#include "render/RcColour.h"
#include "scene/GsBeam.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "world/GsZone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

float clampUnit(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Each channel held to 0..1 and packed as 0x00RRGGBB.
uint32_t packRgb(const BcVector3& colour)
{
    return RcColour(clampUnit(colour.x), clampUnit(colour.y), clampUnit(colour.z), 0.0f)
        .toArgb();
}

BcVector3 rgb(const BcVector4& colour)
{
    return {colour.x, colour.y, colour.z};
}

// The light of the cloth's zone; outside any zone the cloth shows its texture unlit.
struct ClothLight
{
    BcVector3 direction{0.0f, 0.0f, 0.0f};
    BcVector3 colour{0.0f, 0.0f, 0.0f};
    BcVector3 ambient{1.0f, 1.0f, 1.0f};
};

// BcVector3::normalised written out here so the per-point shading inlines it: the same
// operations in the same order, so the same result.
inline BcVector3 unit(const BcVector3& v)
{
    const float squared = v.lengthSquared();
    // Shorter than 0.001 counts as no direction, which avoids dividing by almost zero and lets a
    // collapsed triangle add nothing to a summed normal.
    if (squared < 1e-6f)
        return {0.0f, 0.0f, 0.0f};
    const float length = std::sqrt(squared);
    return {v.x / length, v.y / length, v.z / length};
}

// The unit normal of the plane through three points, as BcPlane works it out.
inline BcVector3 faceNormal(const BcVector3& p0, const BcVector3& p1, const BcVector3& p2)
{
    // The order of the points picks the side: (0,0,0), (1,0,0), (1,1,0) gives (0,0,1), and
    // swapping the last two gives (0,0,-1).
    return unit((p1 - p0).cross(p2 - p1));
}

} // namespace

Cloth::Cloth(const BcString& name, int32_t zoneIndex, uint32_t ropeMode, GsBitmap* frontBitmap,
             GsBitmap* backBitmap, uint32_t pointsPerStrand, float segmentLength,
             const BcBox& limits, const GsScriptValue& windStrength,
             const BcVector3& windDirection, float gravity, float lightBias,
             uint32_t iterations, float ropeWidth)
    : GsVisibleObject(name, &m_transform, zoneIndex, 1),
      m_frontBitmap(frontBitmap),
      m_backBitmap(backBitmap),
      m_pointsPerStrand(pointsPerStrand),
      m_segmentLength(segmentLength),
      m_limits(limits),
      m_windStrength(windStrength),
      m_windDirection(windDirection.normalised()),
      m_gravity(gravity),
      m_lightBias(lightBias),
      m_iterations(iterations),
      m_ropeWidth(ropeWidth),
      m_ropeMode(ropeMode)
{
    if (m_iterations > kMaxIterations)
    {
        // Logged with the first strands, so that a cut for the step cost shares the line.
        m_iterationsCut = m_iterations;
        m_iterations = kMaxIterations;
    }
    // A value that is no number would turn every point into one, and the cloth would vanish;
    // so would one so large that the distances it lays out or the speeds it gives overflow.
    if (!std::isfinite(segmentLength))
        refuse("segment length is not a finite number");
    else if (!std::isfinite(gravity))
        refuse("gravity is not a finite number");
    else if (!acceptMagnitude(segmentLength, "segment length") ||
             !acceptMagnitude(gravity, "gravity"))
        return;
    else if (!std::isfinite(m_windDirection.x) || !std::isfinite(m_windDirection.y) ||
             !std::isfinite(m_windDirection.z))
        refuse("wind direction is not a finite direction");
}

Cloth::~Cloth() = default;

// Only the first reason is logged. Clearing the strands also ends the life of every pointer that
// strand() has handed out, so callers must fetch them again after any call that can refuse.
void Cloth::refuse(const char* why)
{
    if (!m_refused)
        logError("Cloth %s: %s; it stays empty\n", nameId().c_str(), why);
    m_refused = true;
    // An empty cloth takes no steps: what it would have taken is no longer news.
    m_iterationsCut = 0;
    m_strands.clear();
}

// Callers test for a finite number first, because a NaN also fails this comparison and would be
// reported as too large.
bool Cloth::acceptMagnitude(float value, const char* what)
{
    if (std::fabs(value) <= kMaxMagnitude)
        return true;
    char why[128];
    std::snprintf(why, sizeof why, "%s %g is larger than %g", what, static_cast<double>(value),
                  static_cast<double>(kMaxMagnitude));
    refuse(why);
    return false;
}

bool Cloth::acceptPinPosition(const BcVector3& p)
{
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (finite && std::fabs(p.x) <= kMaxMagnitude && std::fabs(p.y) <= kMaxMagnitude &&
        std::fabs(p.z) <= kMaxMagnitude)
        return true;
    // The distances from such a pin to the points it holds would overflow, and every point
    // would become no number.
    char why[160];
    if (finite)
        std::snprintf(why, sizeof why, "pin position (%g, %g, %g) has a coordinate larger than %g",
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                      static_cast<double>(kMaxMagnitude));
    else
        std::snprintf(why, sizeof why, "pin position (%g, %g, %g) is not a finite position",
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
    refuse(why);
    return false;
}

bool Cloth::acceptStrands(float spacing)
{
    if (m_refused)
        return false;
    if (m_pointsPerStrand == 0)
    {
        refuse("no points per strand");
        return false;
    }
    if (!std::isfinite(spacing))
    {
        refuse("strand spacing is not a finite number");
        return false;
    }
    return acceptMagnitude(spacing, "strand spacing");
}

void Cloth::reportIterationCut()
{
    if (m_iterationsCut == 0)
        return;
    logError("Cloth %s: %u constraint iterations a step cut to %u\n", nameId().c_str(),
             m_iterationsCut, kMaxIterations);
    m_iterationsCut = 0;
}

// Estimates the work of one step in abstract units. Ten strands of 20 points at 5 iterations with
// 3 boxes have 200 points and 20 + 2 * 9 = 38 diagonals, so 5 * (200 + 8 * 38) = 2520, plus 4 *
// 200 = 800 and 200 * 3 = 600, in all 3920.
uint64_t Cloth::stepCost(uint64_t strands, uint64_t pointsPerStrand, uint64_t iterations,
                         uint64_t obstructionBoxes)
{
    // Also keeps strands - 1 from wrapping round to a huge unsigned value.
    if (strands == 0 || pointsPerStrand == 0)
        return 0;
    constexpr uint64_t kPerDiagonal = 8;
    constexpr uint64_t kPerPoint = 4;
    const uint64_t points = strands * pointsPerStrand;
    const uint64_t diagonals = pointsPerStrand + 2 * (strands - 1);
    return iterations * (points + kPerDiagonal * diagonals) + kPerPoint * points +
           points * obstructionBoxes;
}

// Each box costs one unit a point, so the room is the unused cost divided by the points, rounded
// down: 1050 units left over 200 points make room for 5 boxes. Without strands there is no limit
// yet; planStrands and fitObstructions cut the boxes once strands exist.
uint64_t Cloth::obstructionRoom(uint64_t strands, uint64_t pointsPerStrand, uint64_t iterations)
{
    const uint64_t points = strands * pointsPerStrand;
    if (points == 0)
        return UINT64_MAX;
    const uint64_t own = stepCost(strands, pointsPerStrand, iterations);
    return own >= kMaxStepCost ? 0 : (kMaxStepCost - own) / points;
}

void Cloth::reportObstructionsCut(uint64_t kept)
{
    if (!m_obstructionsCut)
        logError("Cloth %s: obstruction boxes beyond %llu cost more a step than one cloth may; "
                 "left out\n",
                 nameId().c_str(), static_cast<unsigned long long>(kept));
    m_obstructionsCut = true;
}

void Cloth::fitObstructions()
{
    const uint64_t room = obstructionRoom(m_strands.size(), m_pointsPerStrand, m_iterations);
    if (m_obstructions.size() <= room)
        return;
    reportObstructionsCut(room);
    // The boxes added last are the ones dropped.
    m_obstructions.resize(room);
}

// Works out what fits without changing the cloth, so stepCostAfterAdding and addStrands reach the
// same result. Iterations give way first, down to 1, then the new strands, and the points of a
// strand only when not even one strand fits; boxes get what cost is left.
Cloth::Plan Cloth::planStrands(uint32_t count) const
{
    Plan plan;
    const uint64_t had = m_strands.size();
    const uint64_t wanted = had + count;
    plan.iterations = m_iterations;
    plan.pointsPerStrand = m_pointsPerStrand;
    plan.strands = wanted;
    if (stepCost(wanted, plan.pointsPerStrand, plan.iterations) > kMaxStepCost)
    {
        while (plan.iterations > 1 &&
               stepCost(wanted, plan.pointsPerStrand, plan.iterations) > kMaxStepCost)
            --plan.iterations;
        // Existing strands are kept: the count does not fall below had, which addStrands relies on
        // when it subtracts it.
        while (plan.strands > had &&
               stepCost(plan.strands, plan.pointsPerStrand, plan.iterations) > kMaxStepCost)
            --plan.strands;
        if (plan.strands == 0)
        {
            plan.strands = 1;
            while (plan.pointsPerStrand > 1 &&
                   stepCost(1, plan.pointsPerStrand, plan.iterations) > kMaxStepCost)
                --plan.pointsPerStrand;
        }
    }
    // Obstruction boxes added before the strands yield to them.
    plan.obstructionBoxes =
        std::min<uint64_t>(m_obstructions.size(),
                           obstructionRoom(plan.strands, plan.pointsPerStrand, plan.iterations));
    return plan;
}

uint64_t Cloth::stepCostAfterAdding(uint32_t count, float spacing) const
{
    // What addStrands refuses (and logs) costs nothing.
    if (count == 0 || m_refused || m_pointsPerStrand == 0 || !std::isfinite(spacing) ||
        std::fabs(spacing) > kMaxMagnitude ||
        m_strandsAsked + count > kMaxPoints / m_pointsPerStrand)
        return 0;
    const Plan plan = planStrands(count);
    return stepCost(plan.strands, plan.pointsPerStrand, plan.iterations, plan.obstructionBoxes);
}

void Cloth::addStrands(uint32_t count, float spacing)
{
    if (count == 0 || !acceptStrands(spacing))
        return;
    // The point cap holds for the strands asked, before any is cut for the cost.
    if (m_strandsAsked + count > kMaxPoints / m_pointsPerStrand)
    {
        m_strandsAsked += count;
        refuse("more than 65536 points");
        return;
    }
    const uint64_t had = m_strands.size();
    const uint64_t wanted = had + count;
    const Plan plan = planStrands(count);
    const uint64_t kept = plan.strands;
    const uint32_t points = plan.pointsPerStrand;
    const uint32_t iterations = plan.iterations;
    const uint64_t boxes = m_obstructions.size();
    const uint64_t keptBoxes = plan.obstructionBoxes;
    if (kept != wanted || points != m_pointsPerStrand || iterations != m_iterations ||
        keptBoxes != boxes)
    {
        char asked[48] = "";
        char left[48] = "";
        if (boxes != 0)
        {
            std::snprintf(asked, sizeof asked, " with %llu obstruction boxes",
                          static_cast<unsigned long long>(boxes));
            std::snprintf(left, sizeof left, " with %llu obstruction boxes",
                          static_cast<unsigned long long>(keptBoxes));
        }
        // The iterations the record asked for, when they were cut to the most a step takes.
        const uint32_t askedIterations = m_iterationsCut != 0 ? m_iterationsCut : m_iterations;
        logError("Cloth %s: %llu strands of %u points at %u iterations%s a step cost more than "
                 "one cloth may; cut to %llu strands of %u points at %u iterations%s\n",
                 nameId().c_str(), static_cast<unsigned long long>(wanted), m_pointsPerStrand,
                 askedIterations, asked, static_cast<unsigned long long>(kept), points, iterations,
                 left);
        m_iterationsCut = 0;
        // Once set the flag stays set, which keeps addStrand from logging the same cut again.
        m_costCut = kept != wanted || points != m_pointsPerStrand || m_costCut;
        m_obstructionsCut = keptBoxes != boxes || m_obstructionsCut;
        // Stored before the loop, since addStrand builds and prices its strands with these
        // members.
        m_iterations = iterations;
        m_pointsPerStrand = points;
        m_obstructions.resize(keptBoxes);
        // Strands cut here still count toward the point cap.
        m_strandsAsked += wanted - kept;
        // The strands counted in had exist already, so only the rest are built. Of 100 asked with
        // 60 kept, 40 are counted in m_strandsAsked above and addStrand counts the other 60.
        count = static_cast<uint32_t>(kept - had);
    }
    reportIterationCut();
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t before = m_strands.size();
        addStrand(spacing);
        // A cloth that refuses a strand refuses every further one (logged).
        if (m_strands.size() == before)
            break;
    }
}

void Cloth::addStrand(float spacing)
{
    if (!acceptStrands(spacing))
        return;
    // Strands left out for the step cost still count here: a cloth asked for more points than
    // any may have is refused whole, as before.
    ++m_strandsAsked;
    // With 100 points a strand the cap of 65536 points allows 65536 / 100 = 655 strands, rounded
    // down.
    if (m_strandsAsked > kMaxPoints / m_pointsPerStrand)
    {
        refuse("more than 65536 points");
        return;
    }
    reportIterationCut();
    if (stepCost(m_strands.size() + 1, m_pointsPerStrand, m_iterations) > kMaxStepCost)
    {
        if (!m_costCut)
            logError("Cloth %s: strands beyond %zu cost more a step than one cloth may; left "
                     "out\n",
                     nameId().c_str(), m_strands.size());
        m_costCut = true;
        return;
    }
    m_strands.push_back(
        std::make_unique<ClothStrand>(this, m_pointsPerStrand, m_segmentLength, spacing));
    // The link is a raw pointer to the strand itself, which unique_ptr keeps in place when the
    // vector grows.
    if (m_strands.size() > 1)
        m_strands[m_strands.size() - 2]->next = m_strands.back().get();
    fitObstructions();
}

ClothStrand* Cloth::strand(uint32_t index) const
{
    // Null past the end is part of the contract: pointNormal uses it to detect the last strand.
    return index < m_strands.size() ? m_strands[index].get() : nullptr;
}

void Cloth::setPoint(int32_t strandIndex, int32_t point, const BcVector3& position)
{
    ClothStrand* target = strandIndex >= 0 ? strand(static_cast<uint32_t>(strandIndex)) : nullptr;
    if (!target || point < 0 || static_cast<uint32_t>(point) >= target->pointCount())
    {
        if (!m_refused)
            logError("Cloth %s: no point %d on strand %d to pin\n", nameId().c_str(), point,
                     strandIndex);
        return;
    }
    if (!acceptPinPosition(position))
        return;
    const uint32_t j = static_cast<uint32_t>(point);
    target->pins[j] = position;
    target->positions[j] = position;
    target->previous[j] = position;
    if (j != 0)
        return;
    // Pinning point 0 lays the whole strand out from the pin along +y: a pin at y 100 with
    // segments of 4 puts points 1, 2 and 3 at 104, 108 and 112. This replaces positions set for
    // those points earlier, so pin point 0 first.
    for (uint32_t k = 1; k < target->pointCount(); ++k)
    {
        const BcVector3 below(position.x, position.y + static_cast<float>(k) * m_segmentLength,
                              position.z);
        target->positions[k] = below;
        target->previous[k] = below;
    }
}

void Cloth::pinStrandsAlongLine(int32_t point, const BcVector3& first, const BcVector3& second,
                                const BcString& list)
{
    const size_t count = m_strands.size();
    // A single strand has no line to spread over: it sits at the first end.
    const BcVector3 step =
        count > 1 ? (second - first) * (1.0f / static_cast<float>(count - 1)) : BcVector3(0, 0, 0);
    // Strand numbers in the list start at 1, so the vector has count + 1 entries with entry 0
    // unused. That also keeps begin() + 1 valid when there are no strands.
    const std::vector<bool> listed = listedStrands(list, count);
    // Ends that no strand is pinned to are not used.
    if (std::find(listed.begin() + 1, listed.end(), true) == listed.end())
        return;
    // Both ends are checked before any strand moves. A refusal clears the strands, so going on
    // would use a stale count.
    if (!acceptPinPosition(first) || !acceptPinPosition(second))
        return;
    for (size_t i = 0; i < count; ++i)
    {
        if (listed[i + 1])
            setPoint(static_cast<int32_t>(i), point, first + step * static_cast<float>(i));
    }
}

bool Cloth::isStrandListed(const BcString& list, int32_t number)
{
    std::vector<BcString> words;
    list.splitWords(words);
    for (const BcString& word : words)
    {
        if (std::atoi(word.c_str()) == number)
            return true;
    }
    return false;
}

// Splits the list once for all strands. The words 1, 3, 3 and 9 with four strands mark entries 1
// and 3: repeats do no harm, and 9 is out of range and ignored.
std::vector<bool> Cloth::listedStrands(const BcString& list, size_t count)
{
    std::vector<bool> listed(count + 1, false);
    std::vector<BcString> words;
    list.splitWords(words);
    for (const BcString& word : words)
    {
        const int number = std::atoi(word.c_str());
        if (number >= 1 && static_cast<size_t>(number) <= count)
            listed[static_cast<size_t>(number)] = true;
    }
    return listed;
}

bool Cloth::hasRoomForObstructionBox() const
{
    return m_obstructions.size() <
           obstructionRoom(m_strands.size(), m_pointsPerStrand, m_iterations);
}

uint64_t Cloth::currentStepCost() const
{
    return stepCost(m_strands.size(), m_pointsPerStrand, m_iterations, m_obstructions.size());
}

// Empties the cloth like refuse but logs nothing and drops the boxes as well. With m_refused set,
// later calls add no strands or boxes.
void Cloth::leaveOut()
{
    m_refused = true;
    m_iterationsCut = 0;
    m_strands.clear();
    m_obstructions.clear();
}

void Cloth::addObstructionBox(const BcBox& box)
{
    if (m_refused)
        return;
    const uint64_t room = obstructionRoom(m_strands.size(), m_pointsPerStrand, m_iterations);
    if (m_obstructions.size() >= room)
    {
        reportObstructionsCut(room);
        return;
    }
    m_obstructions.push_back(box);
}

// Runs ten rounds, each of 5 * m_iterations constraint passes, a velocity reset and ten steps.
// With 4 iterations a round makes 20 passes and then ten steps of 4 passes each.
void Cloth::settle()
{
    if (m_strands.empty())
    {
        refuse("no strands");
        return;
    }
    reportIterationCut();
    for (int round = 0; round < 10; ++round)
    {
        // The passes one after another, laid out once: the same as one pass at a time.
        m_grid.load(m_strands);
        m_grid.satisfy(5 * m_iterations);
        m_grid.store(m_strands);
        // Shifts made by the constraint passes must not turn into speed in the steps that follow.
        resetVelocities();
        for (int i = 0; i < 10; ++i)
            step(kStepSeconds);
    }
}

void Cloth::resetVelocities()
{
    for (const auto& s : m_strands)
        s->previous = s->positions;
}

void Cloth::step(float dt)
{
    for (const auto& s : m_strands)
    {
        s->applyForces();
        s->integrate(dt);
    }
    m_grid.load(m_strands);
    m_grid.satisfy(m_iterations);
    m_grid.store(m_strands);
    // Collision comes last so that the constraint passes cannot undo it within the same step.
    for (const auto& s : m_strands)
        s->collide();
}

void Cloth::satisfyConstraints()
{
    m_grid.load(m_strands);
    m_grid.satisfy(1);
    m_grid.store(m_strands);
}

void Cloth::collideObstructions(BcVector3& p) const
{
    for (const BcBox& box : m_obstructions)
    {
        const BcVector3& lo = box.minimum();
        const BcVector3& hi = box.maximum();
        // Written as a negated inside test so that a coordinate that is no number counts as
        // outside and is left alone.
        if (!(lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z &&
              p.z <= hi.z))
            continue;
        // Near an x or y face: onto it.
        bool snapped = false;
        // Within 3 units of a face the point goes straight onto it, and x, y and z are tested in
        // turn, so near an edge two or three coordinates can change. In a box from 0 to 10, (1, 9,
        // 5) becomes (0, 10, 5).
        if (p.x - lo.x < 3.0f)
        {
            p.x = lo.x;
            snapped = true;
        }
        else if (hi.x - p.x < 3.0f)
        {
            p.x = hi.x;
            snapped = true;
        }
        if (p.y - lo.y < 3.0f)
        {
            p.y = lo.y;
            snapped = true;
        }
        else if (hi.y - p.y < 3.0f)
        {
            p.y = hi.y;
            snapped = true;
        }
        if (p.z - lo.z < 3.0f)
        {
            p.z = lo.z;
            continue;
        }
        if (hi.z - p.z < 3.0f)
        {
            p.z = hi.z;
            continue;
        }
        if (snapped)
            continue;
        // Deeper inside: onto the nearest face; a later candidate wins only when strictly
        // nearer.
        float* coordinate = &p.x;
        // The point is at least 3 units from every face here. In a box from 0 to 20, (10, 12, 9)
        // starts with the low x face at distance 10, then the high y face at 8 wins and no later
        // one is nearer, so y becomes 20.
        float face = hi.x - p.x < p.x - lo.x ? hi.x : lo.x;
        float nearest = hi.x - p.x < p.x - lo.x ? hi.x - p.x : p.x - lo.x;
        const struct
        {
            float* coordinate;
            float face;
            float distance;
        } candidates[] = {{&p.y, hi.y, hi.y - p.y},
                          {&p.z, hi.z, hi.z - p.z},
                          {&p.y, lo.y, p.y - lo.y},
                          {&p.z, lo.z, p.z - lo.z}};
        for (const auto& c : candidates)
        {
            if (c.distance < nearest)
            {
                nearest = c.distance;
                coordinate = c.coordinate;
                face = c.face;
            }
        }
        *coordinate = face;
    }
}

void Cloth::updateRenderItems()
{
    if (m_strands.empty())
        return;
    m_windValue = m_windStrength.value();
    const float now = static_cast<float>(BcFrameClock::instance()->gameTime());
    // m_accumulator holds the game time simulated so far, not a remainder, so x is the time still
    // owed. If a step were 0.02 seconds, a clock at 10.05 against 10.00 would give two steps,
    // leave 10.04 in m_accumulator and carry the last 0.01 to the next frame.
    float x = now - m_accumulator;
    int steps = 0;
    while (x >= kStepSeconds)
    {
        m_accumulator += kStepSeconds;
        x -= kStepSeconds;
        // Time beyond four steps is dropped, so a long frame or a pause costs no more.
        if (++steps == kMaxStepsPerFrame)
        {
            m_accumulator = now;
            // This ends the loop, but the step below still runs and is the last one counted.
            x = 0.0f;
        }
        step(kStepSeconds);
    }
    m_frameSteps = steps;
    updateShading();
    // The bounds are taken from the points as they stand, so no transform may be applied on top of
    // them.
    BcMatrix4 identity;
    identity.setIdentity();
    place(currentZone(), identity, m_bounds);
}

void Cloth::updateShading()
{
    computeBounds();
    computeNormals();
    computeColours();
}

void Cloth::computeBounds()
{
    m_bounds.setEmptyFloatMax();
    for (const auto& s : m_strands)
        for (const BcVector3& p : s->positions)
            m_bounds.addPoint(p);
}

// Adds the unit normals of up to four triangles between the point, the points beside it and those
// above and below it, then scales the sum to unit length. An inner point has four, a corner of the
// sheet only one.
BcVector3 Cloth::pointNormal(uint32_t strandIndex, uint32_t j, const BcVector3& eye) const
{
    const ClothStrand& s = *m_strands[strandIndex];
    const ClothStrand* left = strandIndex > 0 ? m_strands[strandIndex - 1].get() : nullptr;
    const ClothStrand* right = strand(strandIndex + 1);
    const BcVector3& p = s.positions[j];
    BcVector3 sum(0.0f, 0.0f, 0.0f);
    if (j > 0)
    {
        const BcVector3& above = s.positions[j - 1];
        // The corner orders in the four calls with neighbours all turn the same way round, so on a
        // flat sheet the normals add up instead of cancelling.
        if (left)
            sum += faceNormal(p, left->positions[j], above);
        if (right)
            sum += faceNormal(p, above, right->positions[j]);
        if (!left && !right)
            sum += faceNormal(p, p - eye, above);
    }
    if (j + 1 < s.pointCount())
    {
        const BcVector3& below = s.positions[j + 1];
        if (left)
            sum += faceNormal(p, below, left->positions[j]);
        if (right)
            sum += faceNormal(p, right->positions[j], below);
        if (!left && !right)
            sum += faceNormal(p, p + eye, below);
    }
    return unit(sum);
}

void Cloth::computeNormals()
{
    const GsCamera* camera = BcDisplaySystem::instance()->camera();
    const BcVector3 eye = camera ? camera->eye() : BcVector3(0.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i < m_strands.size(); ++i)
    {
        ClothStrand& s = *m_strands[i];
        for (uint32_t j = 0; j < s.pointCount(); ++j)
            s.normals[j] = pointNormal(i, j, eye);
    }
}

void Cloth::computeColours()
{
    ClothLight light;
    if (const GsZone* zone = currentZone())
    {
        light.direction = zone->lightDirection;
        light.colour = rgb(zone->lightColour);
        light.ambient = rgb(zone->ambientColour);
    }
    for (const auto& s : m_strands)
    {
        for (uint32_t j = 0; j < s->pointCount(); ++j)
        {
            // The two sides get opposite signs of facing. With a bias of 0.5 and facing 0.2 the
            // front takes 0.7 of the light colour and the back 0.3; with facing 0.8 the front is
            // held at 1 and the back at 0, leaving it only the ambient.
            const float facing = s->normals[j].dot(light.direction);
            s->frontColours[j] =
                packRgb(light.colour * clampUnit(m_lightBias + facing) + light.ambient);
            if (m_backBitmap)
                s->backColours[j] =
                    packRgb(light.colour * clampUnit(m_lightBias - facing) + light.ambient);
        }
    }
}

void Cloth::drawSurfaces(bool back) const
{
    const size_t count = m_strands.size();
    // One strand spans no surface, and the division below would be by zero.
    if (count < 2)
        return;
    const float last = static_cast<float>(count - 1);
    // Each strand gets its share of the width from 0 to 1: of five strands, the first gets 0 to
    // 0.25 and the fourth 0.75 to 1.
    for (size_t i = 0; i < count; ++i)
        m_strands[i]->drawSurface(static_cast<float>(i) / last,
                                  static_cast<float>(i + 1) / last, back);
}

void Cloth::draw()
{
    // A front bitmap that did not load draws nothing; the cloth still moves.
    RcShader* front = m_frontBitmap ? m_frontBitmap->currentShader() : nullptr;
    // The back is drawn only after the front, so a cloth with a back bitmap alone shows nothing.
    if (!front || m_strands.empty())
        return;
    GsBeam::beginDraw(front);
    if (m_ropeMode)
        for (const auto& s : m_strands)
            s->drawRope(m_strip, m_frontBitmap, m_ropeWidth);
    else
        drawSurfaces(false);

    RcShader* back = m_backBitmap ? m_backBitmap->currentShader() : nullptr;
    if (!back)
        return;
    GsBeam::beginDraw(back);
    if (m_ropeMode)
        for (const auto& s : m_strands)
            s->drawRungs(m_strip, m_backBitmap, m_ropeWidth);
    else
        drawSurfaces(true);
}
