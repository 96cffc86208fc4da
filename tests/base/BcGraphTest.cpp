/*
 * Checks the three curve kinds: BcGraph interpolates or steps between keys, BcCombiGraph adds or
 * multiplies two operands, and BcGraphSequence plays entries one after another. Scripts are parsed
 * into a fresh object, which is then evaluated at chosen times. Time outside a curve's period or
 * length is wrapped, while BcCombiGraph wraps only when told to and with a different rule for
 * negative times. Degenerate curves and malformed blocks have fixed results too.
 */
#include "base/BcGraph.h"
#include "base/BcCombiGraph.h"
#include "base/BcEvaluatorOwner.h"
#include "base/BcGraphSequence.h"

#include "ScriptTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct Sample
{
    float time;
    float expected;
};

using BcGraphTest = ScriptTest;
using BcCombiGraphTest = ScriptTest;
using BcGraphSequenceTest = ScriptTest;

// Adds the keys in the order given without sorting them, so tests can also build curves whose
// times stand still or run backwards.
std::unique_ptr<BcGraph> graphOf(const std::vector<BcGraph::Key>& keys, bool interpolate)
{
    auto graph = std::make_unique<BcGraph>("g");
    for (const BcGraph::Key& key : keys)
        graph->addKey(key.x, key.y);
    graph->setInterpolate(interpolate);
    return graph;
}

// Samples one object in the listed order, with times that jump back and forth, so a result that
// depended on the previous call would show.
void expectSamples(BcGraphBase& curve, const std::vector<Sample>& samples)
{
    for (const Sample& s : samples)
        EXPECT_FLOAT_EQ(curve.evaluate(s.time), s.expected) << "at " << s.time;
}

TEST_F(BcGraphTest, InterpolatesBetweenKeysAndRepeatsWithThePeriod)
{
    // The period is the x of the last key, here 2. Time 2.5 wraps to 0.5, halfway up to 10, and
    // time 4 wraps to 0.
    auto graph = graphOf({{0, 0}, {1, 10}, {2, 0}}, true);
    EXPECT_FLOAT_EQ(graph->period(), 2.0f);
    expectSamples(*graph, {{0.5f, 5.0f},
                           {1.5f, 5.0f},
                           {2.5f, 5.0f},
                           {0.0f, 0.0f},
                           {-0.5f, 5.0f}, // d = 1.5
                           {1.0f, 10.0f},
                           {0.25f, 2.5f},
                           {4.0f, 0.0f}});
}

TEST_F(BcGraphTest, StepModeHoldsThePreviousKey)
{
    auto graph = graphOf({{0, 0}, {1, 10}, {2, 0}}, false);
    // A key's own time still belongs to the segment that ends there: at 1 the value is 0, and 10
    // is held only after it. Time 3.5 wraps to 1.5.
    expectSamples(*graph, {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.5f, 10.0f}, {3.5f, 10.0f}});
}

TEST_F(BcGraphTest, TheFirstSegmentStartsAtZeroWithTheFirstKeysValue)
{
    // The first segment runs from 0 to the second key's x, ignoring the first key's x of 0.5. At
    // 0.75 it is halfway to 1.5, giving 4 + 4 / 2 = 6; starting at 0.5 would give 5. Time 1.5 is a
    // whole period and wraps to 0.
    auto graph = graphOf({{0.5f, 4}, {1.5f, 8}}, true);
    expectSamples(*graph, {{0.75f, 6.0f}, {0.0f, 4.0f}, {1.5f, 4.0f}});
}

TEST_F(BcGraphTest, DegenerateCurvesGiveDefinedValues)
{
    BcGraph empty("e");
    EXPECT_FLOAT_EQ(empty.evaluate(3.0f), 0.0f);
    // With a single key there is no segment to interpolate, so its value holds at any time,
    // negative ones included.
    auto single = graphOf({{2, 7}}, true);
    expectSamples(*single, {{0.0f, 7.0f}, {1.0f, 7.0f}, {-9.0f, 7.0f}});
    // A last key at x = 0 gives a period of 0: the curve holds its first key.
    auto zeroPeriod = graphOf({{1, 3}, {0, 9}}, true);
    expectSamples(*zeroPeriod, {{0.5f, 3.0f}, {2.0f, 3.0f}});
    // Keys that do not increase: no division by a zero width, no value that is no number.
    auto backwards = graphOf({{0, 1}, {0, 5}, {3, 2}, {2, 4}}, true);
    // NAN and INFINITY have no usable remainder by the period, so evaluate() must still come back
    // with a finite value for them.
    for (float t : {0.0f, 0.5f, 1.0f, 1.9f, 2.0f, 2.5f, 100.0f, NAN, INFINITY})
        EXPECT_TRUE(std::isfinite(backwards->evaluate(t))) << t;
}

TEST_F(BcGraphTest, ParsesKeysAndTheMode)
{
    // The key count is checked on failures as well, because keys read before the bad line stay in
    // the graph. Words that are not numbers do not fail a key line ("xy zero one" adds a key), but
    // a wrong number of words does. An empty text succeeds with no keys, and a new graph
    // interpolates unless "step" is given.
    const struct
    {
        const char* text;
        bool ok;
        size_t keys;
        bool interpolate;
    } cases[] = {
        {"{\nxy 0 1\nXY 1 2\n}\n", true, 2, true},
        {"{\nStep\nxy 0 1\n}\n", true, 1, false},
        {"{\ninterpolate\n}\n", true, 0, true},
        {"", true, 0, true}, // the end of the file where the block should be
        {"{ x\nxy 0 1\n}\n", false, 0, true},
        {"{\nxy 0 1\n", false, 1, true},
        {"{\nxy 0 1\nab 1 2\n}\n", false, 1, true},
        {"{\nxy 0 1\n]\n", false, 1, true},
        {"{\nxy 0\n}\n", false, 0, true},
        {"{\nxy 0 1\n} trailing\n", false, 1, true},
        {"{\nxy zero one\n}\n", true, 1, true},
    };
    for (const auto& c : cases)
    {
        auto reader = script(c.text);
        BcGraph graph("g");
        EXPECT_EQ(graph.parse(*reader), c.ok) << c.text;
        EXPECT_EQ(graph.keys().size(), c.keys) << c.text;
        EXPECT_EQ(graph.interpolates(), c.interpolate) << c.text;
    }
}

TEST_F(BcGraphTest, ALineOfTheWrongLengthIsRecordedOnTheReader)
{
    auto reader = script("{\nxy 0 1\nxy 2\n}\n");
    BcGraph graph("g");
    EXPECT_FALSE(graph.parse(*reader));
    ASSERT_TRUE(reader->hasError());
    EXPECT_NE(std::string(reader->firstError().c_str())
                  .find("Error: Expecting closing } or another graph entry."),
              std::string::npos);
    EXPECT_NE(std::string(reader->firstError().c_str()).find("Line 3"), std::string::npos);
}

TEST_F(BcCombiGraphTest, CombinesAndClamps)
{
    // Without "multiply" the operands are added, and clamping comes after combining: 2 * 3 = 6 is
    // cut to 5 by clampmax, and 2 + 3 = 5 is raised to 6 by clampmin. At 0.25 the sawtooths give
    // 0.25 and 2 * 0.25, together 0.75. The replaced operand matters at 0.75, where sin is -1:
    // with const 9 the sum would be 8. Unlike BcGraph, which wraps -0.5 to the end of its period,
    // timewrap keeps the sign, so -2.5 becomes -0.5.
    const struct
    {
        const char* text;
        float time;
        float expected;
    } cases[] = {
        {"{\nmultiply\ngraph1 const 2\ngraph2 const 3\nclampmax 5\n}\n", 0.0f, 5.0f},
        {"{\nadd\ngraph1 const 2\ngraph2 const 3\n}\n", 0.0f, 5.0f},
        {"{\ngraph1 const 2\ngraph2 const 3\nclampmin 6\n}\n", 0.0f, 6.0f},
        {"{\nmultiply\ngraph1 const 2\ngraph2 const 3\n}\n", 7.0f, 6.0f},
        {"{\ngraph2 sawtooth\ngraph1 sawtooth 0 2\n}\n", 0.25f, 0.75f},
        // Lines in any order; a later operand line replaces the earlier one.
        {"{\nclampmin -1\ngraph1 const 9\ngraph2 sin\ngraph1 const 0\n}\n", 0.75f, -1.0f},
        {"{\ngraph1 inc\ngraph2 const 0\nclampmin 1\nclampmax 2\n}\n", 1.5f, 1.5f},
        {"{\ngraph1 inc\ngraph2 const 0\nclampmin 1\nclampmax 2\n}\n", 2.5f, 2.0f},
        // Time wrap: fmod, a negative time stays negative.
        {"{\ngraph1 inc\ngraph2 const 0\ntimewrap 2\n}\n", 5.5f, 1.5f},
        {"{\ngraph1 inc\ngraph2 const 0\ntimewrap 2\n}\n", -2.5f, -0.5f},
        // A time wrap of 0 holds the start.
        {"{\ngraph1 inc 4\ngraph2 const 0\ntimewrap 0\n}\n", 5.5f, 4.0f},
    };
    for (const auto& c : cases)
    {
        auto reader = script(c.text);
        BcCombiGraph graph("c");
        ASSERT_TRUE(graph.parse(*reader)) << c.text;
        EXPECT_FLOAT_EQ(graph.evaluate(c.time), c.expected) << c.text << " at " << c.time;
    }
}

TEST_F(BcCombiGraphTest, MalformedBlocksFail)
{
    // Both operands are required, so an empty text fails here although BcGraph and BcGraphSequence
    // accept it.
    const char* cases[] = {
        "{\ngraph1 const 2\n}\n",                               // no graph2
        "{\n}\n",                                               // no operands
        "",                                                     // no block at all
        "{\ngraph1 const 2\ngraph2 const 3\n",                  // no closing line
        "{\ngraph1 const 2\ngraph2 const 3\n} x\n",             // closing line with more
        "{\ngraph1\ngraph2 const 3\n}\n",                       // no waveform word
        "{\ngraph1 nosuchgraph\ngraph2 const 3\n}\n",           // unknown graph
        "{\ngraph1 const 2\ngraph2 const 3\nclampmax\n}\n",     // no value
        "{\ngraph1 const 2\ngraph2 const 3\nclampmin 1 2\n}\n", // two values
        "{\ngraph1 const 2\ngraph2 const 3\nsubtract\n}\n",     // unknown word
        "[\ngraph1 const 2\ngraph2 const 3\n}\n",               // no opening line
    };
    for (const char* text : cases)
    {
        auto reader = script(text);
        BcCombiGraph graph("c");
        EXPECT_FALSE(graph.parse(*reader)) << text;
    }
    EXPECT_TRUE(logged("BcCombiGraph \"c\": needs both a graph1 and a graph2 line"));
}

TEST_F(BcCombiGraphTest, WithoutOperandsItEvaluatesToZero)
{
    BcCombiGraph graph("c");
    // A graph that was never parsed has nothing to sample, and evaluate() must cope with that.
    EXPECT_FLOAT_EQ(graph.evaluate(1.0f), 0.0f);
}

TEST_F(BcGraphSequenceTest, PlaysEachEntryForItsDurationFromItsOwnStart)
{
    auto reader = script("{\ngraph 1 const 5\ngraph 2 const 7\n}\n");
    BcGraphSequence sequence("s");
    ASSERT_TRUE(sequence.parse(*reader));
    EXPECT_FLOAT_EQ(sequence.length(), 3.0f);
    // The length is 1 + 2 = 3. A time on a boundary belongs to the entry that ends there, so 1
    // still gives 5, while 3 wraps to 0 and starts over.
    expectSamples(sequence, {{0.5f, 5.0f},
                             {1.0f, 5.0f},
                             {1.5f, 7.0f},
                             {3.5f, 5.0f},
                             {-0.5f, 7.0f}, // x = 2.5
                             {3.0f, 5.0f}});

    auto ramps = script("{\ngraph 1 sawtooth\ngraph 2 inc 10 1 0 1\n}\n");
    BcGraphSequence local("r");
    ASSERT_TRUE(local.parse(*ramps));
    // Each entry sees time counted from its own start: 1.75 is 0.75 into the second entry, so inc
    // from 10 gives 10.75. Time 3.25 wraps to 0.25 in the first.
    expectSamples(local, {{0.5f, 0.5f}, {1.75f, 10.75f}, {2.0f, 11.0f}, {3.25f, 0.25f}});
}

TEST_F(BcGraphSequenceTest, ParsesDurationsAndEntries)
{
    // Entries read before an error stay, and the length is the sum of their durations, as in 1 +
    // 0.5 + 2 = 3.5. A duration that is not a number fails the line, unlike a key value in
    // BcGraph. At least two entries are needed, yet an empty text succeeds with none.
    const struct
    {
        const char* text;
        bool ok;
        size_t entries;
        float length;
    } cases[] = {
        {"{\ngraph 1 sin\nGRAPH .5 cos 1 2 3 4\ngraph 2 inc\n}\n", true, 3, 3.5f},
        {"{\ngraph 1 sin\n}\n", false, 1, 1.0f}, // one entry is not a sequence
        {"{\ngraph 1 sin\ngraph 2 cos\n", false, 2, 3.0f},
        {"{\ngraph 1 sin\ngraph 2 cos\n} x\n", false, 2, 3.0f},
        {"{\ngraph 1 sin\ngraph two cos\n}\n", false, 1, 1.0f},
        {"{\ngraph 1 sin\ngraph 2\n}\n", false, 1, 1.0f},
        {"{\ngraph 1 sin\ngraph 2 nosuchgraph\n}\n", false, 1, 1.0f},
        {"{\ngraph 1 sin\nentry 2 cos\n}\n", false, 1, 1.0f},
        {"{ x\ngraph 1 sin\ngraph 2 cos\n}\n", false, 0, 0.0f},
        {"", true, 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        auto reader = script(c.text);
        BcGraphSequence sequence("s");
        EXPECT_EQ(sequence.parse(*reader), c.ok) << c.text;
        EXPECT_EQ(sequence.entries().size(), c.entries) << c.text;
        EXPECT_FLOAT_EQ(sequence.length(), c.length) << c.text;
    }
}

TEST_F(BcGraphSequenceTest, ALengthOfZeroHoldsTheFirstEntrysStart)
{
    auto reader = script("{\ngraph 0 inc 3\ngraph 0 const 9\n}\n");
    BcGraphSequence sequence("s");
    ASSERT_TRUE(sequence.parse(*reader));
    // With no length to wrap by, the first entry is sampled at its own time 0: inc from 3 stays at
    // 3 even at time 2.5, rather than growing to 5.5.
    expectSamples(sequence, {{0.0f, 3.0f}, {2.5f, 3.0f}});
    BcGraphSequence empty("e");
    EXPECT_FLOAT_EQ(empty.evaluate(1.0f), 0.0f);
}

} // namespace
