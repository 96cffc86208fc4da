/*
 * Checks how a script line becomes an evaluator and how that evaluator turns a time into a value.
 * A line gives a waveform word or graph name, then optional base, amplitude, phase and frequency;
 * parsing also sets the wrap flag and computes a first value. Evaluation scales the time, wraps it
 * if the flag says so, samples the waveform and applies amplitude and base. Graph names are looked
 * up among graphs made earlier through the graph factory, and random waveforms draw from a shared
 * generator whose state the tests compare. The last tests read whole brace blocks through the
 * value evaluator.
 */
#include "base/BcEvaluator.h"
#include "base/BcEvaluatorOwner.h"
#include "base/BcMaths.h"
#include "base/BcRandom.h"
#include "base/BcValueEvaluator.h"

#include "ScriptTestSupport.h"

#include <cmath>
#include <string>

namespace
{

// The helpers build an evaluator from the text after the word "value", so each test shows only the
// arguments it is about.
class BcEvaluatorTest : public ScriptTest
{
protected:
    // An evaluator parsed from the line "value <arguments>" (index 0); the parse must succeed.
    std::unique_ptr<BcEvaluator> parsed(const std::string& arguments)
    {
        // The reader goes away when this returns, so the evaluator must not need it after parsing.
        auto reader = script("value " + arguments + "\n");
        auto evaluator = std::make_unique<BcEvaluator>();
        // A failed parse is recorded, but the evaluator is still returned, so callers never get
        // null.
        EXPECT_TRUE(evaluator->parse(*reader, 0)) << arguments;
        return evaluator;
    }

    float valueAt(const std::string& arguments, float time)
    {
        auto evaluator = parsed(arguments);
        evaluator->evaluate(time);
        return evaluator->value();
    }
};

// The table covers the spellings of the words as well as the shapes: several words name one
// waveform, and upper case is accepted.
TEST_F(BcEvaluatorTest, WaveformsAtChosenTimes)
{
    // Expected values worked out from value = amplitude x w(s) + base, s = (t + phase) x
    // frequency, wrapped to its fractional part where the waveform wraps.
    const struct
    {
        // The numbers stand for base, amplitude, phase and frequency, in that order. "inc 1 2 0 2"
        // at 1.5 gives s = 3 and 2 x 3 + 1 = 7. "square 0 4" at 1.75 wraps to 0.75, the negative
        // half, so -4. "constant 5 9" stays 5 because amplitude has no effect on it. "sigmoid" at
        // 0.25 gives 3 x 0.0625 - 2 x 0.015625 = 0.15625.
        const char* line;
        float time;
        float expected;
    } cases[] = {
        {"sin", 0.25f, 1.0f},
        {"sin", 1.25f, 1.0f}, // wrapped
        {"sin", 0.75f, -1.0f},
        {"SIN 1 2", 0.25f, 3.0f},
        {"sin 0 1 0 2", 0.125f, 1.0f},  // frequency
        {"sin 0 1 0.25 1", 0.0f, 1.0f}, // phase
        {"cos", 0.5f, -1.0f},
        {"cos 0 3", 0.0f, 3.0f},
        {"tan", 0.125f, 1.0f},
        {"triangle", 0.0f, -1.0f},
        {"triangle", 0.25f, -0.5f},
        {"triangle", 0.5f, 0.0f},
        {"triangle", 0.75f, -0.5f},
        {"square", 0.25f, 1.0f},
        {"square", 0.5f, -1.0f},
        {"square 0 4", 1.75f, -4.0f},
        {"sawtooth", 0.3f, 0.3f},
        {"sawtooth", 2.75f, 0.75f},
        {"sawtooth", -0.25f, 0.75f},
        {"sawtooth", 1.0f, 1.0f}, // halves round to even: s = 1 stays 1
        {"sawtooth", 2.0f, 0.0f}, // ... and s = 2 becomes 0
        {"invsawtooth", 0.25f, 0.75f},
        {"const 5", 123.0f, 5.0f},
        {"constant 5 9", 0.3f, 5.0f},
        {"inc 1 2 0 2", 1.5f, 7.0f}, // s = 3, not wrapped
        {"increment", -2.5f, -2.5f},
        {"scalar 0 1 1", 2.0f, 3.0f},
        {"smoothstep", 0.5f, 0.5f},
        {"sigmoid", 0.25f, 0.15625f},
        {"x*x", 3.0f, 9.0f},
        {"xpow2 0 1 0 2", 1.5f, 9.0f},
        {"xsquared", -2.0f, 4.0f},
        {"x*x*x", -2.0f, -8.0f},
        {"xcubed 1", 1.5f, 4.375f},
        {"xpow3", 2.0f, 8.0f},
        {"sqrt", 0.25f, 0.5f},
        {"squareroot 0 2", 1.5625f, 1.5f}, // wrapped to 0.5625
        {"cuberoot", 0.125f, 0.5f},
        {"cuberoot 0 1 0 0.5", 1.0f, 0.7937005f},
    };
    // The tolerance is absolute, 0.002, so a waveform may be approximate; the line and time are
    // printed because one table serves them all.
    for (const auto& c : cases)
        EXPECT_NEAR(valueAt(c.line, c.time), c.expected, 2e-3f) << c.line << " at " << c.time;
}

TEST_F(BcEvaluatorTest, NoiseWaveformsSampleTheNoiseFunctionsAtTenThousandTimesS)
{
    // Noise and raw noise are not wrapped: s = 2.5 samples at 25000.
    EXPECT_FLOAT_EQ(valueAt("noise", 2.5f), integerNoise(25000));
    // 0.5 samples at 5000; the noise is then doubled and raised by 1 like any other waveform.
    EXPECT_FLOAT_EQ(valueAt("noise 1 2", 0.5f), 2.0f * integerNoise(5000) + 1.0f);
    // Raw noise truncates toward zero: 1.5 gives 1 and -1.5 gives -1.
    EXPECT_FLOAT_EQ(valueAt("rawnoise", 0.00015f), integerNoise(1));
    // Rounding down instead of toward zero would sample at -2 here.
    EXPECT_FLOAT_EQ(valueAt("rawnoise", -0.00015f), integerNoise(-1));
    EXPECT_FLOAT_EQ(valueAt("rawnoise", 3.0f), integerNoise(30000));
}

TEST_F(BcEvaluatorTest, WrapFollowsTheWaveform)
{
    const struct
    {
        const char* word;
        bool wraps;
    } cases[] = {{"sin", true},     {"triangle", true}, {"noise", false},    {"const", true},
                 {"inc", false},    {"random", true},   {"rawnoise", false}, {"x*x", false},
                 {"xcubed", false}, {"cuberoot", true}, {"smoothstep", true}};
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.word)->wraps(), c.wraps) << c.word;
    // Parsing is what sets the wrap flag. An evaluator that was never parsed is a sine too, but
    // with the flag off.
    BcEvaluator fresh;
    EXPECT_EQ(fresh.waveform(), BcEvaluator::kSin);
    EXPECT_FALSE(fresh.wraps());
}

TEST_F(BcEvaluatorTest, ParametersAreOptionalAndAWordThatIsNoNumberReadsAsZero)
{
    // "abc" reads as 0 and does not fall back to the default amplitude of 1; the two extra numbers
    // are ignored.
    auto evaluator = parsed("sin 2 abc 0.5 4 99 99");
    EXPECT_FLOAT_EQ(evaluator->base(), 2.0f);
    EXPECT_FLOAT_EQ(evaluator->amplitude(), 0.0f);
    EXPECT_FLOAT_EQ(evaluator->phase(), 0.5f);
    EXPECT_FLOAT_EQ(evaluator->frequency(), 4.0f);
    // The value is valid for the last time straight after parsing.
    EXPECT_FLOAT_EQ(evaluator->value(), 2.0f);

    auto defaults = parsed("cos");
    EXPECT_FLOAT_EQ(defaults->base(), 0.0f);
    EXPECT_FLOAT_EQ(defaults->amplitude(), 1.0f);
    EXPECT_FLOAT_EQ(defaults->phase(), 0.0f);
    EXPECT_FLOAT_EQ(defaults->frequency(), 1.0f);
    // The last time starts at 0, and the cosine there is 1: parsing has already evaluated once.
    EXPECT_FLOAT_EQ(defaults->value(), 1.0f);
}

// The index names the token before the waveform word. With 1, "2.5" is passed over, "const" is the
// waveform and 7 its base.
TEST_F(BcEvaluatorTest, ParseStartsAfterTheGivenToken)
{
    auto reader = script("graph 2.5 const 7\n");
    BcEvaluator evaluator;
    ASSERT_TRUE(evaluator.parse(*reader, 1));
    EXPECT_EQ(evaluator.waveform(), BcEvaluator::kConst);
    EXPECT_FLOAT_EQ(evaluator.value(), 7.0f);
}

TEST_F(BcEvaluatorTest, AMissingWaveformWordFails)
{
    auto reader = script("value\n");
    BcEvaluator evaluator;
    // The parse fails, but the flag is set before it returns, as the next check shows.
    EXPECT_FALSE(evaluator.parse(*reader, 0));
    // The wrap flag still follows the current kind (sine wraps).
    EXPECT_TRUE(evaluator.wraps());
    EXPECT_FALSE(evaluator.parse(*reader, 5)); // an index past the line
}

// A word that is no waveform is taken as a graph name; when no graph has it, the parse fails
// before the numbers are stored, so the defaults 0 and 1 remain.
TEST_F(BcEvaluatorTest, AnUnknownGraphNameFailsAndLeavesTheParametersAlone)
{
    auto reader = script("value nosuchgraph 5 6 7 8\n");
    BcEvaluator evaluator;
    EXPECT_FALSE(evaluator.parse(*reader, 0));
    EXPECT_FLOAT_EQ(evaluator.base(), 0.0f);
    EXPECT_FLOAT_EQ(evaluator.amplitude(), 1.0f);
    EXPECT_EQ(evaluator.graph(), nullptr);
}

TEST_F(BcEvaluatorTest, AGraphNameInAnyCaseSamplesTheGraphAtS)
{
    auto definition = script("graph Ramp\n{\nxy 0 0\nxy 1 10\nxy 2 0\n}\n", "ramp.txt");
    BcEvaluatorOwner owner;
    // The flag starts false, so a call that never set it would fail the test.
    bool ok = false;
    ASSERT_TRUE(BcGraphFactory::instance()->create(*definition, owner, ok));
    ASSERT_TRUE(ok);

    BcEvaluator evaluator;
    m_dir.write("use.txt", "value RAMP 1 2 0 0.5\n");
    BcTokeniser reader("use.txt", true);
    ASSERT_TRUE(evaluator.parse(reader, 0));
    EXPECT_EQ(evaluator.waveform(), BcEvaluator::kGraph);
    // Asked directly because the ramp is symmetrical: s = 0.5 and s = 1.5 both give 5, so the
    // values alone would not show wrapping.
    EXPECT_FALSE(evaluator.wraps());
    // s = 1 x 0.5 = 0.5 on the ramp gives 5; t = 3 gives s = 1.5, also 5 (not wrapped).
    evaluator.evaluate(1.0f);
    // 2 x 5 + 1 = 11.
    EXPECT_FLOAT_EQ(evaluator.value(), 11.0f);
    evaluator.evaluate(3.0f);
    EXPECT_FLOAT_EQ(evaluator.value(), 11.0f);
    evaluator.evaluate(2.0f);
    // s = 2 x 0.5 = 1 is the peak of 10, so 2 x 10 + 1 = 21.
    EXPECT_FLOAT_EQ(evaluator.value(), 21.0f);
}

TEST_F(BcEvaluatorTest, EvaluateIfChangedSkipsARepeatedTimeExceptForRandom)
{
    auto sine = parsed("sin");
    sine->evaluate(0.25f); // value 1, lastTime still 0
    // Skipped because 0 equals the last time, so the 1 stays; evaluating would have given 0.
    sine->evaluateIfChanged(0.0f);
    EXPECT_FLOAT_EQ(sine->value(), 1.0f);
    sine->evaluateIfChanged(0.75f);
    EXPECT_FLOAT_EQ(sine->value(), -1.0f);
    EXPECT_FLOAT_EQ(sine->lastTime(), 0.75f);
    // A plain evaluate() does not record its time. The last time remains 0.75, so the next call is
    // skipped and the value stays 1 instead of going back to -1.
    sine->evaluate(0.25f);
    sine->evaluateIfChanged(0.75f);
    EXPECT_FLOAT_EQ(sine->value(), 1.0f);

    auto noise = parsed("random 0 1");
    noise->evaluateIfChanged(0.5f);
    const float first = noise->value();
    // The same time again, yet a random waveform must draw anew, or it would freeze whenever time
    // stands still.
    noise->evaluateIfChanged(0.5f);
    EXPECT_NE(noise->value(), first);
    EXPECT_GE(noise->value(), -1.0f);
    EXPECT_LE(noise->value(), 1.0f);
}

// The number of draws matters beyond this evaluator: one draw more or less while a script is read
// would change each later number taken from the shared generator.
TEST_F(BcEvaluatorTest, ARandomEvaluatorDrawsOncePerParameterAndOnceMoreWhileParsed)
{
    const struct
    {
        const char* line;
        // One draw for each parameter given, four at most, and one at the end: "random 0" makes 2,
        // and a fifth number adds none.
        int draws;
    } cases[] = {{"random", 1}, {"random 0", 2}, {"random 0 1 0 1", 5}, {"random 0 1 0 1 9", 5}};
    for (const auto& c : cases)
    {
        // The expected state is reached by making the same number of draws by hand from the same
        // seed, then compared with what parsing leaves.
        randomSeed(77);
        for (int i = 0; i < c.draws; ++i)
            randomRange(-1.0f, 1.0f);
        const int32_t expectedState = randomState();
        randomSeed(77);
        parsed(c.line);
        EXPECT_EQ(randomState(), expectedState) << c.line;
    }
}

TEST_F(BcEvaluatorTest, WaveformZeroWithoutAGraphKeepsFeedingBackItsValue)
{
    // The first line leaves value 1 (a sine at phase 0.25) with amplitude 1 and base 0, which the
    // failed second line does not alter.
    auto reader = script("value sin 0 1 0.25\nvalue nosuchgraph\n");
    BcEvaluator evaluator;
    ASSERT_TRUE(evaluator.parse(*reader, 0));
    EXPECT_FLOAT_EQ(evaluator.value(), 1.0f);
    reader->nextLine();
    EXPECT_FALSE(evaluator.parse(*reader, 0));
    // A failed lookup still switches the waveform to the graph kind, now with no graph to sample.
    EXPECT_EQ(evaluator.waveform(), BcEvaluator::kGraph);
    // value = amplitude x previous value + base, with amplitude 1 and base 0: unchanged.
    evaluator.evaluate(3.0f);
    EXPECT_FLOAT_EQ(evaluator.value(), 1.0f);
}

TEST_F(BcEvaluatorTest, ValueBlocks)
{
    const struct
    {
        // Brace lines must hold nothing else, the block needs exactly its "value" line, and the
        // closing brace may not be missing. An empty file is accepted, but a "value" line without
        // its opening brace is not.
        const char* text;
        bool ok;
    } cases[] = {
        {"{\nvalue sin\n}\n", true},
        {"", true}, // the end of the file where the block should be
        {"{ x\nvalue sin\n}\n", false},
        {"{\nvalues sin\n}\n", false},
        {"{\nvalue\n}\n", false},
        {"{\nvalue nosuch\n}\n", false},
        {"{\nvalue sin\n} x\n", false},
        {"{\nvalue sin\n", false},
        {"{\n", false},
        {"value sin\n}\n", false},
    };
    for (const auto& c : cases)
    {
        auto reader = script(c.text);
        BcValueEvaluator evaluator("name");
        EXPECT_EQ(evaluator.parseBlock(*reader), c.ok) << c.text;
        // Where the reader stands is checked only after success, when the whole block must have
        // been consumed.
        if (c.ok)
        {
            EXPECT_TRUE(reader->atEnd()) << c.text;
        }
    }
}

TEST_F(BcEvaluatorTest, AValueBlockLeavesTheReaderAfterItsClosingLine)
{
    auto reader = script("{\nvalue sin 0 1 0.25\n}\nnext\n");
    BcValueEvaluator evaluator("name");
    ASSERT_TRUE(evaluator.parseBlock(*reader));
    // The reader already stands on the line after the brace, so the caller can go on with the next
    // entry without skipping anything.
    EXPECT_EQ(reader->token(0), BcString("next"));
    EXPECT_FLOAT_EQ(evaluator.value(), 1.0f);
    EXPECT_TRUE(evaluator.isKindOf(BcEvaluator::staticClassId()));
    EXPECT_EQ(evaluator.parentClassId(), BcEvaluator::staticClassId());
}

} // namespace
