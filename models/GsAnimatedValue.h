#pragma once

#include "base/BcEvaluator.h"

#include <cstdint>
#include <memory>

class BcTokeniser;
class GsParticle;

// A value that each particle evaluates over its life: a generator, the time it runs on (age
// over lifetime, or age in seconds), whether it is taken once at birth, and an offset added
// to the age.
class GsAnimatedValue
{
public:
    enum StartTime : int32_t
    {
        kStartZero = 0,
        kStartRandom = 1, // a random offset in [0, 10000)
        kStartWorld = 2,  // the particle's birth time
    };

    // What one particle keeps of one animated value: the offset added to its age and the
    // current value.
    struct Slot
    {
        float offset = 0.0f;
        float value = 0.0f;
    };

    GsAnimatedValue() = default;
    GsAnimatedValue(const GsAnimatedValue&) = delete;
    GsAnimatedValue& operator=(const GsAnimatedValue&) = delete;

    // Reads the value from its "{" line to its closing "}" line and leaves the tokeniser on
    // the line after it; 1 when closed by "}", 0 on any fault (recorded on the tokeniser).
    int32_t parse(BcTokeniser& tokeniser);

    // A new life: the slot takes `defaultValue` and the offset of the start-time mode.
    void start(const GsParticle& particle, Slot& slot, float defaultValue) const;
    // Evaluates the generator at the particle's age plus the offset (over the lifetime when
    // life-linked; 1 when that lifetime is 0 or below) into the slot. Nothing without a
    // generator, nor after birth when evaluated only once.
    void update(const GsParticle& particle, Slot& slot) const;
    // The same for a value that the script may have left out (null): the slot then keeps its
    // default.
    static void start(const GsAnimatedValue* value, const GsParticle& particle, Slot& slot,
                      float defaultValue);
    static void update(const GsAnimatedValue* value, const GsParticle& particle, Slot& slot);

    // Null when the script gave no "value": particles keep their default.
    BcEvaluator* evaluator() const { return m_evaluator.get(); }
    bool lifeLinked() const { return m_lifeLinked; }
    bool initOnce() const { return m_initOnce; }
    int32_t startTime() const { return m_startTime; }

private:
    std::unique_ptr<BcEvaluator> m_evaluator;
    bool m_lifeLinked = true;
    bool m_initOnce = false;
    int32_t m_startTime = kStartZero;
};
