#pragma once

#include "base/BcDisplacementMap.h"
#include "base/BcGraphBase.h"
#include "base/BcObject.h"
#include "base/BcRefPointer.h"

#include <cstdint>
#include <vector>

// Base of the objects that load scripts which may define graphs and displacement maps
// (shader groups, the level's evaluator group, particle groups). It holds a reference to
// every graph object its file defined, so that they live at least as long as the owner.
class BcEvaluatorOwner : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcEvaluatorOwner)

public:
    BcEvaluatorOwner() = default;
    // Releases the references of both lists.
    virtual ~BcEvaluatorOwner();
    BcEvaluatorOwner(const BcEvaluatorOwner&) = delete;
    BcEvaluatorOwner& operator=(const BcEvaluatorOwner&) = delete;

    // Called by the graph factory while it reads this owner's file.
    void addGraph(const BcRefPointer<BcGraphBase>& graph);
    void addDisplacementMap(const BcRefPointer<BcDisplacementMap>& map);

    const std::vector<BcRefPointer<BcGraphBase>>& graphs() const { return m_graphs; }
    const std::vector<BcRefPointer<BcDisplacementMap>>& displacementMaps() const
    {
        return m_displacementMaps;
    }

    // The count used by reference-counting holders of the derived objects.
    int32_t& referenceCount() { return m_referenceCount; }

private:
    int32_t m_referenceCount = 0;
    std::vector<BcRefPointer<BcGraphBase>> m_graphs;
    std::vector<BcRefPointer<BcDisplacementMap>> m_displacementMaps;
};
