#pragma once

#include "base/BcEvaluator.h"
#include "base/BcGraphBase.h"

#include <memory>

// Two evaluators added or multiplied, optionally clamped, optionally on a wrapped time.
//
// Block (lines after the first in any order; graph1 and graph2 are required):
//     {
//     [add | multiply]
//     graph1 <waveform> [base [amplitude [phase [frequency]]]]
//     graph2 <waveform> [...]
//     clampmin <value>
//     clampmax <value>
//     timewrap <period>
//     }
class BcCombiGraph : public BcGraphBase
{
    BC_DECLARE_CLASS(BcCombiGraph, BcGraphBase)

public:
    static constexpr int32_t kAdd = 0;
    static constexpr int32_t kMultiply = 1;

    BcCombiGraph() = default;
    explicit BcCombiGraph(const BcString& name) : BcGraphBase(name) {}

    // 0 while an operand is missing.
    float evaluate(float time) override;
    // A block without both operands is refused, a missing block (end of file) too.
    bool parse(BcTokeniser& tokeniser) override;

    // The operands; owned here.
    BcEvaluator* graph1() const { return m_graph1.get(); }
    BcEvaluator* graph2() const { return m_graph2.get(); }
    int32_t combine() const { return m_combine; }
    bool clampMinOn() const { return m_clampMinOn; }
    bool clampMaxOn() const { return m_clampMaxOn; }
    float clampMin() const { return m_clampMin; }
    float clampMax() const { return m_clampMax; }
    bool timeWrapOn() const { return m_timeWrapOn; }
    float timeWrap() const { return m_timeWrap; }

private:
    void parseCombine(BcTokeniser& tokeniser);
    // 1: the block ended, 0: a line was read, -1: the line is wrong.
    int parseLine(BcTokeniser& tokeniser);
    bool parseOperand(const BcTokeniser& tokeniser, std::unique_ptr<BcEvaluator>& operand);
    static bool parseSetting(const BcTokeniser& tokeniser, float& value, bool& on);
    float wrappedTime(float time) const;

    std::unique_ptr<BcEvaluator> m_graph1;
    std::unique_ptr<BcEvaluator> m_graph2;
    float m_clampMin = 0.0f;
    float m_clampMax = 0.0f;
    bool m_clampMinOn = false;
    bool m_clampMaxOn = false;
    int32_t m_combine = kAdd;
    float m_timeWrap = 1.0f;
    bool m_timeWrapOn = false;
};
