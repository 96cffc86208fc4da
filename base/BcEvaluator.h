#pragma once

#include "base/BcGraphBase.h"
#include "base/BcObject.h"
#include "base/BcRefPointer.h"

#include <cstdint>

class BcString;
class BcTokeniser;

// A small time-driven value generator: value = amplitude x waveform(s) + base, with
// s = (t + phase) x frequency, optionally reduced to its fractional part (the wrap flag).
// Embedded in shaders, sounds and particles, or named in the evaluator library; reference
// counted through BcRefPointer. Main thread only: the random waveform draws from the
// process-wide generator.
class BcEvaluator : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcEvaluator)

public:
    // Waveform kinds; the numbers are the ones scripts and tools know them by.
    enum Waveform : int32_t
    {
        kGraph = 0,
        kSin = 1,
        kCos = 2,
        kTan = 3,
        kTriangle = 4,
        kSquare = 5,
        kSawtooth = 6,
        kInvSawtooth = 7,
        kNoise = 8,
        kConst = 9,
        kIncrement = 10,
        kRandom = 11,
        kRawNoise = 12,
        kSmoothStep = 13,
        kSquared = 14,
        kCubed = 15,
        kSquareRoot = 16,
        kCubeRoot = 17,
    };

    BcEvaluator();
    virtual ~BcEvaluator();
    BcEvaluator(const BcEvaluator&) = delete;
    BcEvaluator& operator=(const BcEvaluator&) = delete;

    // Reads "<waveform> [base [amplitude [phase [frequency]]]]" from the tokeniser's current
    // line, the waveform word being token index + 1. A word that is no waveform keyword names
    // a graph of the graph factory, which must already exist. True on success; the value is
    // then valid for lastTime(). Does not advance the tokeniser.
    bool parse(const BcTokeniser& tokeniser, uint32_t index);
    // Computes value() for `time`; lastTime() is left alone.
    void evaluate(float time);
    // evaluate(time) unless `time` is the last time evaluated here (the random waveform
    // always evaluates), so that several users per frame cost one evaluation.
    void evaluateIfChanged(float time);
    float value() const { return m_value; }

    // The waveform kind of a keyword ("sin", "smoothstep", ...; letter case ignored), or -1.
    static int32_t waveformOfKeyword(const BcString& word);
    // Whether `waveform` reduces s to its fractional part once parsed.
    static bool waveformWraps(int32_t waveform);

    float base() const { return m_base; }
    float amplitude() const { return m_amplitude; }
    float phase() const { return m_phase; }
    float frequency() const { return m_frequency; }
    // Moves the wave along: the value is computed again for lastTime().
    void setPhase(float phase)
    {
        m_phase = phase;
        evaluate(m_lastTime);
    }
    int32_t waveform() const { return m_waveform; }
    bool wraps() const { return m_wrap; }
    float lastTime() const { return m_lastTime; }
    // The curve of waveform 0, or null.
    BcGraphBase* graph() const { return m_graph.get(); }
    // The nesting of that curve; 0 without one.
    int32_t graphNesting() const { return m_graph ? m_graph->nesting() : 0; }

    int32_t& referenceCount() { return m_referenceCount; }

private:
    bool parseWaveform(const BcString& word);
    void parseParameters(const BcTokeniser& tokeniser, uint32_t index);
    float position(float time) const;
    float waveformAt(float s);

    int32_t m_referenceCount = 0;
    float m_value = 0.0f;
    float m_base = 0.0f;
    float m_amplitude = 1.0f;
    float m_phase = 0.0f;
    float m_frequency = 1.0f;
    BcRefPointer<BcGraphBase> m_graph;
    int32_t m_waveform = kSin;
    float m_lastTime = 0.0f;
    bool m_wrap = false;
};
