/*
 * Appends shared graph objects to the owner's lists without looking for duplicates, so one object
 * may appear twice.
 */
#include "base/BcEvaluatorOwner.h"

BcEvaluatorOwner::~BcEvaluatorOwner() = default;

void BcEvaluatorOwner::addGraph(const BcRefPointer<BcGraphBase>& graph)
{
    m_graphs.push_back(graph);
}

void BcEvaluatorOwner::addDisplacementMap(const BcRefPointer<BcDisplacementMap>& map)
{
    m_displacementMaps.push_back(map);
}
