#pragma once

#include "base/BcGraphBase.h"

#include <vector>

// A curve through (x, y) keys, repeating with the period of the last key's x. The curve
// starts at (0, first key's y): the first key's x is never used. Between keys it
// interpolates linearly or holds the previous key's y (step mode).
//
// Block:
//     {
//     [interpolate | step]
//     xy <x> <y>
//     ...
//     }
class BcGraph : public BcGraphBase
{
    BC_DECLARE_CLASS(BcGraph, BcGraphBase)

public:
    struct Key
    {
        float x;
        float y;
    };

    BcGraph() = default;
    explicit BcGraph(const BcString& name) : BcGraphBase(name) {}

    float evaluate(float time) override;
    bool parse(BcTokeniser& tokeniser) override;

    // Appends a key in file order; the period becomes x.
    void addKey(float x, float y);
    void setInterpolate(bool interpolate) { m_interpolate = interpolate; }

    const std::vector<Key>& keys() const { return m_keys; }
    float period() const { return m_period; }
    bool interpolates() const { return m_interpolate; }

private:
    void parseMode(BcTokeniser& tokeniser);
    // 1: the block ended, 0: a key was read, -1: the line is wrong.
    int parseEntry(BcTokeniser& tokeniser);
    float positionInPeriod(float time) const;

    std::vector<Key> m_keys;
    float m_period = 0.0f;
    bool m_interpolate = true;
};
