/*
 * Reads graph and displacement map entries from scripts and registers them by name, in one list
 * for curves and one for maps. create() recognises the keyword, steps past the name line, lets a
 * new object parse its block and then settles which object is in force. The first of a name wins:
 * a later entry is still parsed, but its owner receives the earlier object. Factory and owners
 * share the objects by reference count.
 */
#include "base/BcGraphFactory.h"

#include "base/BcCombiGraph.h"
#include "base/BcEvaluatorOwner.h"
#include "base/BcGraph.h"
#include "base/BcGraphSequence.h"
#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "base/BcVenueBudget.h"

#include <memory>

namespace
{

std::unique_ptr<BcGraphFactory>& factoryHolder()
{
    // Built on the first call, so the holder exists however early instance() is used.
    static std::unique_ptr<BcGraphFactory> factory;
    return factory;
}

bool isGraphKeyword(const BcString& word)
{
    return word.compareNoCase("displacementmap") == 0 || word.compareNoCase("graph") == 0 ||
           word.compareNoCase("combigraph") == 0 || word.compareNoCase("graphsequence") == 0;
}

} // namespace

BcGraphFactory* BcGraphFactory::instance()
{
    std::unique_ptr<BcGraphFactory>& factory = factoryHolder();
    // Also makes a new factory when one is asked for after destroyInstance().
    if (!factory)
        factory.reset(new BcGraphFactory());
    return factory.get();
}

void BcGraphFactory::destroyInstance()
{
    // Moved out first, so that a destructor reaching instance() meets a fresh factory.
    std::unique_ptr<BcGraphFactory> doomed = std::move(factoryHolder());
}

bool BcGraphFactory::create(BcTokeniser& tokeniser, BcEvaluatorOwner& owner, bool& ok,
                            BcVenueBudget* budget)
{
    if (tokeniser.atEnd())
        return false;
    const BcString keyword = tokeniser.token(0);
    if (!isGraphKeyword(keyword))
        return false;
    // From here on the entry belongs to the factory: the function returns true even on failure,
    // and ok carries the outcome. The earlier returns leave ok untouched.
    ok = false;
    if (tokeniser.tokenCount() != 2)
    {
        logError("BcGraphFactory: \"%s\" line %u: \"%s\" needs exactly one name\n",
                 tokeniser.path().c_str(), tokeniser.lineNumber(), keyword.c_str());
        return true;
    }
    // Keyword and name are kept as own strings because the tokeniser leaves their line before they
    // are used.
    const BcString name = tokeniser.token(1);
    tokeniser.nextLine();
    if (keyword.compareNoCase("displacementmap") == 0)
        ok = createDisplacementMap(tokeniser, name, owner, budget);
    else
        ok = createCurve(tokeniser, keyword, name, owner);
    if (!ok)
        reportFailure(tokeniser, keyword, name);
    return true;
}

BcGraphBase* BcGraphFactory::makeCurve(const BcString& keyword, const BcString& name)
{
    if (keyword.compareNoCase("combigraph") == 0)
        return new BcCombiGraph(name);
    if (keyword.compareNoCase("graphsequence") == 0)
        return new BcGraphSequence(name);
    // create() has already checked the keyword and handled displacement maps, so only "graph"
    // remains.
    return new BcGraph(name);
}

bool BcGraphFactory::createCurve(BcTokeniser& tokeniser, const BcString& keyword,
                                 const BcString& name, BcEvaluatorOwner& owner)
{
    BcRefPointer<BcGraphBase> curve(makeCurve(keyword, name));
    if (!curve->parse(tokeniser))
        return false;
    // The depth is known only after parse(). A curve exactly maxNesting deep is accepted; a deeper
    // one is released on return without having been registered.
    if (curve->nesting() > maxNesting)
    {
        logError("BcGraphFactory: \"%s\": %s \"%s\" samples curves %d deep, more than %d\n",
                 tokeniser.path().c_str(), keyword.c_str(), name.c_str(), curve->nesting(),
                 maxNesting);
        return false;
    }
    // Looked up after parsing, since the block must be read anyway to reach the next entry. Until
    // then the new curve is in no list and cannot be found by name.
    BcRefPointer<BcGraphBase> inForce = findGraph(name);
    if (!inForce)
    {
        inForce = curve;
        addGraph(curve);
    }
    // All kinds of curve share one list, so the object handed over may be of another kind than the
    // keyword says, if an earlier entry took the name.
    owner.addGraph(inForce);
    return true;
}

bool BcGraphFactory::createDisplacementMap(BcTokeniser& tokeniser, const BcString& name,
                                           BcEvaluatorOwner& owner, BcVenueBudget* budget)
{
    BcRefPointer<BcDisplacementMap> map(new BcDisplacementMap(name));
    if (!map->parse(tokeniser, budget))
        return false;
    // A map left out counts as read, so loading goes on, but neither the factory nor the owner
    // receives it.
    if (map->leftOut())
        return true;
    BcRefPointer<BcDisplacementMap> inForce = findDisplacementMap(name);
    if (!inForce)
    {
        inForce = map;
        addDisplacementMap(map);
    }
    else if (budget)
    {
        // The map of that name already in force is used instead: the new grid is not kept.
        budget->giveBack(BcVenueBudget::kMapCells, map->chargedCells());
    }
    owner.addDisplacementMap(inForce);
    return true;
}

void BcGraphFactory::reportFailure(const BcTokeniser& tokeniser, const BcString& keyword,
                                   const BcString& name)
{
    // The tokeniser still stands where parsing stopped; at the end of the file there is no line to
    // quote.
    if (tokeniser.atEnd())
    {
        logError("BcGraphFactory: \"%s\": %s \"%s\" is cut off by the end of the file\n",
                 tokeniser.path().c_str(), keyword.c_str(), name.c_str());
        return;
    }
    BcString line;
    tokeniser.lineText(line);
    line.trimEnd();
    logError("BcGraphFactory: \"%s\" line %u: could not read %s \"%s\" (stopped at \"%s\")\n",
             tokeniser.path().c_str(), tokeniser.lineNumber(), keyword.c_str(), name.c_str(),
             line.c_str());
}

BcRefPointer<BcGraphBase> BcGraphFactory::findGraph(const BcString& name) const
{
    // A linear search ignoring case: "Wave" and "wave" are the same graph.
    for (const BcRefPointer<BcGraphBase>& graph : m_graphs)
        if (graph->name().equalsNoCase(name))
            return graph;
    return BcRefPointer<BcGraphBase>();
}

BcRefPointer<BcDisplacementMap> BcGraphFactory::findDisplacementMap(const BcString& name) const
{
    for (const BcRefPointer<BcDisplacementMap>& map : m_displacementMaps)
        if (map->name().equalsNoCase(name))
            return map;
    return BcRefPointer<BcDisplacementMap>();
}

void BcGraphFactory::addGraph(const BcRefPointer<BcGraphBase>& graph)
{
    // Does not check for an existing name; createCurve() does that before calling.
    m_graphs.append(graph);
}

void BcGraphFactory::addDisplacementMap(const BcRefPointer<BcDisplacementMap>& map)
{
    m_displacementMaps.append(map);
}

void BcGraphFactory::updateDisplacementMaps(float time)
{
    // Goes through the factory's list, not the owners', so a map shared by several owners is
    // updated once per call.
    for (const BcRefPointer<BcDisplacementMap>& map : m_displacementMaps)
        map->update(time);
}
