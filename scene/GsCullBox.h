#pragma once

#include "base/BcBox.h"

#include <cstdint>

class BcFrustum;

// A box for culling: a BcBox and the plane its frustum test starts with, which is the plane
// that rejected it last time (0 when made).
class GsCullBox : public BcBox
{
public:
    enum Result : int
    {
        kOutside = 0,
        kInside = 1,
        kPartly = 2,
    };

    // Empty: minimum (1e8, 1e8, 1e8), maximum (-1e8, -1e8, -1e8).
    GsCullBox() { setEmpty(); }
    explicit GsCullBox(const BcBox& box) : BcBox(box) {}

    // True when `other` lies within this box, bounds included.
    bool containsBox(const BcBox& other) const;
    // Exact equality of all six floats.
    bool sameBounds(const BcBox& other) const;

    // Tests the box against the planes of `frustum` whose bit is set in `mask` (bit i plane
    // i), starting with the start plane. Main pass: planes face outwards; reflection pass
    // (`inwards`): they face inwards. Clears the bits of the planes the box lies wholly
    // inside; outside clears the whole mask and remembers the rejecting plane.
    int testFrustum(const BcFrustum& frustum, uint32_t& mask, bool inwards);
    // The same, taking the facing from the visibility manager's current pass.
    int testFrustum(const BcFrustum& frustum, uint32_t& mask);

    uint32_t startPlane = 0;
};
