#pragma once

#include "base/BcBox.h"
#include "base/BcVector3.h"
#include "objects/ClothGrid.h"
#include "scene/GsLineStrip.h"
#include "world/GsScriptValue.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class ClothStrand;
class GsBitmap;

// Hanging fabric or netting: a row of vertical strands simulated in world space under
// gravity and wind, held by pinned points, stretch limits, obstruction boxes and a
// limits box, lit per point from its zone's light. It simulates only from its render
// hook, so it moves only while its zone is drawn, in fixed 0.02 s steps, at most four a
// frame. Drawn as a two-sided textured surface or, in rope mode, as camera-facing ropes
// with rungs between them. The bitmaps belong to the resource level that loaded them.
class Cloth : public GsVisibleObject
{
    BC_DECLARE_CLASS(Cloth, GsVisibleObject)

public:
    // More points than this make an empty cloth, however its strands are added.
    static constexpr uint32_t kMaxPoints = 65536;
    // More constraint iterations a step than this are cut to it (logged, in the same line as a
    // cut for the step cost when the strands are added at once).
    static constexpr uint32_t kMaxIterations = 64;
    // Segment lengths, strand spacings, gravity and pin positions beyond this size are refused
    // (logged): the squared distances between the points they lay out and move would overflow
    // to infinity, and every point would become no number.
    static constexpr float kMaxMagnitude = 1.0e9f;
    // What one step of a cloth may cost, in point relaxations (see stepCost), its obstruction
    // boxes included: a cloth within it settles in well under 100 ms and steps in well under
    // 2 ms on one core.
    static constexpr uint64_t kMaxStepCost = 50000;
    static constexpr float kStepSeconds = 0.02f;
    static constexpr int kMaxStepsPerFrame = 4;

    // ropeMode non-zero: ropes and rungs. backBitmap may be null (one-sided). limits: the
    // box every point is kept in. windDirection is normalised here. gravity: the y
    // acceleration. iterations: constraint passes per step, at most kMaxIterations. A
    // segment length or gravity that is not a finite number or is larger than kMaxMagnitude,
    // or a wind direction that is not finite, makes an empty cloth (logged).
    Cloth(const BcString& name, int32_t zoneIndex, uint32_t ropeMode, GsBitmap* frontBitmap,
          GsBitmap* backBitmap, uint32_t pointsPerStrand, float segmentLength,
          const BcBox& limits, const GsScriptValue& windStrength,
          const BcVector3& windDirection, float gravity, float lightBias, uint32_t iterations,
          float ropeWidth);
    ~Cloth() override;

    // Appends a strand of the cloth's points to the right of the others. A cloth without
    // points per strand, one that would pass kMaxPoints (strands left out for the step cost
    // count), or a spacing that is not a finite number or is larger than kMaxMagnitude, leaves
    // the cloth empty (logged). A strand that would take the cloth's own step cost past
    // kMaxStepCost is left out (logged once); obstruction boxes it leaves no room for are left
    // out, the last first (logged once).
    void addStrand(float spacing);
    // Appends `count` strands as a level record does. More points than kMaxPoints leave the
    // cloth empty (logged). When the strands would take the step cost past kMaxStepCost the
    // cloth is cut first, in one logged line that also names an iteration count cut to
    // kMaxIterations: to fewer iterations (not below one), then to fewer strands, then to
    // fewer points per strand, until it fits without its obstruction boxes; then the boxes
    // already added that the rest leaves no room for are left out, the last first.
    void addStrands(uint32_t count, float spacing);
    // What a step of the cloth would cost after addStrands(count, spacing), the cuts of that
    // call and the obstruction boxes it keeps included; 0 when the call would add nothing.
    // Builds nothing.
    uint64_t stepCostAfterAdding(uint32_t count, float spacing) const;
    // The work of one step, in point relaxations: every pass relaxes every point and goes over
    // each diagonal of the constraint grid (a few points' worth of work even where it holds
    // one point), and forces, integration and collisions cost a few relaxations a point. Each
    // point is tested against each obstruction box every step, and pushed out of it when
    // inside: a test costs at most one relaxation.
    static uint64_t stepCost(uint64_t strands, uint64_t pointsPerStrand, uint64_t iterations,
                             uint64_t obstructionBoxes = 0);
    // Pins the point there (pin, current and previous position). Point 0 also lays the
    // strand's other points out from it at the segment length. Out of range: logged. A
    // position that is not finite or has a coordinate larger than kMaxMagnitude leaves the
    // cloth empty (logged).
    void setPoint(int32_t strand, int32_t point, const BcVector3& position);
    // Pins point `point` of every listed strand on the line first .. second, strand i at
    // first + i * (second - first) / (strands - 1) (all at first with one strand).
    // `list`: white-space separated 1-based strand numbers. When a strand is listed, an end
    // that setPoint would refuse leaves the cloth empty (logged, naming that end).
    void pinStrandsAlongLine(int32_t point, const BcVector3& first, const BcVector3& second,
                             const BcString& list);
    // True when one word of the list reads (by its leading digits) as `number`.
    static bool isStrandListed(const BcString& list, int32_t number);
    // For strands 1 .. count: whether the list names it (as isStrandListed), the list split
    // once. Entry 0 is unused.
    static std::vector<bool> listedStrands(const BcString& list, size_t count);
    // Points inside the box are pushed out onto its faces from now on. A box that would take
    // the step cost past kMaxStepCost is left out (logged once).
    void addObstructionBox(const BcBox& box);
    // Whether the cloth's own step cost leaves room for one more obstruction box.
    bool hasRoomForObstructionBox() const;
    // What a step of the cloth costs now, its obstruction boxes included (stepCost).
    uint64_t currentStepCost() const;
    // Empties the cloth for good without a line of its own: the venue has no room for it
    // (its loader said so). Later strands and obstruction boxes are not taken.
    void leaveOut();
    // Lets a new cloth come to rest: ten rounds of relaxing, stopping and ten steps.
    void settle();

    // The frame's simulation steps, shading and placement; run while the zone is drawn.
    void updateRenderItems() override;
    void draw() override;

    // One fixed step of forces, integration, constraints and collisions.
    void step(float dt);
    // One constraint pass over every strand, left to right.
    void satisfyConstraints();
    // previous = current for every point: the cloth stops.
    void resetVelocities();
    // Pushes a point out of every obstruction box it lies in.
    void collideObstructions(BcVector3& point) const;
    // Bounds, normals and colours from the current positions.
    void updateShading();

    const std::vector<std::unique_ptr<ClothStrand>>& strands() const { return m_strands; }
    ClothStrand* strand(uint32_t index) const;
    uint32_t pointsPerStrand() const { return m_pointsPerStrand; }
    float segmentLength() const { return m_segmentLength; }
    const BcBox& limits() const { return m_limits; }
    const BcBox& bounds() const { return m_bounds; }
    const std::vector<BcBox>& obstructionBoxes() const { return m_obstructions; }
    const BcVector3& windDirection() const { return m_windDirection; }
    float windValue() const { return m_windValue; }
    float gravity() const { return m_gravity; }
    float lightBias() const { return m_lightBias; }
    float ropeWidth() const { return m_ropeWidth; }
    const GsScriptValue& windStrength() const { return m_windStrength; }
    uint32_t iterations() const { return m_iterations; }
    GsBitmap* frontBitmap() const { return m_frontBitmap; }
    float timeAccumulator() const { return m_accumulator; }
    // How many fixed steps the last updateRenderItems ran.
    int lastFrameSteps() const { return m_frameSteps; }
    bool isRopeMode() const { return m_ropeMode != 0; }
    bool hasBackSide() const { return m_backBitmap != nullptr; }

private:
    // The shape addStrands(count) leaves the cloth in: strands, points per strand, iterations
    // and obstruction boxes kept.
    struct Plan
    {
        uint64_t strands = 0;
        uint32_t pointsPerStrand = 0;
        uint32_t iterations = 0;
        uint64_t obstructionBoxes = 0;
    };
    Plan planStrands(uint32_t count) const;
    void computeBounds();
    void computeNormals();
    void computeColours();
    BcVector3 pointNormal(uint32_t strandIndex, uint32_t point, const BcVector3& eye) const;
    void drawSurfaces(bool back) const;
    void refuse(const char* why);
    // Checks that a record's value stays within kMaxMagnitude; refuses the cloth if not.
    bool acceptMagnitude(float value, const char* what);
    // Checks what every strand needs (points per strand, a spacing within kMaxMagnitude);
    // refuses the cloth if not.
    bool acceptStrands(float spacing);
    // Checks that a pin position is finite and within kMaxMagnitude; refuses the cloth if not.
    bool acceptPinPosition(const BcVector3& position);
    // The most obstruction boxes that a cloth of this shape leaves room for in the step cost.
    static uint64_t obstructionRoom(uint64_t strands, uint64_t pointsPerStrand,
                                    uint64_t iterations);
    // Leaves out the boxes the cloth leaves no room for, the last first (logged once).
    void fitObstructions();
    void reportObstructionsCut(uint64_t kept);
    // Logs an iteration count cut to kMaxIterations, unless it was logged already.
    void reportIterationCut();

    GsBitmap* m_frontBitmap;
    GsBitmap* m_backBitmap;
    uint32_t m_pointsPerStrand;
    float m_segmentLength;
    std::vector<std::unique_ptr<ClothStrand>> m_strands;
    GsTransform m_transform;
    BcBox m_limits;
    GsScriptValue m_windStrength;
    float m_windValue = 0.0f;
    BcVector3 m_windDirection;
    float m_accumulator = -100.0f;
    int m_frameSteps = 0;
    float m_gravity;
    float m_lightBias;
    BcBox m_bounds{{1.0e8f, 1.0e8f, 1.0e8f}, {-1.0e8f, -1.0e8f, -1.0e8f}};
    uint32_t m_iterations;
    // The record's iteration count, when it was cut to kMaxIterations and that is not yet
    // logged (0 otherwise): the cut is logged with the first strands, in one line with a cut
    // for the step cost.
    uint32_t m_iterationsCut = 0;
    std::vector<BcBox> m_obstructions;
    float m_ropeWidth;
    uint32_t m_ropeMode;
    // Set once the cloth was found unusable (logged): it stays empty.
    bool m_refused = false;
    // Set once a strand was left out for the step cost (logged once).
    bool m_costCut = false;
    // Set once an obstruction box was left out for the step cost (logged once).
    bool m_obstructionsCut = false;
    // addStrand calls so far, strands left out included.
    uint64_t m_strandsAsked = 0;
    mutable GsLineStrip m_strip;
    // The points laid out for the constraint passes of a step.
    ClothGrid m_grid;
};
