/*
 * Computes a value from a time by shaping it with a waveform or a graph, then scaling and shifting
 * the result. parse picks the waveform, stores the optional parameters and leaves a value computed
 * for the last time. After that evaluate runs position, which turns time into the waveform's
 * input, and waveformAt, which shapes it. evaluateIfChanged is the call that records the time,
 * which the parser and setPhase reuse.
 */
#include "base/BcEvaluator.h"

#include "base/BcGraphFactory.h"
#include "base/BcMaths.h"
#include "base/BcRandom.h"
#include "base/BcString.h"
#include "base/BcTokeniser.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{

struct WaveformKeyword
{
    const char* word;
    int32_t waveform;
};

// Several spellings may share a waveform. This table is searched before the graphs, so a graph
// named like one of these words cannot be reached by parse.
constexpr WaveformKeyword kKeywords[] = {
    {"sin", BcEvaluator::kSin},
    {"cos", BcEvaluator::kCos},
    {"tan", BcEvaluator::kTan},
    {"triangle", BcEvaluator::kTriangle},
    {"square", BcEvaluator::kSquare},
    {"sawtooth", BcEvaluator::kSawtooth},
    {"invsawtooth", BcEvaluator::kInvSawtooth},
    {"noise", BcEvaluator::kNoise},
    {"const", BcEvaluator::kConst},
    {"constant", BcEvaluator::kConst},
    {"inc", BcEvaluator::kIncrement},
    {"increment", BcEvaluator::kIncrement},
    {"scalar", BcEvaluator::kIncrement},
    {"random", BcEvaluator::kRandom},
    {"rawnoise", BcEvaluator::kRawNoise},
    {"sigmoid", BcEvaluator::kSmoothStep},
    {"smoothstep", BcEvaluator::kSmoothStep},
    {"x*x", BcEvaluator::kSquared},
    {"xpow2", BcEvaluator::kSquared},
    {"xsquared", BcEvaluator::kSquared},
    {"x*x*x", BcEvaluator::kCubed},
    {"xpow3", BcEvaluator::kCubed},
    {"xcubed", BcEvaluator::kCubed},
    {"sqrt", BcEvaluator::kSquareRoot},
    {"squareroot", BcEvaluator::kSquareRoot},
    {"cuberoot", BcEvaluator::kCubeRoot},
};

constexpr float kTwoPi = 6.2831855f;

float parameter(const BcTokeniser& tokeniser, uint32_t index)
{
    return static_cast<float>(tokeniser.token(index).toFloat());
}

} // namespace

BcEvaluator::BcEvaluator() = default;

BcEvaluator::~BcEvaluator() = default;

int32_t BcEvaluator::waveformOfKeyword(const BcString& word)
{
    for (const WaveformKeyword& keyword : kKeywords)
        if (stricmpBytes(word.c_str(), keyword.word) == 0)
            return keyword.waveform;
    return -1;
}

// The waveforms listed here keep an input that goes on growing with time; the others repeat over 0
// to 1.
bool BcEvaluator::waveformWraps(int32_t waveform)
{
    switch (waveform)
    {
    case kGraph:
    case kNoise:
    case kIncrement:
    case kRawNoise:
    case kSquared:
    case kCubed:
        return false;
    default:
        return true;
    }
}

bool BcEvaluator::parse(const BcTokeniser& tokeniser, uint32_t index)
{
    // Signed 64-bit, so an index beyond the line gives a negative count instead of a huge one.
    const int64_t available = static_cast<int64_t>(tokeniser.tokenCount()) - index;
    if (available < 2)
    {
        m_wrap = waveformWraps(m_waveform);
        return false;
    }
    if (!parseWaveform(tokeniser.token(index + 1)))
        return false;
    parseParameters(tokeniser, index);
    m_wrap = waveformWraps(m_waveform);
    // The wrap flag has just changed, so the value is computed again. "random 5 2" therefore draws
    // three times: once for each parameter and once here.
    evaluate(m_lastTime);
    return true;
}

bool BcEvaluator::parseWaveform(const BcString& word)
{
    const int32_t waveform = waveformOfKeyword(word);
    if (waveform >= 0)
    {
        m_waveform = waveform;
        return true;
    }
    m_waveform = kGraph;
    m_graph = BcGraphFactory::instance()->findGraph(word);
    return m_graph.get() != nullptr;
}

void BcEvaluator::parseParameters(const BcTokeniser& tokeniser, uint32_t index)
{
    float* const fields[] = {&m_base, &m_amplitude, &m_phase, &m_frequency};
    const int64_t available = static_cast<int64_t>(tokeniser.tokenCount()) - index;
    // Parameters missing from the line keep their present values, and tokens after the fourth are
    // ignored.
    for (uint32_t k = 0; k < 4 && available > 2 + k; ++k)
    {
        *fields[k] = parameter(tokeniser, index + 2 + k);
        // Each stored parameter is applied at once, as the reader always did; a random
        // waveform draws here, which later draws of the shared generator depend on.
        evaluate(m_lastTime);
    }
}

float BcEvaluator::position(float time) const
{
    // Phase is added before the frequency multiplies, so it is measured in units of time: time 1,
    // phase 0.25 and frequency 2 give 2.5, which wraps to 0.5.
    float s = (time + m_phase) * m_frequency;
    if (m_wrap)
    {
        // Halves round to even, so whole numbers give 0 or 1 (1 stays 1, 2 becomes 0).
        s = s - std::nearbyint(s - 0.5f);
    }
    return s;
}

void BcEvaluator::evaluate(float time)
{
    const float s = position(time);
    m_value = m_amplitude * waveformAt(s) + m_base;
}

float BcEvaluator::waveformAt(float s)
{
    switch (m_waveform)
    {
    case kGraph:
        return m_graph ? m_graph->evaluate(s) : m_value;
    case kSin:
        return std::sin(s * kTwoPi);
    case kCos:
        return std::cos(s * kTwoPi);
    case kTan:
        return std::tan(s * kTwoPi);
    case kTriangle:
        // Climbs from -1 at 0 to 0 at 0.5 and falls back to -1 at 1.
        return s < 0.5f ? 2.0f * s - 1.0f : 1.0f - 2.0f * s;
    case kSquare:
        return s < 0.5f ? 1.0f : -1.0f;
    case kSawtooth:
    case kIncrement:
        return s;
    case kInvSawtooth:
        return 1.0f - s;
    case kNoise:
        return smoothNoise1D(s * 10000.0f);
    case kRandom:
        return randomRange(-1.0f, 1.0f);
    case kRawNoise:
        return integerNoise(truncateToInt(s * 10000.0f));
    case kSmoothStep:
        return smoothStep(s, 0.0f, 1.0f);
    case kSquared:
        return s * s;
    case kCubed:
        return s * s * s;
    case kSquareRoot:
        return fastSqrt(s);
    case kCubeRoot:
        // pow gives NaN for a negative base with this exponent; the wrap flag set by parse keeps s
        // between 0 and 1.
        return std::pow(s, 0.33333334f);
    // The waveform adds nothing, so the value is the base whatever the amplitude.
    case kConst:
    default:
        return 0.0f;
    }
}

void BcEvaluator::evaluateIfChanged(float time)
{
    // The last time starts at 0, so a first call with 0 keeps the value parse left. A random
    // waveform is exempt because it needs a fresh draw on each call.
    if (time == m_lastTime && m_waveform != kRandom)
        return;
    evaluate(time);
    m_lastTime = time;
}
