#pragma once

#include "base/BcEvaluator.h"
#include "base/BcGraphBase.h"
#include "base/BcRefPointer.h"

#include <vector>

// Evaluators played one after another, each for its duration, the whole repeating. Each
// entry sees the time since its own start.
//
// Block (at least two entries):
//     {
//     graph <duration> <waveform> [base [amplitude [phase [frequency]]]]
//     ...
//     }
class BcGraphSequence : public BcGraphBase
{
    BC_DECLARE_CLASS(BcGraphSequence, BcGraphBase)

public:
    BcGraphSequence() = default;
    explicit BcGraphSequence(const BcString& name) : BcGraphBase(name) {}

    // 0 past the last entry (durations that do not add up to the length).
    float evaluate(float time) override;
    bool parse(BcTokeniser& tokeniser) override;

    const std::vector<BcRefPointer<BcEvaluator>>& entries() const { return m_entries; }
    const std::vector<float>& durations() const { return m_durations; }
    // The sum of the durations.
    float length() const { return m_length; }

private:
    bool parseEntries(BcTokeniser& tokeniser);
    // 1: the block ended, 0: an entry was read, -1: the line is wrong.
    int parseEntry(BcTokeniser& tokeniser);
    float positionInLength(float time) const;

    std::vector<BcRefPointer<BcEvaluator>> m_entries;
    std::vector<float> m_durations;
    float m_length = 0.0f;
};
