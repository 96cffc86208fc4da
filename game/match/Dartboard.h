#pragma once

#include "base/BcObject.h"
#include "base/BcPlane.h"
#include "base/BcVector3.h"

#include <cstdint>

// Where the board hangs and what a point on it scores. Lengths are world units
// (centimetres); the face lies in a plane of constant z, y is up, and seen from the thrower
// the 20 is at the top with the numbers running clockwise (the 6 towards -x, the 11 towards
// +x). Angles on the face are measured from +y towards -x.
//
// Sets of beds are 32-bit flags: number n = 1..20 is bit n - 1, the outer bull (25)
// 0x100000 and the bull (50) 0x200000.
class Dartboard : public BcObject
{
    BC_DECLARE_CLASS(Dartboard, BcObject)

public:
    static constexpr uint32_t kOuterBullFlag = 0x100000;
    static constexpr uint32_t kBullFlag = 0x200000;

    Dartboard();

    // The middle of the bull on the board's face.
    BcVector3 faceCentre() const;

    // Scores a point taken to lie on the face (z is not used). number is 1..20, 25 or 50
    // with the multiplier 1..3 to apply; a point off the board (or not a finite point)
    // gives -1 and -1. Ring edges belong to the outer region; an angle exactly between two
    // segments goes to the even segment index.
    void scoreAt(float x, float y, float z, int32_t& number, int32_t& multiplier) const;

    // The point on the face to aim at for a bed. Trebles and doubles aim 0.5 inside the
    // ring's outer edge, singles between the treble and double rings; with `randomise` 1
    // the bull and outer bull give a random point of their ring on the 20's side.
    BcVector3 aimPoint(int32_t number, int32_t multiplier, int32_t randomise) const;

    // Moves a point where the dart meets the face off the wires: out of a ring wire to its
    // nearer side, then clear of the radial wires of its own segment. Returns 1 when it
    // moved the point, else 0; a point that is not finite is left alone.
    int32_t wireCollision(BcVector3& point) const;

    static uint32_t numberFlag(int32_t number);
    // 25 when the outer-bull bit is set, else 50 for the bull bit, else the lowest number
    // 1..20 in the mask, else 0.
    static int32_t flagNumber(uint32_t flags);

private:
    int32_t segmentNumber(float dx, float dy) const;
    bool pushOffRingWire(BcVector3& point, float r, float ring) const;
    bool pushOffRadialWires(BcVector3& point) const;

    BcVector3 m_origin;
    float m_bullRadius;
    float m_outerBullRadius;
    float m_trebleInnerRadius;
    float m_trebleOuterRadius;
    float m_doubleInnerRadius;
    float m_doubleOuterRadius;
    float m_wireWidth;
    // Plane i lies between segment i and segment i + 1 and passes through the face centre;
    // its positive side is segment i's.
    BcPlane m_radialWires[20];
};
