#pragma once

#include "base/BcEvaluator.h"
#include "base/BcString.h"

class BcTokeniser;

// A named evaluator of the evaluator library, read from a value block of an ".evaluator"
// file:
//     {
//     value <waveform> [base [amplitude [phase [frequency]]]]
//     }
class BcValueEvaluator : public BcEvaluator
{
    BC_DECLARE_CLASS(BcValueEvaluator, BcEvaluator)

public:
    BcValueEvaluator() = default;
    explicit BcValueEvaluator(const BcString& name) : m_name(name) {}

    // Reads the three lines of a value block from the current line on, advancing past each
    // line it accepts. A file that ends where the block should start is accepted and the
    // evaluator keeps its initial values. False on any other shape.
    bool parseBlock(BcTokeniser& tokeniser);

    const BcString& name() const { return m_name; }
    void setName(const BcString& name) { m_name = name; }

private:
    static bool isSingleToken(const BcTokeniser& tokeniser, const char* text);

    BcString m_name;
};
