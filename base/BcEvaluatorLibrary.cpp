/*
 * Reads a level's evaluator script entry by entry and keeps its value evaluators in a table
 * searched by name. The graph factory is offered each entry first; one that does not start with a
 * factory keyword is read as a value evaluator, with its first word as the name. Table and group
 * each hold a reference, so clearing the table does not destroy evaluators the group still keeps.
 */
#include "base/BcEvaluatorLibrary.h"

#include "base/BcEvaluatorOwnerGroup.h"
#include "base/BcFile.h"
#include "base/BcGraphFactory.h"
#include "base/BcLog.h"
#include "base/BcTokeniser.h"

bool BcEvaluatorLibrary::load(const BcString& path, BcEvaluatorOwnerGroup& group,
                              BcVenueBudget* budget)
{
    {
        // Only tests that the file opens; the tokeniser below gets the path, not this stream.
        BcFile probe;
        // A level without an evaluator file is normal.
        if (!probe.open(path, BcFile::modeRead))
            return true;
        probe.close();
    }
    BcTokeniser tokeniser(path);
    while (!tokeniser.atEnd())
    {
        if (!loadEntry(tokeniser, group, budget))
        {
            logError("BcEvaluatorLibrary: \"%s\": loading stopped at line %u\n", path.c_str(),
                     tokeniser.lineNumber());
            return false;
        }
    }
    return true;
}

bool BcEvaluatorLibrary::loadEntry(BcTokeniser& tokeniser, BcEvaluatorOwnerGroup& group,
                                   BcVenueBudget* budget)
{
    bool ok = false;
    // The return value says whether the entry was a graph object, ok whether it was read. A
    // malformed graph therefore fails here and is not tried again as a value evaluator.
    if (BcGraphFactory::instance()->create(tokeniser, group, ok, budget))
        return ok;
    return loadValueEvaluator(tokeniser, group);
}

bool BcEvaluatorLibrary::loadValueEvaluator(BcTokeniser& tokeniser, BcEvaluatorOwnerGroup& group)
{
    // Taken before parsing moves the tokeniser on, so that the message names the entry's first
    // line.
    const uint32_t nameLine = tokeniser.lineNumber();
    BcRefPointer<BcValueEvaluator> evaluator(new BcValueEvaluator(tokeniser.token(0)));
    tokeniser.nextLine();
    if (!evaluator->parseBlock(tokeniser))
    {
        logError("BcEvaluatorLibrary: \"%s\" line %u: the value evaluator \"%s\" needs the "
                 "lines \"{\", \"value <waveform> [base amplitude phase frequency]\", \"}\"\n",
                 tokeniser.path().c_str(), nameLine, evaluator->name().c_str());
        return false;
    }
    // The result is not checked because a repeated name is no error: the table keeps the first
    // evaluator, the group takes both.
    add(evaluator->name(), evaluator, false);
    group.addEvaluator(evaluator);
    return true;
}

bool BcEvaluatorLibrary::add(const BcString& name, const BcRefPointer<BcValueEvaluator>& evaluator,
                             bool replace)
{
    return m_table.insert(name, evaluator, replace ? 1 : 0) == 1;
}

BcRefPointer<BcValueEvaluator> BcEvaluatorLibrary::find(const BcString& name) const
{
    BcRefPointer<BcValueEvaluator> found;
    m_table.find(name, &found);
    return found;
}

void BcEvaluatorLibrary::clear()
{
    m_table.clear();
}
