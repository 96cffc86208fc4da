#pragma once

#include "base/BcDisplacementMap.h"
#include "base/BcGraphBase.h"
#include "base/BcList.h"
#include "base/BcRefPointer.h"

class BcEvaluatorOwner;
class BcString;
class BcTokeniser;
class BcVenueBudget;

// The process-wide registry of graph objects by name: graphs, combined graphs and graph
// sequences in one family, displacement maps in another. Readers of shader, evaluator and
// particle scripts offer it each top-level entry; it reads those that start with
// "displacementmap", "graph", "combigraph" or "graphsequence". The first definition of a
// name stays in force for the whole run. Main thread only.
class BcGraphFactory
{
public:
    // Curves may sample curves at most this deep. A combined graph samples the curve below
    // it twice, at times of its own, so the work of one evaluation doubles with every
    // level: deeper definitions are refused.
    static constexpr int32_t maxNesting = 16;

    // Created empty on first use; lives to process exit.
    static BcGraphFactory* instance();
    // Deletes the factory and releases what it holds; the next instance() is empty. For
    // tests and shutdown paths.
    static void destroyInstance();

    ~BcGraphFactory() = default;
    BcGraphFactory(const BcGraphFactory&) = delete;
    BcGraphFactory& operator=(const BcGraphFactory&) = delete;

    // When the current line starts with a graph keyword: reads the whole entry (name line
    // and block), sets `ok` to whether it was read correctly (a failure is logged with the
    // file and line) and returns true. Otherwise returns false, consuming nothing and
    // leaving `ok` untouched. The object in force under the name is added to `owner`. With a
    // budget, a displacement map draws its cells from it; one the budget has no room for is
    // read past and left out (logged by the map), and `ok` stays true.
    bool create(BcTokeniser& tokeniser, BcEvaluatorOwner& owner, bool& ok,
                BcVenueBudget* budget = nullptr);

    // A new reference to the first object of that name (letter case ignored), or null.
    BcRefPointer<BcGraphBase> findGraph(const BcString& name) const;
    BcRefPointer<BcDisplacementMap> findDisplacementMap(const BcString& name) const;
    void addGraph(const BcRefPointer<BcGraphBase>& graph);
    void addDisplacementMap(const BcRefPointer<BcDisplacementMap>& map);

    // BcDisplacementMap::update(time) for every map, in registration order. Called at the
    // start of every frame with the frame clock's total seconds, and with 0 after a level
    // has loaded.
    void updateDisplacementMaps(float time);

    const BcList<BcRefPointer<BcGraphBase>>& graphs() const { return m_graphs; }
    const BcList<BcRefPointer<BcDisplacementMap>>& displacementMaps() const
    {
        return m_displacementMaps;
    }

private:
    BcGraphFactory() = default;

    static BcGraphBase* makeCurve(const BcString& keyword, const BcString& name);
    bool createCurve(BcTokeniser& tokeniser, const BcString& keyword, const BcString& name,
                     BcEvaluatorOwner& owner);
    bool createDisplacementMap(BcTokeniser& tokeniser, const BcString& name,
                               BcEvaluatorOwner& owner, BcVenueBudget* budget);
    static void reportFailure(const BcTokeniser& tokeniser, const BcString& keyword,
                              const BcString& name);

    BcList<BcRefPointer<BcGraphBase>> m_graphs;
    BcList<BcRefPointer<BcDisplacementMap>> m_displacementMaps;
};
