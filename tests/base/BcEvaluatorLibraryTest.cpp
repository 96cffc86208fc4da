/*
 * Loads small level scripts through the evaluator library and checks what is then registered in
 * the library, in the graph factory and in an owner group. The library and the graph factory are
 * single shared instances, so a test that loads several scripts in one body destroys both in
 * between and empties the error log. Loaded evaluators are held by the library and by the group,
 * and both have to let go before one is freed. Values are checked by finding an evaluator by name
 * and evaluating it at a time, faults by searching the log, and the map budget by comparing its
 * count with the grids that were kept.
 */
#include "base/BcEvaluatorLibrary.h"
#include "base/BcEvaluatorOwnerGroup.h"
#include "base/BcGraphFactory.h"
#include "base/BcVenueBudget.h"

#include "ScriptTestSupport.h"

#include <string>

namespace
{

// The group is a member, so it collects the objects of each load made through load() in a test; a
// test that counts per load uses a group of its own.
class BcEvaluatorLibraryTest : public ScriptTest
{
protected:
    // The file name is fixed because the expected log messages quote it. A second call overwrites
    // the first text.
    bool load(const std::string& text)
    {
        m_dir.write("level.evaluator", text);
        return library().load("level.evaluator", m_group);
    }

    // Asks for the instance at each call: some tests destroy it half way, and a stored reference
    // would then dangle.
    static BcEvaluatorLibrary& library() { return *BcEvaluatorLibrary::instance(); }

    // A missing evaluator is recorded as a failure and gives -999, so the null pointer is never
    // used and the rest of the test still runs.
    float valueOf(const char* name, float time)
    {
        BcRefPointer<BcValueEvaluator> evaluator = library().find(name);
        EXPECT_TRUE(evaluator) << name;
        if (!evaluator)
            return -999.0f;
        evaluator->evaluate(time);
        return evaluator->value();
    }

    BcEvaluatorOwnerGroup m_group;
};

// Three value evaluators, two graphs and one displacement map. Order matters: "stepped" and
// "mixed" name graphs as their waveform, and an unknown name is a parse error, so "ramp" and "mix"
// come before them.
const char* const kLevelFile = "// the venue's animated values\n"
                               "Pulse\n{\nvalue sin 1 2\n}\n"
                               "graph ramp\n{\nstep\nxy 0 0\nxy 1 4\nxy 2 8\n}\n"
                               "stepped extra words are ignored\n{\nvalue ramp 0 1 0 1\n}\n"
                               "combigraph mix\n{\ngraph1 ramp\ngraph2 const 1\n}\n"
                               "mixed\n{\nvalue mix\n}\n"
                               "displacementmap water\n{\ncreate data 1 1\n{\n9\n}\n}\n";

TEST_F(BcEvaluatorLibraryTest, LoadsValueEvaluatorsAndGraphObjects)
{
    ASSERT_TRUE(load(kLevelFile));
    // Only value evaluators count here; the graphs and the map go to the factory and the group.
    EXPECT_EQ(library().count(), 3);
    // A quarter turn of the sine is 1, times amplitude 2, plus base 1, gives 3.
    EXPECT_FLOAT_EQ(valueOf("pulse", 0.25f), 3.0f);
    // The "step" line makes the graph hold its last point: at 1.5 it is still 4, where a straight
    // line from 4 to 8 would give 6.
    EXPECT_FLOAT_EQ(valueOf("stepped", 1.5f), 4.0f);
    // The ramp's 4 and the constant's 1 are added, giving 5.
    EXPECT_FLOAT_EQ(valueOf("mixed", 1.5f), 5.0f);
    EXPECT_EQ(m_group.evaluators().size(), 3u);
    EXPECT_EQ(m_group.graphs().size(), 2u);
    EXPECT_EQ(m_group.displacementMaps().size(), 1u);
    EXPECT_TRUE(BcGraphFactory::instance()->findDisplacementMap("water"));
    EXPECT_EQ(errorLog(), "");
}

// The script says "Pulse", yet only "pulse" is found: names are lowered while loading and find()
// compares them as given, so callers must pass lower case.
TEST_F(BcEvaluatorLibraryTest, NamesAreExactAndArriveLowerCased)
{
    ASSERT_TRUE(load(kLevelFile));
    EXPECT_TRUE(library().find("pulse"));
    EXPECT_FALSE(library().find("Pulse"));
    EXPECT_FALSE(library().find("puls"));
    EXPECT_FALSE(library().find("ramp")); // a graph, not a value evaluator
}

// A repeated name is not a fault: the load succeeds and the later entry is read but cannot be
// found by name.
TEST_F(BcEvaluatorLibraryTest, TheFirstEvaluatorOfANameKeepsIt)
{
    ASSERT_TRUE(load("twice\n{\nvalue const 1\n}\ntwice\n{\nvalue const 2\n}\n"));
    EXPECT_FLOAT_EQ(valueOf("twice", 0.0f), 1.0f);
    // The group still holds both.
    EXPECT_EQ(m_group.evaluators().size(), 2u);
}

TEST_F(BcEvaluatorLibraryTest, AMissingFileLoadsNothingAndSucceeds)
{
    // True means that no malformed entry was met, not that anything was loaded.
    EXPECT_TRUE(library().load("nosuch.evaluator", m_group));
    EXPECT_EQ(library().count(), 0);
    EXPECT_EQ(errorLog(), "");
}

// Each script starts with a good entry and then goes wrong in a different way, to show that a
// fault ends the load but does not undo it.
TEST_F(BcEvaluatorLibraryTest, AMalformedEntryStopsTheLoadWithALoggedError)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"first\n{\nvalue const 1\n}\nsecond\n{\nvalue\n}\nthird\n{\nvalue sin\n}\n",
         "\"level.evaluator\" line 5: the value evaluator \"second\" needs the lines"},
        {"first\n{\nvalue const 1\n}\nsecond\n{\nvalue nosuchgraph\n}\n",
         "the value evaluator \"second\""},
        {"first\n{\nvalue const 1\n}\nsecond\nvalue sin\n", "the value evaluator \"second\""},
        {"first\n{\nvalue const 1\n}\ngraph broken\n{\nxy 1\n}\n",
         "line 7: could not read graph \"broken\""},
        {"first\n{\nvalue const 1\n}\ncombigraph half\n{\ngraph1 sin\n}\n",
         "BcCombiGraph \"half\": needs both"},
        {"first\n{\nvalue const 1\n}\ndisplacementmap big\n{\ncreate noise 0 1 1 1 1\n}\n",
         "could not read displacementmap \"big\""},
    };
    for (const auto& c : cases)
    {
        // Without a new library, "first" from the case before would satisfy the check below even
        // if this load had added nothing.
        BcEvaluatorLibrary::destroyInstance();
        BcGraphFactory::destroyInstance();
        // The log is emptied because the "loading stopped" text is the same in each case and an
        // old one would match.
        m_dir.write("error.log", "");
        EXPECT_FALSE(load(c.text)) << c.text;
        EXPECT_TRUE(logged(c.message)) << errorLog();
        EXPECT_TRUE(logged("BcEvaluatorLibrary: \"level.evaluator\": loading stopped at line"))
            << errorLog();
        // What was read before the fault stays loaded; nothing after it is.
        EXPECT_TRUE(library().find("first")) << c.text;
        EXPECT_FALSE(library().find("second")) << c.text;
        EXPECT_FALSE(library().find("third")) << c.text;
    }
}

// A venue's budget of map cells: maps draw in file order; a grid that would pass it is not
// made, the rest of its block (data rows included) is read past, the map is left out with one
// line naming it, its file and line, and the entries after it still load.
TEST_F(BcEvaluatorLibraryTest, MapsPastTheVenuesCellsAreLeftOutAndTheFileReadOn)
{
    // The first two maps have something left after "create": a "manip" line in one, nested braces
    // with rows and a "range" line in the other. If a refused map were not skipped exactly to its
    // closing brace, "after" would not load.
    const std::string file = "displacementmap noisy\n{\ncreate noise 2 3 1 1 5\nmanip sin 0 1\n}\n"
                             "displacementmap rows\n{\ncreate data 3 3\n{\n1 2 3\n4 5 6\n7 8 9\n}\n"
                             "range -9 9\n}\n"
                             "displacementmap small\n{\ncreate data 2 2\n{\n1 2\n3 4\n}\n}\n"
                             "after\n{\nvalue const 7\n}\n";
    // Cells of the maps in file order: noisy 6, rows 9, small 4.
    const struct
    {
        // A refused map takes nothing from the total, so a smaller one after it may fit. With 10,
        // "noisy" takes 6, "rows" would make 15 and is refused, and "small" brings it to exactly
        // 10, which is allowed. With 18, "small" would make 19.
        uint64_t cells;
        std::vector<const char*> kept;
        std::vector<const char*> leftOut;
    } cases[] = {
        {UINT64_MAX, {"noisy", "rows", "small"}, {}},
        {19, {"noisy", "rows", "small"}, {}},
        {18, {"noisy", "rows"}, {"small"}},
        {10, {"noisy", "small"}, {"rows"}},
        {5, {"small"}, {"noisy", "rows"}},
        {0, {}, {"noisy", "rows", "small"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cells);
        BcEvaluatorLibrary::destroyInstance();
        BcGraphFactory::destroyInstance();
        m_dir.write("error.log", "");
        m_dir.write("level.evaluator", file);
        // Only the map cells are limited, so no other limit can affect the result.
        BcVenueBudget::Limits limits = BcVenueBudget::unbounded();
        limits[BcVenueBudget::kMapCells] = c.cells;
        BcVenueBudget budget(limits);
        // A group for each case, so that the number of maps below is not mixed with those of
        // earlier cases.
        BcEvaluatorOwnerGroup group;
        // Going past the budget is not a malformed entry: the load still returns true.
        ASSERT_TRUE(library().load("level.evaluator", group, &budget)) << errorLog();
        EXPECT_FLOAT_EQ(valueOf("after", 0.0f), 7.0f);
        uint64_t used = 0;
        for (const char* name : c.kept)
        {
            BcRefPointer<BcDisplacementMap> map =
                BcGraphFactory::instance()->findDisplacementMap(name);
            ASSERT_TRUE(map) << name;
            used += map->baseGrid().size();
            EXPECT_EQ(map->baseGrid().size(),
                      static_cast<size_t>(map->width()) * static_cast<size_t>(map->height()));
        }
        // The budget must agree with the grids that really exist, counted here from the maps
        // themselves.
        EXPECT_EQ(budget.used(BcVenueBudget::kMapCells), used);
        EXPECT_EQ(group.displacementMaps().size(), c.kept.size());
        for (const char* name : c.leftOut)
        {
            EXPECT_FALSE(BcGraphFactory::instance()->findDisplacementMap(name)) << name;
            EXPECT_TRUE(logged(std::string("\"level.evaluator\" line "))) << errorLog();
            EXPECT_TRUE(logged(std::string("displacementmap \"") + name + "\" of ")) << errorLog();
        }
        EXPECT_EQ(budget.refusals(BcVenueBudget::kMapCells), c.leftOut.size());
        // Nothing else went wrong.
        EXPECT_FALSE(logged("could not read")) << errorLog();
        EXPECT_FALSE(logged("loading stopped")) << errorLog();
        library().clear();
        group.releaseEvaluators();
    }
}

// Only the grids that are kept hold cells of the venue's total: a map made again by a later
// "create" holds its last grid's, a map named again (the first stays in force) and a map that
// fails to read hold none, so later maps are not left out for them.
TEST_F(BcEvaluatorLibraryTest, MapsHoldOnlyTheCellsOfTheGridsTheyKeep)
{
    // "broken" stands last because a malformed entry stops the load; its second grid announces 2 x
    // 2 values but has only two.
    m_dir.write("level.evaluator", "displacementmap twice\n{\ncreate noise 2 2 1 1 5\n"
                                   "create noise 1 2 1 1 5\n}\n"
                                   "displacementmap twice\n{\ncreate noise 2 2 1 1 5\n}\n"
                                   "displacementmap last\n{\ncreate noise 2 2 1 1 5\n}\n"
                                   "displacementmap broken\n{\ncreate noise 2 2 1 1 5\n"
                                   "create data 2 2\n{\n1 2\n}\n}\n");
    // Room for every grid read but one more of four cells: charged for each grid read and not
    // kept (4 + 2 + 4), "last" would be left out.
    BcVenueBudget::Limits limits = BcVenueBudget::unbounded();
    limits[BcVenueBudget::kMapCells] = 10;
    BcVenueBudget budget(limits);
    BcEvaluatorOwnerGroup group;
    // The result is not checked here; the log line for "broken" below shows the fault was met.
    library().load("level.evaluator", group, &budget);
    BcRefPointer<BcDisplacementMap> twice =
        BcGraphFactory::instance()->findDisplacementMap("twice");
    ASSERT_TRUE(twice);
    // Two cells are the 1 x 2 grid of the first block's second "create". Four would mean that its
    // first grid or the later block of the same name had won.
    EXPECT_EQ(twice->baseGrid().size(), 2u);
    EXPECT_TRUE(BcGraphFactory::instance()->findDisplacementMap("last")) << errorLog();
    EXPECT_FALSE(BcGraphFactory::instance()->findDisplacementMap("broken"));
    EXPECT_TRUE(logged("could not read displacementmap \"broken\"")) << errorLog();
    EXPECT_EQ(budget.used(BcVenueBudget::kMapCells), 2u + 4u);
    // While "broken" is read its first grid brings the total to 2 + 4 + 4 = 10, just the limit,
    // and still nothing is refused.
    EXPECT_EQ(budget.refusals(BcVenueBudget::kMapCells), 0u);
    library().clear();
    group.releaseEvaluators();
}

TEST_F(BcEvaluatorLibraryTest, AddReplacesOnlyWhenAsked)
{
    BcRefPointer<BcValueEvaluator> a(new BcValueEvaluator("a"));
    BcRefPointer<BcValueEvaluator> b(new BcValueEvaluator("b"));
    EXPECT_TRUE(library().add("name", a, false));
    // A refused add returns false and leaves the first evaluator in place.
    EXPECT_FALSE(library().add("name", b, false));
    EXPECT_EQ(library().find("name").get(), a.get());
    EXPECT_TRUE(library().add("name", b, true));
    EXPECT_EQ(library().find("name").get(), b.get());
    EXPECT_EQ(library().count(), 1);
    // Replacing must drop the library's reference to the old evaluator, leaving only the local
    // pointer.
    EXPECT_EQ(a->referenceCount(), 1);
}

TEST_F(BcEvaluatorLibraryTest, UnloadingReleasesTheEvaluators)
{
    ASSERT_TRUE(load(kLevelFile));
    BcRefPointer<BcValueEvaluator> held = library().find("pulse");
    EXPECT_EQ(held->referenceCount(), 3); // library, group, here
    library().clear();
    EXPECT_EQ(library().count(), 0);
    EXPECT_FALSE(library().find("pulse"));
    // The library and the group hold separate references, so clearing one does not free anything
    // the other still holds.
    m_group.releaseEvaluators();
    EXPECT_TRUE(m_group.evaluators().empty());
    // A reference kept by mistake in either place would leave this above 1.
    EXPECT_EQ(held->referenceCount(), 1);
    // Graph objects stay with the group and the factory.
    EXPECT_EQ(m_group.graphs().size(), 2u);
}

} // namespace
