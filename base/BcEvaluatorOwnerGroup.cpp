/*
 * Keeps the group's evaluator references in load order until releaseEvaluators() drops them.
 */
#include "base/BcEvaluatorOwnerGroup.h"

void BcEvaluatorOwnerGroup::addEvaluator(const BcRefPointer<BcValueEvaluator>& evaluator)
{
    m_evaluators.push_back(evaluator);
}

void BcEvaluatorOwnerGroup::releaseEvaluators()
{
    m_evaluators.clear();
}
