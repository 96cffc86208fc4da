#pragma once

#include "base/BcEvaluatorOwner.h"
#include "base/BcValueEvaluator.h"

#include <vector>

// The level's evaluator group: besides the graph objects, the value evaluators that the
// level's ".evaluator" file loaded. The level releases them when it unloads.
class BcEvaluatorOwnerGroup : public BcEvaluatorOwner
{
    BC_DECLARE_CLASS(BcEvaluatorOwnerGroup, BcEvaluatorOwner)

public:
    BcEvaluatorOwnerGroup() = default;

    void addEvaluator(const BcRefPointer<BcValueEvaluator>& evaluator);
    // Releases every evaluator reference and empties the list.
    void releaseEvaluators();

    const std::vector<BcRefPointer<BcValueEvaluator>>& evaluators() const { return m_evaluators; }

private:
    std::vector<BcRefPointer<BcValueEvaluator>> m_evaluators;
};
