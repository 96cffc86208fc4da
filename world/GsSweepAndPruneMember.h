#pragma once

#include "base/BcBox.h"

// A member of a sweep-and-prune set: a box and a pairing test.
class GsSweepAndPruneMember
{
public:
    virtual ~GsSweepAndPruneMember() = default;

    // The box the set sorts by; owners that move it remove and add the member again.
    virtual const BcBox& box() const { return m_box; }
    // Whether a pair with `other` is wanted at all (boxes aside).
    virtual bool acceptsPair(const GsSweepAndPruneMember& other) const;

    void setBox(const BcBox& box) { m_box = box; }

protected:
    BcBox m_box{BcVector3(0.0f, 0.0f, 0.0f), BcVector3(0.0f, 0.0f, 0.0f)};
};
