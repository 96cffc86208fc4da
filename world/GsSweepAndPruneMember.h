#pragma once

#include "base/BcBox.h"

#include <cstdint>

class GsSweepAndPrune;

// A member of a sweep-and-prune set: a box and a pairing test. A member is in one set at a
// time and knows its slot there, so that the set finds it without a search; a member that is
// destroyed while in a set leaves it. A copy starts outside every set.
class GsSweepAndPruneMember
{
public:
    GsSweepAndPruneMember() = default;
    GsSweepAndPruneMember(const GsSweepAndPruneMember& other) : m_box(other.m_box) {}
    GsSweepAndPruneMember& operator=(const GsSweepAndPruneMember& other)
    {
        m_box = other.m_box;
        return *this;
    }
    virtual ~GsSweepAndPruneMember();

    // The box the set sorts by; owners that move it remove and add the member again.
    virtual const BcBox& box() const { return m_box; }
    // Whether a pair with `other` is wanted at all (boxes aside).
    virtual bool acceptsPair(const GsSweepAndPruneMember& other) const;

    void setBox(const BcBox& box) { m_box = box; }

protected:
    BcBox m_box{BcVector3(0.0f, 0.0f, 0.0f), BcVector3(0.0f, 0.0f, 0.0f)};

private:
    friend class GsSweepAndPrune;
    // The set that holds the member and the member's slot in it; null and -1 outside.
    GsSweepAndPrune* m_set = nullptr;
    int32_t m_slot = -1;
};
