#pragma once

#include "base/BcHashTable.h"
#include "base/BcRefPointer.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "base/BcValueEvaluator.h"

class BcEvaluatorOwnerGroup;
class BcTokeniser;
class BcVenueBudget;

// The process-wide table of named value evaluators, filled from the level's ".evaluator"
// file and emptied when the level unloads. Names are exact (the file's tokens arrive
// lower-cased). Main thread only.
class BcEvaluatorLibrary : public BcSingletonObject<BcEvaluatorLibrary>
{
    BC_DECLARE_CLASS(BcEvaluatorLibrary, BcSingletonObject<BcEvaluatorLibrary>)

public:
    BcEvaluatorLibrary() = default;
    ~BcEvaluatorLibrary() override = default;

    // Reads an ".evaluator" file: value evaluators go to this library (a name already
    // present keeps its first evaluator) and to `group`; graph objects go to the graph
    // factory and `group`. A missing file loads nothing and succeeds. The first malformed
    // entry is logged with the file and line and stops the load (false); entries read
    // before it stay loaded. With a budget, the file's displacement maps draw their cells
    // from it (BcGraphFactory::create).
    bool load(const BcString& path, BcEvaluatorOwnerGroup& group, BcVenueBudget* budget = nullptr);
    // Adds `name`. An existing name gets the new evaluator only when `replace` is set; false
    // when the name existed and was kept.
    bool add(const BcString& name, const BcRefPointer<BcValueEvaluator>& evaluator, bool replace);
    // A new reference to the evaluator of exactly that name, or null.
    BcRefPointer<BcValueEvaluator> find(const BcString& name) const;
    // Releases every evaluator and empties the table.
    void clear();
    int32_t count() const { return m_table.count(); }

private:
    // False when the entry is malformed (logged).
    bool loadEntry(BcTokeniser& tokeniser, BcEvaluatorOwnerGroup& group, BcVenueBudget* budget);
    bool loadValueEvaluator(BcTokeniser& tokeniser, BcEvaluatorOwnerGroup& group);

    BcHashTable<BcString, BcRefPointer<BcValueEvaluator>> m_table;
};
